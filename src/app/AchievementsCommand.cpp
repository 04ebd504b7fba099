/*
 * Builds one JSON document from the local games profile and prints it. RunAchievements starts an
 * engine on the given content and data folders, sets the game up, then lists the configured
 * identifiers first and the profile's remaining ones after them. The helpers turn one record or
 * one leaderboard into JSON, with null for a missing time or score. The whole document is built
 * before anything is printed, so a failure while reading leaves the output empty and returns 1.
 */
#include "app/AchievementsCommand.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <exception>
#include <ostream>
#include <set>
#include <stdexcept>

#include "app/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/LocalGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"

namespace Velonti::Mosaro::App {
namespace {

using SocialServices::SocialServicesConfig;

// Zero or a negative number counts as no time: 0 gives null, 1 gives "1970-01-01T00:00:01Z".
nlohmann::ordered_json TimeOrNull(int64_t seconds) {
  return seconds > 0 ? nlohmann::ordered_json(UtcTimeText(seconds)) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json AchievementJson(const platform::AchievementRecord& record) {
  nlohmann::ordered_json item;
  item["id"] = record.id;
  item["progress"] = record.percentCompleted;
  item["steps"] = record.steps;
  item["unlocked"] = record.completed;
  item["unlocked_at"] = TimeOrNull(record.unlockedAt);
  return item;
}

nlohmann::ordered_json LeaderboardJson(const platform::LocalGamesService& profile, const std::string& id) {
  nlohmann::ordered_json item;
  item["id"] = id;
  const auto best = profile.LoadBestScore(id);
  item["best"] = best ? nlohmann::ordered_json(best->score) : nlohmann::ordered_json(nullptr);
  item["top"] = nlohmann::ordered_json::array();
  for (const platform::ScoreRecord& score : profile.LoadTopScores(id, 10)) {
    // The nested braces become an object, not an array, because each inner pair starts with a
    // string.
    item["top"].push_back({{"score", score.score}, {"at", TimeOrNull(score.reportedAt)}});
  }
  return item;
}

}  // namespace

std::string UtcTimeText(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // gmtime_r fails when the year does not fit its field; the text is then empty.
  if (!gmtime_r(&time, &utc)) return {};
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

int RunAchievements(const Options& options, std::ostream& out) {
  try {
    platform::EngineSettings settings;
    settings.contentDir = options.contentDir;
    settings.dataDir = options.dataDir;
    settings.inMemoryPreferences = true;
    platform::Engine engine(std::move(settings));
    SetUpGame(engine);
    const SocialServicesConfig& config = SocialServicesConfig::Instance();
    // The cast gives null when another provider is in use; the throw below then ends in exit
    // status 1.
    const auto* profile = dynamic_cast<const platform::LocalGamesService*>(&SocialServices::SocialPlatformsManager::Instance().Provider());
    if (!profile) throw std::logic_error("the games service of this run is not the local profile");

    nlohmann::ordered_json document;
    document["achievements"] = nlohmann::ordered_json::array();
    std::set<std::string> shown;
    std::vector<platform::AchievementRecord> stored = profile->LoadAchievements();
    for (const SocialServices::AchievementIDs& entry : config.Achievements) {
      const std::string id = config.GetAchievementID(entry.Achievement);
      // Several entries may map to one identifier: insert reports false for a repeat, so it prints
      // once, at its first place.
      if (id.empty() || !shown.insert(id).second) continue;
      // Without a stored record the achievement still prints, with the record's default values.
      platform::AchievementRecord record{id};
      for (const platform::AchievementRecord& found : stored) {
        if (found.id == id) record = found;
      }
      document["achievements"].push_back(AchievementJson(record));
    }
    // Whatever else the profile holds (an identifier this content no longer names).
    for (const platform::AchievementRecord& found : stored) {
      // The set still holds the configured identifiers, so only records not yet printed are added.
      if (shown.insert(found.id).second) document["achievements"].push_back(AchievementJson(found));
    }

    document["leaderboards"] = nlohmann::ordered_json::array();
    // Cleared so that a leaderboard sharing its identifier with an achievement is not skipped.
    shown.clear();
    for (const SocialServices::LeaderboarIDs& entry : config.Leaderboards) {
      const std::string id = config.GetLeaderboarID(entry.Leaderboar);
      if (id.empty() || !shown.insert(id).second) continue;
      document["leaderboards"].push_back(LeaderboardJson(*profile, id));
    }
    for (const std::string& id : profile->LoadLeaderboardIds()) {
      if (shown.insert(id).second) document["leaderboards"].push_back(LeaderboardJson(*profile, id));
    }
    // Identifiers read from the file may be any bytes: those that are no UTF-8 print replaced.
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
    TearDownGame(engine);
  } catch (const std::exception& error) {
    platform::log::Error("mosaro achievements stopped: {}", error.what());
    return 1;
  }
  return 0;
}

}  // namespace Velonti::Mosaro::App
