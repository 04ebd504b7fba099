#pragma once
// The month data records: the month settings and the day records with their challenges, as the
// content host serves them and as the month caches keep them.
//
// Month settings file:  {"Badges": [{"CoinsNeeded": 60, "Key": "Bronze", "Earned": false}, ...],
//                        "DiamondBadge": {...}, "MaximumCoins": 300, "monthString": "2021-03-01T00:00:00",
//                        "earnedCoins": 0}
// Month challenges file: {"DailyChallenges": [DailyInfo, ...]}
// DailyInfo:            {"Date": "/Date(1614556800000)/", "DayBonusCoins": 20, "PremiumMultiplier": 1,
//                        "SponsorThemeUrl": "", "Challenges": [DailyChallengeInfo, ...]}
// DailyChallengeInfo:   {"Key": "2021-03-01-1", "Coins": 30, "Completed": false, "Difficulty": 2,
//                        "PremiumMultiplier": 1, "AdditionalDataNeeded": false, "Data": ChallengeData}
// ChallengeData:        {"GameMode": "TowerMode", "puzzleArrangement": "12;7", "timeToComplete": 120,
//                        "chainSize": 0, "challengeNameText": "...", "goalContentText": "...",
//                        "backgroundSource": "", "JsonData": "[{level}, ...]", "jsonend": true,
//                        "AssetBundle": ""}
//
// Writing puts the keys in that order. Reading ignores unknown keys and leaves missing ones (and
// nulls) at their defaults; a value of the wrong kind, or a number out of the range the game can
// use, makes the whole record unreadable (the reader says which field and why).
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velonti::Mosaro {

using TimePoint = std::chrono::system_clock::time_point;

struct MonthBadge {
  int CoinsNeeded = 0;
  std::string Key;
  bool Earned = false;
};

class MonthChallengeSettings {
 public:
  std::vector<MonthBadge> Badges;
  MonthBadge DiamondBadge;
  int MaximumCoins = 0;

  // The month these settings belong to (only its month and year count): the local date that
  // was written, or nullopt when the text is not one this game writes.
  std::optional<TimePoint> Month() const;
  void SetMonth(TimePoint localDate);
  int EarnedCoins() const { return earnedCoins; }
  void SetEarnedCoins(int coins) { earnedCoins = coins; }
  // The badge with this key, or nullptr.
  const MonthBadge* Badge(std::string_view key) const;

  nlohmann::ordered_json ToJson() const;
  // The settings, or nullopt with the reason in `error`.
  static std::optional<MonthChallengeSettings> FromJson(const nlohmann::json& data, std::string& error);

 private:
  std::string monthString;
  int earnedCoins = 0;
};

struct ChallengeData {
  std::string GameMode;
  std::string puzzleArrangement;
  float timeToComplete = 0.0f;
  int chainSize = 0;
  std::string challengeNameText;
  std::string goalContentText;
  std::string backgroundSource;
  std::string JsonData;
  bool jsonend = false;
  std::string AssetBundle;

  // The level ids, split at every ";" ("12;7;" gives "12", "7", "").
  std::vector<std::string> PuzzleArrangement() const;
};

struct DailyChallengeInfo {
  std::string Key;
  int Coins = 0;
  bool Completed = false;
  int Difficulty = 0;
  int PremiumMultiplier = 0;
  bool AdditionalDataNeeded = false;
  ChallengeData Data;
};

struct DailyInfo {
  std::string Date;
  int DayBonusCoins = 0;
  int PremiumMultiplier = 0;
  std::string SponsorThemeUrl;
  std::vector<DailyChallengeInfo> Challenges;

  // The text between the first "(" and the next ")" of Date (empty when there is none).
  std::string ClearDateString() const;
  // Whether ClearDateString is a number this game accepts for a day (1 to 15 digits, before the
  // year 2200): only such days are kept and cached, since the number names the day's cache file.
  bool HasValidDate() const;
  static bool IsDayNumber(std::string_view text);
  static constexpr int64_t kLastDayMilliseconds = 7'258'118'400'000;  // 1 January 2200, 00:00 UTC
  // 1 January 1970 00:00 UTC plus ClearDateString milliseconds (the epoch for a day without a
  // valid date).
  TimePoint CalendarDate() const;
  // The challenge with this key, or nullptr.
  DailyChallengeInfo* FindChallenge(std::string_view key);

  nlohmann::ordered_json ToJson() const;
  static std::optional<DailyInfo> FromJson(const nlohmann::json& data, std::string& error);
};

struct DailyChallengesJson {
  std::vector<DailyInfo> DailyChallenges;

  nlohmann::ordered_json ToJson() const;
  // Day records with an invalid date are kept here; the loader skips them.
  static std::optional<DailyChallengesJson> FromJson(const nlohmann::json& data, std::string& error);
};

// Parses JSON text without throwing; nullopt (with the parser's reason) when it is not JSON.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace Velonti::Mosaro
