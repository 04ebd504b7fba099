/*
 * Reads and writes the month's settings, days and challenges as JSON, and answers small questions
 * about them such as a day's date or a challenge's puzzle ids. Each FromJson runs a FieldReader
 * over its object; nested readers share one error text, and the first fault stops the rest, so a
 * single Ok() test at the end decides between a full record and nullopt. Missing or null fields
 * keep their defaults. The ToJson methods write the same keys that the readers look for, so a key
 * renamed on one side must be renamed on the other.
 */
#include "challenges/MonthChallengeRecords.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "challenges/DateTimeHelper.h"

namespace Velonti::Mosaro {

namespace {

// Limits of what the game can use; a file beyond them is refused rather than trusted.
constexpr int64_t kMaxCoins = 100'000'000;
// The integer limits are int64_t so that Int can compare before it narrows; each must fit in an
// int, because that is what the value is stored in.
constexpr int64_t kMaxMultiplier = 1'000;
constexpr int64_t kMaxChainSize = 10'000;
constexpr double kMaxSeconds = 1'000'000.0;
constexpr size_t kMaxText = 1024;               // keys, names, addresses
constexpr size_t kMaxJsonData = 2 * 1024 * 1024;  // the levels of one challenge

// Reads the fields of one JSON object, keeping the first fault.
class FieldReader {
 public:
  // The error text belongs to the caller and must outlive the reader, as must the data. It should
  // arrive empty: text left from an earlier read makes each field be skipped and the read end as
  // failed.
  FieldReader(const nlohmann::json& data, std::string where, std::string& error)
      : data_(data), where_(std::move(where)), error_(error) {
    if (!data_.is_object() && error_.empty()) error_ = fmt::format("{} is not an object", where_);
  }
  bool Ok() const { return error_.empty(); }

  // The value of a key, or nullptr when it is missing or null (the field keeps its default).
  const nlohmann::json* Value(const char* key) {
    // After a fault this returns nullptr as if the key were missing, which is what lets callers
    // list their fields without testing after each one.
    if (!Ok() || !data_.is_object()) return nullptr;
    const auto it = data_.find(key);
    if (it == data_.end() || it->is_null()) return nullptr;
    return &*it;
  }
  void Fail(const char* key, std::string_view why) {
    // Keeps the first fault; later ones would often only follow from it.
    if (Ok()) error_ = fmt::format("{}.{} {}", where_, key, why);
  }

  // Accepts whole numbers in either JSON form: 5 and 5.0 both give 5, while 5.5 is refused. The
  // field is written only after all tests pass, so a refused value leaves it as it was.
  void Int(const char* key, int& out, int64_t min, int64_t max) {
    const nlohmann::json* v = Value(key);
    if (!v) return;
    double number = 0.0;
    if (v->is_number_integer() || v->is_number_unsigned()) {
      // Compared as unsigned before the cast below. 18446744073709551615 would turn into -1 there
      // and pass for a field that allows negatives, such as Difficulty.
      if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(max)) return Fail(key, "is out of range");
      const int64_t i = v->is_number_unsigned() ? static_cast<int64_t>(v->get<uint64_t>()) : v->get<int64_t>();
      if (i < min || i > max) return Fail(key, "is out of range");
      out = static_cast<int>(i);
      return;
    }
    if (!v->is_number_float()) return Fail(key, "is not a number");
    number = v->get<double>();
    if (!std::isfinite(number) || number != std::floor(number)) return Fail(key, "is not a whole number");
    // The range is tested while the number is still a double, since casting one that does not fit
    // an int is undefined.
    if (number < static_cast<double>(min) || number > static_cast<double>(max)) return Fail(key, "is out of range");
    out = static_cast<int>(number);
  }
  // The limit holds for both signs, so negative numbers pass: with a limit of 1,000,000, -5 is
  // kept and -1,000,001 is refused.
  void Float(const char* key, float& out, double limit) {
    const nlohmann::json* v = Value(key);
    if (!v) return;
    if (!v->is_number()) return Fail(key, "is not a number");
    const double number = v->get<double>();
    if (!std::isfinite(number) || std::fabs(number) > limit) return Fail(key, "is out of range");
    out = static_cast<float>(number);
  }
  void Bool(const char* key, bool& out) {
    const nlohmann::json* v = Value(key);
    if (!v) return;
    if (!v->is_boolean()) return Fail(key, "is not true or false");
    out = v->get<bool>();
  }
  // The length counts bytes of UTF-8, not characters, and a text of exactly maxLength is accepted.
  void Text(const char* key, std::string& out, size_t maxLength = kMaxText) {
    const nlohmann::json* v = Value(key);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "is not a text");
    // Taken by reference so that a text that is too long is refused without being copied.
    const auto& text = v->get_ref<const std::string&>();
    if (text.size() > maxLength) return Fail(key, "is too long");
    out = text;
  }
  // Reads each entry with readOne, which gets the entry and its path, such as
  // "DailyInfo.Challenges[2]", for its messages. readOne has to report its faults into this
  // reader's error: an entry that merely returns nullopt is left out and the list goes on.
  template <typename T, typename ReadOne>
  void List(const char* key, std::vector<T>& out, size_t maxCount, ReadOne readOne) {
    const nlohmann::json* v = Value(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "is not a list");
    if (v->size() > maxCount) return Fail(key, "has too many entries");
    // Cleared only once the value is known to be a list of allowed size. An empty list in the data
    // therefore empties the field, while a missing one keeps it.
    out.clear();
    // Ok() in the condition ends the loop at the first faulty entry.
    for (size_t i = 0; i < v->size() && Ok(); ++i) {
      std::optional<T> item = readOne((*v)[i], fmt::format("{}.{}[{}]", where_, key, i));
      if (item) out.push_back(std::move(*item));
    }
  }
  const std::string& Where() const { return where_; }
  std::string& Error() { return error_; }

 private:
  const nlohmann::json& data_;
  std::string where_;
  std::string& error_;
};

std::optional<MonthBadge> ReadBadge(const nlohmann::json& data, const std::string& where, std::string& error) {
  FieldReader r(data, where, error);
  MonthBadge badge;
  r.Int("CoinsNeeded", badge.CoinsNeeded, 0, kMaxCoins);
  r.Text("Key", badge.Key);
  r.Bool("Earned", badge.Earned);
  if (!r.Ok()) return std::nullopt;
  return badge;
}

nlohmann::ordered_json BadgeJson(const MonthBadge& badge) {
  nlohmann::ordered_json j;
  j["CoinsNeeded"] = badge.CoinsNeeded;
  j["Key"] = badge.Key;
  j["Earned"] = badge.Earned;
  return j;
}

std::optional<ChallengeData> ReadChallengeData(const nlohmann::json& data, const std::string& where, std::string& error) {
  FieldReader r(data, where, error);
  ChallengeData d;
  r.Text("GameMode", d.GameMode);
  r.Text("puzzleArrangement", d.puzzleArrangement);
  r.Float("timeToComplete", d.timeToComplete, kMaxSeconds);
  r.Int("chainSize", d.chainSize, 0, kMaxChainSize);
  r.Text("challengeNameText", d.challengeNameText);
  r.Text("goalContentText", d.goalContentText);
  r.Text("backgroundSource", d.backgroundSource);
  // Holds the levels themselves, so it gets 2,097,152 bytes instead of the 1,024 of the other
  // texts.
  r.Text("JsonData", d.JsonData, kMaxJsonData);
  r.Bool("jsonend", d.jsonend);
  r.Text("AssetBundle", d.AssetBundle);
  if (!r.Ok()) return std::nullopt;
  return d;
}

std::optional<DailyChallengeInfo> ReadChallenge(const nlohmann::json& data, const std::string& where, std::string& error) {
  FieldReader r(data, where, error);
  DailyChallengeInfo c;
  r.Text("Key", c.Key);
  r.Int("Coins", c.Coins, 0, kMaxCoins);
  r.Bool("Completed", c.Completed);
  // Any int is allowed; the limits only make sure that the number fits.
  r.Int("Difficulty", c.Difficulty, INT32_MIN, INT32_MAX);
  r.Int("PremiumMultiplier", c.PremiumMultiplier, 0, kMaxMultiplier);
  r.Bool("AdditionalDataNeeded", c.AdditionalDataNeeded);
  if (const nlohmann::json* d = r.Value("Data")) {
    // A fault inside Data lands in the same error text, so the Ok() test below refuses the whole
    // challenge and not just its data.
    std::optional<ChallengeData> read = ReadChallengeData(*d, where + ".Data", error);
    if (read) c.Data = std::move(*read);
  }
  if (!r.Ok()) return std::nullopt;
  return c;
}

// ordered_json keeps the order of insertion, so the fields are written as listed here. The limits
// of the readers are not checked when writing.
nlohmann::ordered_json ChallengeJson(const DailyChallengeInfo& c) {
  nlohmann::ordered_json d;
  d["GameMode"] = c.Data.GameMode;
  d["puzzleArrangement"] = c.Data.puzzleArrangement;
  d["timeToComplete"] = c.Data.timeToComplete;
  d["chainSize"] = c.Data.chainSize;
  d["challengeNameText"] = c.Data.challengeNameText;
  d["goalContentText"] = c.Data.goalContentText;
  d["backgroundSource"] = c.Data.backgroundSource;
  d["JsonData"] = c.Data.JsonData;
  d["jsonend"] = c.Data.jsonend;
  d["AssetBundle"] = c.Data.AssetBundle;
  nlohmann::ordered_json j;
  j["Key"] = c.Key;
  j["Coins"] = c.Coins;
  j["Completed"] = c.Completed;
  j["Difficulty"] = c.Difficulty;
  j["PremiumMultiplier"] = c.PremiumMultiplier;
  j["AdditionalDataNeeded"] = c.AdditionalDataNeeded;
  j["Data"] = std::move(d);
  return j;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
  // Parsed without exceptions, so bad input comes back as a discarded value.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    // The parser's own message says where; it is only produced on demand.
    try {
      const nlohmann::json again = nlohmann::json::parse(text);
      (void)again;
    } catch (const std::exception& e) {
      error = e.what();
    }
    // Makes sure that a failure leaves some text, since the readers take an empty error as
    // success.
    if (error.empty()) error = "not JSON";
    return std::nullopt;
  }
  return parsed;
}

// Gives nullopt unless monthString has the exact form that SetMonth writes, for example
// "2021-03-01T00:00:00".
std::optional<TimePoint> MonthChallengeSettings::Month() const { return DateTimeHelper::ParseLocalDateTime(monthString); }

void MonthChallengeSettings::SetMonth(TimePoint localDate) { monthString = DateTimeHelper::FormatLocalDateTime(localDate); }

// Searches Badges only, not DiamondBadge, and the first of equal keys wins. The pointer goes into
// the list and is no longer valid once the list grows or is replaced.
const MonthBadge* MonthChallengeSettings::Badge(std::string_view key) const {
  for (const MonthBadge& badge : Badges) {
    if (badge.Key == key) return &badge;
  }
  return nullptr;
}

nlohmann::ordered_json MonthChallengeSettings::ToJson() const {
  nlohmann::ordered_json j;
  // Set up as an array first, so that a month without badges is written as [] and not as null.
  j["Badges"] = nlohmann::ordered_json::array();
  for (const MonthBadge& badge : Badges) j["Badges"].push_back(BadgeJson(badge));
  j["DiamondBadge"] = BadgeJson(DiamondBadge);
  j["MaximumCoins"] = MaximumCoins;
  j["monthString"] = monthString;
  j["earnedCoins"] = earnedCoins;
  return j;
}

std::optional<MonthChallengeSettings> MonthChallengeSettings::FromJson(const nlohmann::json& data, std::string& error) {
  FieldReader r(data, "MonthChallengeSettings", error);
  MonthChallengeSettings s;
  // The callback reports into the same error text as r, which is how a bad badge stops the reading
  // of the later fields.
  r.List("Badges", s.Badges, 64, [&](const nlohmann::json& item, const std::string& where) { return ReadBadge(item, where, error); });
  if (const nlohmann::json* diamond = r.Value("DiamondBadge")) {
    std::optional<MonthBadge> badge = ReadBadge(*diamond, "MonthChallengeSettings.DiamondBadge", error);
    if (badge) s.DiamondBadge = std::move(*badge);
  }
  r.Int("MaximumCoins", s.MaximumCoins, 0, kMaxCoins);
  r.Text("monthString", s.monthString);
  r.Int("earnedCoins", s.earnedCoins, 0, kMaxCoins);
  if (!r.Ok()) return std::nullopt;
  return s;
}

// Splits at each ';' and keeps empty parts. "12;7" finds the separator at 2, takes "12", goes on
// from 3 and takes "7" as the last part. "12;" gives "12" and an empty id, and an empty text gives
// one empty id, so the result has at least one entry.
std::vector<std::string> ChallengeData::PuzzleArrangement() const {
  std::vector<std::string> ids;
  size_t start = 0;
  for (;;) {
    const size_t end = puzzleArrangement.find(';', start);
    ids.push_back(puzzleArrangement.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ids;
}

// Takes the text between the first '(' and the next ')': "Date(1614902400000)" gives
// "1614902400000". Without such a pair the result is empty, which IsDayNumber refuses.
std::string DailyInfo::ClearDateString() const {
  const size_t open = Date.find('(');
  if (open == std::string::npos) return {};
  const size_t close = Date.find(')', open + 1);
  if (close == std::string::npos) return {};
  return Date.substr(open + 1, close - open - 1);
}

bool DailyInfo::HasValidDate() const { return IsDayNumber(ClearDateString()); }

bool DailyInfo::IsDayNumber(std::string_view text) {
  // At most 15 digits, so std::stoll below cannot overflow. As a sign is no digit, instants before
  // 1970 are refused.
  if (text.empty() || text.size() > 15) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoll(std::string(text)) < kLastDayMilliseconds;
}

TimePoint DailyInfo::CalendarDate() const {
  // An invalid date gives the start of 1970, the same as a valid "0", so a caller that must tell
  // them apart asks HasValidDate first. The check also keeps std::stoll from throwing on other
  // text.
  if (!HasValidDate()) return TimePoint{};
  return TimePoint{} + std::chrono::milliseconds(std::stoll(ClearDateString()));
}

// Gives a pointer for changing the challenge in place, or nullptr when no key matches. It holds
// only until Challenges is resized or replaced.
DailyChallengeInfo* DailyInfo::FindChallenge(std::string_view key) {
  for (DailyChallengeInfo& challenge : Challenges) {
    if (challenge.Key == key) return &challenge;
  }
  return nullptr;
}

nlohmann::ordered_json DailyInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["Date"] = Date;
  j["DayBonusCoins"] = DayBonusCoins;
  j["PremiumMultiplier"] = PremiumMultiplier;
  j["SponsorThemeUrl"] = SponsorThemeUrl;
  j["Challenges"] = nlohmann::ordered_json::array();
  for (const DailyChallengeInfo& c : Challenges) j["Challenges"].push_back(ChallengeJson(c));
  return j;
}

std::optional<DailyInfo> DailyInfo::FromJson(const nlohmann::json& data, std::string& error) {
  FieldReader r(data, "DailyInfo", error);
  DailyInfo day;
  r.Text("Date", day.Date);
  r.Int("DayBonusCoins", day.DayBonusCoins, 0, kMaxCoins);
  r.Int("PremiumMultiplier", day.PremiumMultiplier, 0, kMaxMultiplier);
  r.Text("SponsorThemeUrl", day.SponsorThemeUrl);
  // At most 64 challenges a day; one faulty challenge refuses the day.
  r.List("Challenges", day.Challenges, 64,
         [&](const nlohmann::json& item, const std::string& where) { return ReadChallenge(item, where, error); });
  if (!r.Ok()) return std::nullopt;
  return day;
}

nlohmann::ordered_json DailyChallengesJson::ToJson() const {
  nlohmann::ordered_json j;
  j["DailyChallenges"] = nlohmann::ordered_json::array();
  for (const DailyInfo& day : DailyChallenges) j["DailyChallenges"].push_back(day.ToJson());
  return j;
}

std::optional<DailyChallengesJson> DailyChallengesJson::FromJson(const nlohmann::json& data, std::string& error) {
  FieldReader r(data, "DailyChallengesJson", error);
  DailyChallengesJson month;
  r.List("DailyChallenges", month.DailyChallenges, 400, [&](const nlohmann::json& item, const std::string& where) {
    // DailyInfo::FromJson starts its messages with "DailyInfo", which does not say which day is
    // meant. A separate text lets the position go in front:
    // "DailyChallengesJson.DailyChallenges[3]: DailyInfo.DayBonusCoins is out of range".
    std::string inner;
    std::optional<DailyInfo> day = DailyInfo::FromJson(item, inner);
    if (!inner.empty()) error = fmt::format("{}: {}", where, inner);
    return day;
  });
  // One faulty day refuses the whole month, so a caller gets all of its days or none.
  if (!r.Ok()) return std::nullopt;
  return month;
}

}  // namespace Velonti::Mosaro
