/*
 * Fills one month of daily-challenge records from disk caches or the content host, then answers
 * lookups and records completions on them. A load lists the month's cached day files, then gets
 * the settings; whether those came from the cache or the host (forceLoadFromServer) decides if the
 * day files are used or the days downloaded too. Downloaded records go back into the caches as
 * Base64 JSON. DailyInfos and MonthSettings are the shared state: lookups and
 * MarkChallengeAsCompleted work on what the last load left there.
 */
#include "challenges/MonthChallengesInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameModeFactory.h"
#include "modes/GameModesController.h"
#include "modes/ScenesTransitionInfo.h"
#include "platform/base/Log.h"
#include "platform/net/ContentHost.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Base64.h"
#include "platform/storage/DataFolder.h"

namespace Velonti::Mosaro {

namespace {

// Ceiling for the month's earned coins. The sum is formed in 64 bits and cut to this, so it fits
// an int: 99,999,990 plus 30 becomes 100,000,000.
constexpr int kMaxEarnedCoins = 100'000'000;

// Outside text made fit for a log line: printable ASCII only, at most `limit` characters.
std::string Printable(std::string_view text, size_t limit = 40) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > limit) out += "...";
  return out;
}

// ordered_json keeps the order in which ToJson added the keys; a plain json object would sort
// them.
std::string EncodeRecord(const nlohmann::ordered_json& json) { return platform::Base64Encode(json.dump()); }

// The JSON in a cache file: nullopt (with the reason) when the file is missing, not a plain
// file, too large, not Base64 or not JSON.
std::optional<nlohmann::json> ReadCacheFile(const platform::DataFolder& data, const std::string& relative, std::string& error) {
  const std::optional<std::filesystem::path> path = data.Resolve(relative);
  if (!path) {
    error = "bad name";
    return std::nullopt;
  }
  std::error_code ec;
  // symlink_status does not follow links, so a link under a cache name is refused like a folder,
  // even when it points to a regular file.
  const auto status = std::filesystem::symlink_status(*path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    error = "not a plain file";
    return std::nullopt;
  }
  // The size is tested before Read, so an oversized file is not pulled into memory. A file of
  // exactly kMaxCacheFileBytes still passes.
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec || size > MonthChallengesInfo::kMaxCacheFileBytes) {
    error = "too large";
    return std::nullopt;
  }
  const std::optional<std::string> text = data.Read(relative);
  if (!text) {
    error = "cannot be read";
    return std::nullopt;
  }
  const std::optional<std::string> json = platform::Base64Decode(*text);
  if (!json) {
    error = "not Base64";
    return std::nullopt;
  }
  return ParseJsonText(*json, error);
}

// The record a finished request brought; nullopt, with the error logged, on a transport or HTTP
// error or a body that is not a record of that kind.
template <typename Record>
std::optional<Record> ReadAnswer(const platform::HttpRequest& request, const char* what) {
  // The transport or HTTP error comes first: the body of such an answer is not parsed.
  if (!request.Error().empty()) {
    platform::log::Error("{}", request.Error());
    return std::nullopt;
  }
  std::string error;
  std::optional<nlohmann::json> json = ParseJsonText(request.Body(), error);
  // Both steps report through the same string, so the log line gives the reason of whichever
  // failed, the JSON parser or the record reader.
  std::optional<Record> record = json ? Record::FromJson(*json, error) : std::nullopt;
  if (!record) platform::log::Error("{} from {} cannot be read: {}", what, Printable(request.Url(), 200), Printable(error, 200));
  return record;
}

// Removing the file keeps the next load from tripping over the same damage; the callers then fall
// back to the host.
void DropCacheFile(const platform::DataFolder& data, const std::string& relative, const std::string& why) {
  platform::log::Warning("Month cache file {} is damaged ({}); it is removed and the month downloaded again", relative,
                         Printable(why, 120));
  data.Remove(relative);
}

}  // namespace

// loadSettings compares this with the write time of a settings cache. Day files have no such test
// of their own, but rejected settings set forceLoadFromServer, which passes the day files over as
// well.
MonthChallengesInfo::MonthChallengesInfo() {
  // 5 April 2017, 00:00.
  minSettingsDate = TimePoint{} + std::chrono::milliseconds(DateTimeHelper::UtcMidnightMilliseconds(2017, 4, 5));
}

void MonthChallengesInfo::Read(const nlohmann::json& data) {
  AssetSingleton::Read(data);
  using platform::fields::Read;
  // The using declaration above hides the member Read in this block, so the three-argument calls
  // below reach the field readers. The base class call stands before it and is qualified, which
  // also keeps it from calling this override again.
  ReadReference(data, "FunnelTemplate", FunnelTemplate);
  Read(data, "defaultEnvironmentPath", defaultEnvironmentPath);
  Read(data, "defaultStyleSetPath", defaultStyleSetPath);
  Read(data, "defaultStyleSetColorTintPath", defaultStyleSetColorTintPath);
  Read(data, "audioClipsPath", audioClipsPath);
}

// The century is fixed text and the year is cut to two digits, so paths are distinct for 2000 to
// 2099. MonthGenerator compares requests with the result of this function and ChallengesPath, so a
// change of format has to be matched in its path parsing.
std::string MonthChallengesInfo::SettingsPath(int year, int month) {
  return fmt::format("assets/mosaro/dailychallenges/{0:02}_20{1:02}_Mosaro/v3MonthChallengeSettings{0:02}{1:02}.js", month,
                     year % 100);
}

std::string MonthChallengesInfo::ChallengesPath(int year, int month) {
  return fmt::format("assets/mosaro/dailychallenges/{0:02}_20{1:02}_Mosaro/v3MonthChallenges{0:02}{1:02}.js", month, year % 100);
}

// The month has no leading zero, yet names cannot collide because the last four digits are the
// year: 12021 is January 2021, 112021 is November 2021.
std::string MonthChallengesInfo::SettingsCacheName(int year, int month) { return fmt::format("{}{:04}.mchd", month, year); }

// Callers check HasValidDate first; without it, whatever stands between the brackets of Date would
// become part of a file name.
std::string MonthChallengesInfo::DayCacheName(const DailyInfo& day) { return day.ClearDateString() + ".mchi"; }

platform::Routine MonthChallengesInfo::LoadMonthChallenges(TimePoint date, platform::Engine& engine) {
  // One load at a time: a second one waits and then usually finds its month loaded.
  if (loading_) co_await platform::WaitUntil{[this] { return !loading_; }};
  // The month is chosen by the player's local calendar, while the day records are dated in UTC.
  const CalendarDay asked = DateTimeHelper::LocalDay(date);
  const CalendarDay loaded = DateTimeHelper::LocalDay(Month);
  // An empty DailyInfos counts as not loaded, so a month whose download failed is tried again.
  // With 3 March 2021 loaded, asking for 28 March 2021 returns here.
  if (Month != TimePoint{} && loaded.year == asked.year && loaded.month == asked.month && !DailyInfos.empty()) co_return;

  // Clears the flag on each co_return below as well, so a failed load does not leave others
  // waiting.
  struct LoadingFlag {
    bool& flag;
    explicit LoadingFlag(bool& f) : flag(f) { flag = true; }
    ~LoadingFlag() { flag = false; }  // also when the routine is stopped with its owner
  } loadingFlag(loading_);
  platform::ContentHost& host = engine.Host();
  platform::DataFolder& data = engine.Data();

  const std::vector<std::string> dayFiles = collectDayFiles(data, asked);
  bool failed = false;
  co_await loadSettings(date, host, data, failed);
  // Nothing has been replaced at this point: a month loaded earlier keeps its days, its settings
  // and its Month.
  if (failed) co_return;
  // Settings fresh from the host bring their own coin count, so the days are fetched with them
  // instead of being taken from older cache files with their own completed flags.
  if (dayFiles.empty() || forceLoadFromServer) {
    co_await downloadChallenges(asked, host, data);
  } else {
    co_await platform::EndOfFrame{};
    DailyInfos.clear();
    // A bad file may turn up after some days were already added, so the list is emptied and the
    // whole month downloaded, not the one day.
    if (!loadDaysFromDisk(data, dayFiles)) {
      DailyInfos.clear();
      co_await downloadChallenges(asked, host, data);
    }
  }
  // Set last and only with days present, because the early return above trusts Month to describe
  // DailyInfos.
  if (!DailyInfos.empty()) Month = date;
}

std::vector<std::string> MonthChallengesInfo::collectDayFiles(const platform::DataFolder& data, CalendarDay month) const {
  std::vector<std::string> found;
  for (const std::string& name : data.List(kDaysFolder)) {
    if (!name.ends_with(".mchi")) continue;
    const std::string stem = name.substr(0, name.size() - 5);
    if (!DailyInfo::IsDayNumber(stem)) continue;  // not one of ours
    // IsDayNumber allows at most 15 digits, so stoll cannot overflow. "1614556800000" is 1 March
    // 2021 in UTC and is kept when the asked month is March 2021.
    const CalendarDay day = DateTimeHelper::UtcDay(TimePoint{} + std::chrono::milliseconds(std::stoll(stem)));
    if (day.year == month.year && day.month == month.month) found.push_back(name);
  }
  return found;
}

// The result comes back in two places: `failed` is set when neither cache nor host gave settings,
// and forceLoadFromServer tells which of them did. `failed` is left alone on success, so the
// caller has to start it at false.
platform::Routine MonthChallengesInfo::loadSettings(TimePoint date, platform::ContentHost& host, platform::DataFolder& data,
                                                    bool& failed) {
  const CalendarDay d = DateTimeHelper::LocalDay(date);
  const std::string cacheFile = fmt::format("{}/{}", kSettingsFolder, SettingsCacheName(d.year, d.month));
  bool cacheUsable = false;
  if (const auto path = data.Resolve(cacheFile)) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(*path, ec);
    // A missing file sets `ec` and leaves the cache unusable, which leads to the download without
    // a warning. File times have their own clock, so they are converted before the comparison.
    if (!ec) cacheUsable = std::chrono::file_clock::to_sys(written) > minSettingsDate;
  }
  if (cacheUsable) {
    std::string error;
    std::optional<nlohmann::json> json = ReadCacheFile(data, cacheFile, error);
    std::optional<MonthChallengeSettings> cached = json ? MonthChallengeSettings::FromJson(*json, error) : std::nullopt;
    if (cached) {
      forceLoadFromServer = false;
      MonthSettings = std::move(cached);
      co_await platform::NextFrame{};
      co_return;
    }
    // Falls through to the download below after the damaged file is gone.
    DropCacheFile(data, cacheFile, error);
  }

  forceLoadFromServer = true;
  std::shared_ptr<platform::HttpRequest> request = host.Get(SettingsPath(d.year, d.month));
  // The routine keeps its own pointer to the request, so the error and body can still be read
  // after the wait.
  co_await std::shared_ptr<platform::AsyncOperation>(request);
  std::optional<MonthChallengeSettings> settings = ReadAnswer<MonthChallengeSettings>(*request, "Month settings");
  if (!settings) {
    failed = true;
    co_return;
  }
  // The asked month replaces whatever the host wrote. SaveMonthProggress takes the file name from
  // it, so the cache is stored under the very name that the next load for this month looks up.
  settings->SetMonth(date);
  MonthSettings = std::move(settings);
  SaveMonthProggress(*MonthSettings, data);
}

platform::Routine MonthChallengesInfo::downloadChallenges(CalendarDay month, platform::ContentHost& host,
                                                          platform::DataFolder& data) {
  co_await platform::EndOfFrame{};
  // Emptied before the request, so a failed download leaves no days behind and LoadMonthChallenges
  // does not mark the month as loaded.
  DailyInfos.clear();
  std::shared_ptr<platform::HttpRequest> request = host.Get(ChallengesPath(month.year, month.month));
  co_await std::shared_ptr<platform::AsyncOperation>(request);
  std::optional<DailyChallengesJson> days = ReadAnswer<DailyChallengesJson>(*request, "Month challenges");
  if (!days) co_return;
  for (DailyInfo& day : days->DailyChallenges) {
    if (!day.HasValidDate()) {
      platform::log::Warning("A day record dated '{}' is skipped: its date is not a number of milliseconds", Printable(day.Date));
      continue;
    }
    // `day` is moved from here, so the save has to use the stored record.
    DailyInfos.push_back(std::move(day));
    saveDailyInfo(DailyInfos.back(), data);
  }
}

bool MonthChallengesInfo::loadDaysFromDisk(const platform::DataFolder& data, const std::vector<std::string>& files) {
  for (const std::string& name : files) {
    const std::string relative = fmt::format("{}/{}", kDaysFolder, name);
    std::string error;
    std::optional<nlohmann::json> json = ReadCacheFile(data, relative, error);
    std::optional<DailyInfo> day = json ? DailyInfo::FromJson(*json, error) : std::nullopt;
    // Later saves name the file after the record's date. A record under another name would be
    // saved to a different file than it was read from, so it is treated as damaged.
    if (day && (!day->HasValidDate() || DayCacheName(*day) != name)) {
      error = "its date does not match its name";
      day.reset();
    }
    if (!day) {
      DropCacheFile(data, relative, error);
      return false;
    }
    DailyInfos.push_back(std::move(*day));
  }
  return true;
}

// Compares the day of the month alone, relying on DailyInfos holding a single month. The pointer
// leads into that vector and is invalid once another load clears or refills it.
DailyInfo* MonthChallengesInfo::GetDailyInfo(int day) {
  for (DailyInfo& info : DailyInfos) {
    if (!info.Date.empty() && info.HasValidDate() && DateTimeHelper::UtcDay(info.CalendarDate()).day == day) return &info;
  }
  return nullptr;
}

// CalendarDate gives the epoch for an invalid date, so without the HasValidDate test such a record
// would match a default TimePoint. A record at 00:00 UTC is not found by noon of the same day.
bool MonthChallengesInfo::HasDailyChallengeOnDate(TimePoint date) const {
  return std::any_of(DailyInfos.begin(), DailyInfos.end(),
                     [&](const DailyInfo& info) { return info.HasValidDate() && info.CalendarDate() == date; });
}

std::unique_ptr<DailyGameModeInfo> MonthChallengesInfo::GetGameInfo(const DailyChallengeInfo& challenge) const {
  std::string error;
  std::optional<nlohmann::json> levels = ParseJsonText(challenge.Data.JsonData, error);
  if (levels && !levels->is_array()) error = "not a list of levels";
  if (!levels || !levels->is_array()) {
    platform::log::Warning("Challenge {} is skipped: its levels cannot be read ({})", Printable(challenge.Key),
                           Printable(error, 200));
    return nullptr;
  }
  std::unique_ptr<DailyGameModeInfo> info = DailyGameModeFactory::Create(*this, challenge.Data);
  info->TimeLimit = challenge.Data.timeToComplete;
  // A limit of 0 means a game without a timer.
  info->TimerEnabled = challenge.Data.timeToComplete > 0.0f;
  // A closing ";" names no puzzle.
  for (std::string& id : challenge.Data.PuzzleArrangement()) {
    // "12;7;" splits into "12", "7" and "", and gives the two levels 12 and 7.
    if (!id.empty()) info->LevelsArrangement.push_back(std::move(id));
  }
  info->ChallengeData = challenge.Data;
  info->AudioClipsPath = audioClipsPath;
  info->EnvironmentResourcesPath = defaultEnvironmentPath;
  // A style set chosen during creation wins; the default fills the gap.
  if (info->StyleSetPath.empty()) info->StyleSetPath = defaultStyleSetPath;
  info->ChallengeKey = challenge.Key;
  // Done last, so a challenge with unreadable levels, or a mode for which Create throws, leaves
  // the current level catalogue as it was.
  Xml::LevelInfoParser::LoadLevelsInfoJSON(*levels);
  return info;
}

// Pays the challenge, then the day bonus if this was the day's last open one, and saves both
// records. Winning the last challenge for 30 coins on a day with a bonus of 20 adds 50 to the
// month, and the menu record gets 30 under the challenge's key and 20 under "AllChallenges".
void MonthChallengesInfo::MarkChallengeAsCompleted(std::string_view key, platform::DataFolder& data) {
  const auto addEarned = [this](int coins) {
    // Without settings there is no month total to raise; the coins still reach the menu record.
    if (!MonthSettings) return;
    MonthSettings->SetEarnedCoins(
        static_cast<int>(std::min<int64_t>(int64_t{MonthSettings->EarnedCoins()} + coins, kMaxEarnedCoins)));
  };
  bool checkDay = true;
  for (DailyInfo& day : DailyInfos) {
    DailyChallengeInfo* challenge = day.FindChallenge(key);
    if (!challenge) continue;
    if (challenge->Completed) return;  // nothing new: nothing is written
    addEarned(challenge->Coins);
    AddCoinsToTransition(challenge->Coins, challenge->Key);
    challenge->Completed = true;
    bool dayComplete = false;
    if (checkDay) {
      // Has to come after Completed is set above, or the challenge just won would itself count as
      // open and the bonus would not be paid.
      dayComplete = std::none_of(day.Challenges.begin(), day.Challenges.end(), [](const DailyChallengeInfo& c) { return !c.Completed; });
    }
    saveDailyInfo(day, data);
    checkDay = false;
    if (dayComplete) {
      addEarned(day.DayBonusCoins);
      AddCoinsToTransition(day.DayBonusCoins, "AllChallenges");
      // A day done is no fault: told at the information level, so that an error line keeps meaning one.
      platform::log::Info("allDayChallengesCopleted ");
      checkDay = true;
    }
  }
  // Comes after the loop so that the saved total includes the day bonus.
  if (MonthSettings) SaveMonthProggress(*MonthSettings, data);
}

void MonthChallengesInfo::SaveMonthProggress(const MonthChallengeSettings& settings, platform::DataFolder& data) const {
  const std::optional<TimePoint> month = settings.Month();
  if (!month) {
    platform::log::Warning("Month settings without their month are not cached");
    return;
  }
  // The name comes from the settings themselves, not from the member Month, which is not yet set
  // when a load saves fresh settings.
  const CalendarDay d = DateTimeHelper::LocalDay(*month);
  data.Write(fmt::format("{}/{}", kSettingsFolder, SettingsCacheName(d.year, d.month)), EncodeRecord(settings.ToJson()));
}

void MonthChallengesInfo::saveDailyInfo(const DailyInfo& day, platform::DataFolder& data) const {
  // The day's number names its file: only a number may do that.
  if (!day.HasValidDate()) {
    platform::log::Warning("A day record dated '{}' is not cached", Printable(day.Date));
    return;
  }
  data.Write(fmt::format("{}/{}", kDaysFolder, DayCacheName(day)), EncodeRecord(day.ToJson()));
}

void MonthChallengesInfo::AddCoinsToTransition(int coins, const std::string& source) {
  auto& holder = GameModesController::Instance();
  if (!holder.DailyTransitionInfo) {
    // DailyPickerPoint has to yield a DailyMainMenuTransitionInfo: the cast gives null for another
    // type, and the pointer is used right after.
    holder.DailyTransitionInfo = std::dynamic_pointer_cast<DailyMainMenuTransitionInfo>(MainMenuTransitionInfo::DailyPickerPoint());
  }
  holder.DailyTransitionInfo->EarnedCoins += coins;
  // A source not seen before starts at 0, and repeated sources add up: two finished days of 20
  // coins leave 40 under "AllChallenges".
  holder.DailyTransitionInfo->CoinsSource[source] += coins;
}

}  // namespace Velonti::Mosaro
