#pragma once
// The month data of the daily challenges: fetches the month the player looks at from the
// content host, keeps it in disk caches under the data folder so later visits work offline,
// serves the day records, turns a challenge into a playable configuration and records completed
// challenges with their coins. One instance for the run (AssetSingleton).
//
//   co_await MonthChallengesInfo::Instance().LoadMonthChallenges(DateTimeHelper::Now(), engine);
//   if (DailyInfo* today = info.GetDailyInfo(DateTimeHelper::LocalDay(now).day)) ...
//
// Host paths: "assets/mosaro/dailychallenges/MM_20YY_Mosaro/v3MonthChallengeSettingsMMYY.js" and
// ".../v3MonthChallengesMMYY.js" (March 2021: 03_2021_Mosaro, 0321). Caches: "mchd/<M><YYYY>.mchd"
// (March 2021: 32021.mchd) holds the settings with the coins earned, "mchi/<ms>.mchi" one day
// with its completed flags; both are the record's JSON in UTF-8, Base64-encoded.
//
// Content: {"type": "MonthChallengesInfo", "FunnelTemplate": "...", "defaultEnvironmentPath":
// "...", "defaultStyleSetPath": "...", "defaultStyleSetColorTintPath": "...", "audioClipsPath": "..."}
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/AssetReference.h"
#include "challenges/DailyGameModeInfo.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengeRecords.h"
#include "core/AssetSingleton.h"
#include "platform/scene/Routine.h"

namespace platform {
class ContentHost;
class DataFolder;
class Engine;
}  // namespace platform

namespace Velonti::Mosaro {

class MonthChallengesInfo : public AssetSingleton<MonthChallengesInfo> {
 public:
  static constexpr const char* kTypeName = "MonthChallengesInfo";
  static constexpr const char* kSettingsFolder = "mchd";
  static constexpr const char* kDaysFolder = "mchi";
  // Cache files beyond this size are taken as damaged.
  static constexpr size_t kMaxCacheFileBytes = 8u * 1024u * 1024u;

  MonthChallengesInfo();

  // Content.
  TemplateReference FunnelTemplate;
  std::string defaultEnvironmentPath;
  std::string defaultStyleSetPath;
  std::string defaultStyleSetColorTintPath;
  std::string audioClipsPath;

  // Run time.
  TimePoint Month{};  // the local date the day records were loaded for; the epoch until a load succeeds
  std::vector<DailyInfo> DailyInfos;
  std::optional<MonthChallengeSettings> MonthSettings;
  TimePoint minSettingsDate;  // 5 April 2017 00:00 UTC: settings caches written until then are ignored
  bool forceLoadFromServer = false;

  void Read(const nlohmann::json& data) override;

  // Makes DailyInfos and MonthSettings hold the month of the local date: from the caches when
  // they have it, else from the engine's content host (the caches in its data folder). Finishes at once
  // when that month is loaded already. One load runs at a time: a second one waits for the first
  // and then finds its month loaded. Every fault ends the load with an error line, never halfway
  // through a file.
  platform::Routine LoadMonthChallenges(TimePoint date, platform::Engine& engine);
  // Whether a load is running.
  bool IsLoading() const { return loading_; }

  // The first day record whose UTC day of month is `day`, or nullptr.
  DailyInfo* GetDailyInfo(int day);
  // Whether some day record's instant is exactly the given one.
  bool HasDailyChallengeOnDate(TimePoint date) const;
  // The configuration of a challenge, with its levels made the current level catalogue. Throws
  // std::runtime_error("Game mode {0} not implemented!") for an unknown GameMode; returns
  // nullptr (with a warning) when its JsonData is not an array of levels in JSON.
  std::unique_ptr<DailyGameModeInfo> GetGameInfo(const DailyChallengeInfo& challenge) const;
  // Records a won challenge: its coins, the day bonus when its day is complete, the caches.
  void MarkChallengeAsCompleted(std::string_view key, platform::DataFolder& data);
  void SaveMonthProggress(const MonthChallengeSettings& settings, platform::DataFolder& data) const;
  void saveDailyInfo(const DailyInfo& day, platform::DataFolder& data) const;
  // Adds earned coins to the main-menu record that the daily game leaves for the menu.
  static void AddCoinsToTransition(int coins, const std::string& source);

  // The host paths of a month's two files, and the cache files' names.
  static std::string SettingsPath(int year, int month);
  static std::string ChallengesPath(int year, int month);
  static std::string SettingsCacheName(int year, int month);  // "32021.mchd"
  static std::string DayCacheName(const DailyInfo& day);        // "1614556800000.mchi"

 private:
  platform::Routine loadSettings(TimePoint date, platform::ContentHost& host, platform::DataFolder& data, bool& failed);
  platform::Routine downloadChallenges(CalendarDay month, platform::ContentHost& host, platform::DataFolder& data);
  std::vector<std::string> collectDayFiles(const platform::DataFolder& data, CalendarDay month) const;
  // Reads the day files; false (the bad file removed, with a warning) when one cannot be read.
  bool loadDaysFromDisk(const platform::DataFolder& data, const std::vector<std::string>& files);

  bool loading_ = false;
};

}  // namespace Velonti::Mosaro
