#pragma once
// Makes the two month files of the daily challenges for any month, deterministically from the
// year, the month and the generator's configuration (content/Daily/MonthGenerator.json, with its
// pool of daily levels, content/Levels/Daily.xml). The built-in content host answers from it, and `mosaro challenges
// publish` writes the same bytes for a static web server.
//
// Each day has one challenge per entry of "ChallengeDifficulties" (a difficulty drawn from the
// entry's list); the variants follow an order of the month's own, three new ones a day, so every
// variant comes up every two days and so in every week (days 1-7, 8-14, 15-21, 22 to the end).
// "AssetBundles" ([{"Name", "Variants", "EveryDays"}]) name a downloadable look in the challenges
// of the listed variants on the days divisible by EveryDays (the first rule that fits).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "challenges/MonthChallengeRecords.h"

namespace platform {
class BuiltInContentHost;
class Resources;
}  // namespace platform

namespace Velonti::Mosaro {

namespace Xml {
class Level;
}

class MonthGenerator {
 public:
  static constexpr const char* kConfigPath = "Daily/MonthGenerator";

  // The generator of the content's configuration and level pool; nullopt (with the reason) when
  // either is missing or broken.
  static std::optional<MonthGenerator> FromContent(const platform::Resources& content, std::string& error);
  // The pool is the daily level catalogue (XML) in content; FromJson takes it as a list of levels
  // in the JSON level form.
  static std::optional<MonthGenerator> FromJson(const nlohmann::json& config, const nlohmann::json& pool, std::string& error);
  // A level in the JSON level form the challenges carry.
  static nlohmann::json LevelJson(const Xml::Level& level);

  MonthChallengeSettings Settings(int year, int month) const;
  DailyChallengesJson Challenges(int year, int month) const;
  // The files' bytes as a host serves them.
  std::string SettingsFile(int year, int month) const;
  std::string ChallengesFile(int year, int month) const;
  // The bytes of a host path of a month file (years 2000 to 2099), or nullopt for any other path.
  std::optional<std::string> Answer(std::string_view path) const;

 private:
  struct LevelEntry {
    std::string id;
    int grade = 0;
    nlohmann::json level;
  };
  struct PerDifficulty {
    int coins = 0, puzzles = 1, timeLimit = 0, towerCopies = 2, towerTimeLimit = 0, towerGrade = 1, sprintChain = 3,
        sprintTimeLimit = 0;
  };
  struct BadgeRule {
    std::string key;
    double fraction = 0.0;
  };
  // Challenges of these variants on days divisible by everyDays carry the bundle's look.
  struct BundleRule {
    std::string name;
    std::vector<std::string> variants;
    int everyDays = 1;
  };

  DailyChallengeInfo makeChallenge(int year, int month, int day, int slot, const std::string& variant, int difficulty,
                                   uint64_t& random) const;
  std::vector<const LevelEntry*> pickLevels(int grade, int count, uint64_t& random) const;

  std::vector<std::string> variants_;
  std::vector<std::vector<int>> slotDifficulties_;
  std::map<int, PerDifficulty> difficulties_;
  int dayBonusCoins_ = 0;
  std::vector<BadgeRule> badges_;
  BadgeRule diamond_;
  std::map<std::string, std::string> variantNames_;  // GameMode text -> the name in the text keys
  std::string nameKey_;
  std::string goalKey_;
  std::vector<LevelEntry> pool_;
  std::vector<BundleRule> bundles_;
};

// Makes the built-in host answer the month files from the content's generator (made on the
// first request; a broken configuration is logged and answers nothing).
void RegisterMonthGenerator(platform::BuiltInContentHost& host, const platform::Resources& content);

}  // namespace Velonti::Mosaro
