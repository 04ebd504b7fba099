/*
 * Makes the settings and challenges files of a month on request from a configuration and a pool of
 * levels. FromContent loads both, and FromJson checks them so thoroughly that the later steps can
 * index and divide without tests of their own. Answer recognises a month path and builds the
 * matching file. Year and month seed the random sequence, so the same month gives the same
 * challenges each time, and Settings relies on this when it runs Challenges again to add up the
 * coins.
 */
#include "challenges/MonthGenerator.h"

#include "challenges/AssetBundlesLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameModeFactory.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/content/Resources.h"
#include "platform/net/ContentHost.h"

namespace Velonti::Mosaro {

namespace {

// A small generator with a fixed sequence on every platform.
uint64_t NextRandom(uint64_t& state) { return platform::SplitMix64(state); }
// Gives 0 to bound - 1. A bound of 0 or less gives 0 and leaves the sequence where it is, while a
// bound of 1 still uses up a number.
int RandomBelow(uint64_t& state, int bound) { return bound <= 0 ? 0 : static_cast<int>(NextRandom(state) % static_cast<uint64_t>(bound)); }

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, std::string_view what, std::string_view with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

bool ReadPerDifficulty(const nlohmann::json& config, const char* key, std::map<int, int>& out, std::string& error) {
  const auto it = config.find(key);
  // A missing section is no error here: `out` stays empty, and FromJson decides whether the
  // section was required or has a fallback.
  if (it == config.end()) return true;
  if (!it->is_object()) {
    error = fmt::format("{} is not an object", key);
    return false;
  }
  for (const auto& [name, value] : it->items()) {
    // The keys are the texts "1" to "4": {"1": 30, "4": 90} fills out[1] and out[4], while a key
    // "5" or "10" or a value of 2.5 is refused.
    if (!value.is_number_integer() || name.size() != 1 || name[0] < '1' || name[0] > '4') {
      error = fmt::format("{}.{} is not a whole number for a difficulty 1 to 4", key, name);
      return false;
    }
    out[name[0] - '0'] = value.get<int>();
  }
  return true;
}

// Month and year of a month file's path; nullopt for any other path.
std::optional<std::pair<int, int>> MonthOfPath(std::string_view path, bool& settings) {
  constexpr std::string_view prefix = "assets/mosaro/dailychallenges/";
  if (!path.starts_with(prefix)) return std::nullopt;
  // In "03_2021_Mosaro/" the month stands at positions 0 and 1 and the year's last two digits at 5
  // and 6; the folder with its slash takes 15 characters.
  path.remove_prefix(prefix.size());
  // "MM_20YY_Mosaro/" then the file name.
  if (path.size() < 15 || path.substr(2, 3) != "_20" || path.substr(7, 8) != "_Mosaro/") return std::nullopt;
  const std::string mm(path.substr(0, 2)), yy(path.substr(5, 2));
  // Checked before stoi, which would throw on text without digits.
  if (!std::all_of(mm.begin(), mm.end(), ::isdigit) || !std::all_of(yy.begin(), yy.end(), ::isdigit)) return std::nullopt;
  const int month = std::stoi(mm), year = 2000 + std::stoi(yy);
  if (month < 1 || month > 12) return std::nullopt;
  // Comparing with the whole rebuilt path also checks the month in the file name: folder
  // 03_2021_Mosaro with a file ending in 0421.js is refused. `settings` is written only on a
  // match.
  if (path == MonthChallengesInfo::SettingsPath(year, month).substr(prefix.size())) {
    settings = true;
    return std::pair{year, month};
  }
  if (path == MonthChallengesInfo::ChallengesPath(year, month).substr(prefix.size())) {
    settings = false;
    return std::pair{year, month};
  }
  return std::nullopt;
}

}  // namespace

// Absent optional fields are left out, while "layers" and "images" are written even when empty. A
// level without an Id gets no "id" key, and FromJson then refuses the whole pool.
nlohmann::json MonthGenerator::LevelJson(const Xml::Level& level) {
  nlohmann::json j;
  if (level.Id) j["id"] = *level.Id;
  if (level.Name) j["name"] = *level.Name;
  j["rotation"] = level.Rotation;
  j["difficulty"] = level.Difficulty;
  j["layers"] = nlohmann::json::array();
  for (const Xml::LayerInfo& layer : level.TileStructure.Layers) j["layers"].push_back(layer.Rows);
  j["images"] = nlohmann::json::array();
  for (const Xml::TileInfo& tile : level.TileImages.Tile) {
    nlohmann::json image;
    if (tile.Url) image["url"] = *tile.Url;
    if (tile.Code) image["code"] = *tile.Code;
    if (tile.Value) image["value"] = *tile.Value;
    image["num"] = tile.Count;
    j["images"].push_back(std::move(image));
  }
  return j;
}

std::optional<MonthGenerator> MonthGenerator::FromContent(const platform::Resources& content, std::string& error) {
  const std::optional<std::string> configText = content.LoadText(kConfigPath);
  if (!configText) {
    error = fmt::format("{} is missing", kConfigPath);
    return std::nullopt;
  }
  std::optional<nlohmann::json> config = ParseJsonText(*configText, error);
  if (!config) return std::nullopt;
  const std::string poolPath = config->is_object() ? config->value("LevelPool", std::string()) : std::string();
  const std::optional<std::string> poolText = content.LoadText(poolPath);
  if (!poolText) {
    error = fmt::format("the level pool '{}' is missing", poolPath);
    return std::nullopt;
  }
  // The levels are brought into the JSON form that FromJson checks and makeChallenge later copies
  // into the challenges.
  nlohmann::json pool = nlohmann::json::array();
  try {
    for (const Xml::Level& level : Xml::LevelInfoParser::ParseLevelsInfo(*poolText).Levels) pool.push_back(LevelJson(level));
  } catch (const Xml::LevelsInfoError& e) {
    error = fmt::format("the level pool '{}' cannot be read: {}", poolPath, e.what());
    return std::nullopt;
  }
  return FromJson(*config, pool, error);
}

// Builds a generator or gives the reason in `error`. What it guarantees to the other methods: at
// least one variant and one challenge slot, no slot without difficulties, values for each
// difficulty a slot names, and a pool that is not empty.
std::optional<MonthGenerator> MonthGenerator::FromJson(const nlohmann::json& config, const nlohmann::json& pool, std::string& error) {
  if (!config.is_object()) {
    error = "the configuration is not an object";
    return std::nullopt;
  }
  MonthGenerator g;
  // at() and get() throw on a missing key or a wrong type and end in the catch below. Keys read
  // with value() may be missing: DayBonusCoins, VariantNames, AssetBundles and a rule's EveryDays.
  try {
    g.variants_ = config.at("Variants").get<std::vector<std::string>>();
    g.slotDifficulties_ = config.at("ChallengeDifficulties").get<std::vector<std::vector<int>>>();
    g.dayBonusCoins_ = config.value("DayBonusCoins", 0);
    for (const auto& badge : config.at("Badges")) g.badges_.push_back({badge.at("Key").get<std::string>(), badge.at("Fraction").get<double>()});
    g.diamond_ = {config.at("DiamondBadge").at("Key").get<std::string>(), config.at("DiamondBadge").at("Fraction").get<double>()};
    g.variantNames_ = config.value("VariantNames", std::map<std::string, std::string>());
    g.nameKey_ = config.at("NameKey").get<std::string>();
    g.goalKey_ = config.at("GoalKey").get<std::string>();
    for (const auto& rule : config.value("AssetBundles", nlohmann::json::array())) {
      // EveryDays is raised to at least 1 because makeChallenge takes the day modulo this number.
      g.bundles_.push_back({rule.at("Name").get<std::string>(), rule.at("Variants").get<std::vector<std::string>>(),
                            std::max(1, rule.value("EveryDays", 1))});
    }
  } catch (const std::exception& e) {
    error = fmt::format("the configuration is incomplete: {}", e.what());
    return std::nullopt;
  }
  // An unknown variant stops the generator here, before it can get into a day record as a
  // GameMode.
  for (const std::string& variant : g.variants_) {
    if (std::find(std::begin(kDailyGameModes), std::end(kDailyGameModes), variant) == std::end(kDailyGameModes)) {
      error = fmt::format("'{}' is not a daily variant", variant);
      return std::nullopt;
    }
  }
  for (const BundleRule& rule : g.bundles_) {
    if (!AssetBundlesLoader::IsBundleName(rule.name)) {
      error = fmt::format("'{}' is not a bundle name", rule.name);
      return std::nullopt;
    }
  }
  // Challenges takes a remainder by the number of variants, so an empty list would divide by zero.
  if (g.variants_.empty() || g.slotDifficulties_.empty()) {
    error = "no variants or no challenges per day";
    return std::nullopt;
  }
  std::map<int, int> coins, puzzles, limits, copies, towerLimits, towerGrades, chains, sprintLimits;
  // Stops at the first bad section, so `error` describes that one.
  if (!ReadPerDifficulty(config, "Coins", coins, error) || !ReadPerDifficulty(config, "Puzzles", puzzles, error) ||
      !ReadPerDifficulty(config, "TimeLimits", limits, error) || !ReadPerDifficulty(config, "TowerCopies", copies, error) ||
      !ReadPerDifficulty(config, "TowerTimeLimits", towerLimits, error) ||
      !ReadPerDifficulty(config, "TowerGrades", towerGrades, error) ||
      !ReadPerDifficulty(config, "SprintChainSizes", chains, error) ||
      !ReadPerDifficulty(config, "SprintTimeLimits", sprintLimits, error)) {
    return std::nullopt;
  }
  for (const auto& slot : g.slotDifficulties_) {
    // Challenges picks an element from each slot's list, so an empty list would be read out of
    // bounds.
    if (slot.empty()) {
      error = "a challenge without difficulties";
      return std::nullopt;
    }
    for (int d : slot) {
      // Coins, Puzzles and TimeLimits are required for each difficulty in use; the tower and
      // sprint sections have fallbacks below.
      if (d < 1 || d > 4 || !coins.count(d) || !puzzles.count(d) || !limits.count(d)) {
        error = fmt::format("difficulty {} has no coins, puzzles or time limit", d);
        return std::nullopt;
      }
      // Only difficulties named by a slot get an entry. That is enough for makeChallenge, which
      // receives its difficulty from those same lists.
      PerDifficulty& p = g.difficulties_[d];
      p.coins = coins[d];
      p.puzzles = std::max(1, puzzles[d]);
      p.timeLimit = limits[d];
      // Without tower and sprint sections, a difficulty with a time limit of 120 gets 2 tower
      // copies, tower grade 1, a chain of 3, and 120 for both special time limits.
      p.towerCopies = copies.count(d) ? std::max(1, copies[d]) : 2;
      p.towerTimeLimit = towerLimits.count(d) ? towerLimits[d] : limits[d];
      p.towerGrade = towerGrades.count(d) ? towerGrades[d] : 1;
      p.sprintChain = chains.count(d) ? chains[d] : 3;
      p.sprintTimeLimit = sprintLimits.count(d) ? sprintLimits[d] : limits[d];
    }
  }
  if (!pool.is_array() || pool.empty()) {
    error = "the level pool is not a list of levels";
    return std::nullopt;
  }
  for (const auto& level : pool) {
    // A missing difficulty reads as null, which is not an integer, so it is refused together with
    // one of the wrong type.
    if (!level.is_object() || !level.contains("id") || !level["id"].is_string() || !level.value("difficulty", nlohmann::json()).is_number_integer()) {
      error = "a pool level without a text id or a difficulty";
      return std::nullopt;
    }
    g.pool_.push_back({level["id"].get<std::string>(), level["difficulty"].get<int>(), level});
  }
  return g;
}

// Draws up to `count` different entries of one grade. The pointers lead into pool_, so they hold
// only as long as this generator and its pool stay unchanged.
std::vector<const MonthGenerator::LevelEntry*> MonthGenerator::pickLevels(int grade, int count, uint64_t& random) const {
  std::vector<const LevelEntry*> candidates;
  for (const LevelEntry& entry : pool_) {
    if (entry.grade == grade) candidates.push_back(&entry);
  }
  // A pool without that grade lends its nearest easier levels, else any.
  for (int g = grade - 1; candidates.empty() && g >= 1; --g) {
    // The loop ends at the first easier grade that has levels. With a pool of grades 1 and 4, a
    // request for grade 3 tries 2 and then takes the levels of grade 1.
    for (const LevelEntry& entry : pool_) {
      if (entry.grade == g) candidates.push_back(&entry);
    }
  }
  // Reached when the pool holds only harder levels, such as grades 3 and 4 for a request of grade
  // 1; the whole pool then takes part.
  if (candidates.empty()) {
    for (const LevelEntry& entry : pool_) candidates.push_back(&entry);
  }
  std::vector<const LevelEntry*> picked;
  for (int i = 0; i < count && !candidates.empty(); ++i) {
    const int at = RandomBelow(random, static_cast<int>(candidates.size()));
    picked.push_back(candidates[at]);
    // A drawn entry leaves the list, so it cannot come twice in one challenge. Three candidates
    // and a count of 5 give three levels.
    candidates.erase(candidates.begin() + at);
  }
  return picked;
}

DailyChallengeInfo MonthGenerator::makeChallenge(int year, int month, int day, int slot, const std::string& variant,
                                                 int difficulty, uint64_t& random) const {
  const PerDifficulty& p = difficulties_.at(difficulty);
  DailyChallengeInfo c;
  // Slots count from 0 and keys from 1: the first challenge of 1 March 2021 is "20210301_1".
  // MarkChallengeAsCompleted finds a challenge by this key.
  c.Key = fmt::format("{:04}{:02}{:02}_{}", year, month, day, slot + 1);
  c.Coins = p.coins;
  c.Difficulty = difficulty;
  c.PremiumMultiplier = 1;
  c.Data.GameMode = variant;
  const auto named = variantNames_.find(variant);
  // A variant without an entry in VariantNames is shown under its own mode name.
  const std::string& name = named == variantNames_.end() ? variant : named->second;
  c.Data.challengeNameText = Replace(nameKey_, "{0}", name);
  c.Data.goalContentText = Replace(goalKey_, "{0}", name);
  c.Data.jsonend = true;
  for (const BundleRule& rule : bundles_) {
    // With everyDays 3 the rule applies on days 3, 6, 9 and so on. The first rule that fits wins,
    // so their order in the configuration matters.
    if (day % rule.everyDays == 0 && std::find(rule.variants.begin(), rule.variants.end(), variant) != rule.variants.end()) {
      c.Data.AssetBundle = rule.name;
      break;
    }
  }
  std::vector<std::string> arrangement;
  std::vector<const LevelEntry*> levels;
  if (variant == "TowerMode") {
    levels = pickLevels(p.towerGrade, 1, random);
    // A tower repeats one drawn level: three copies of level "12" give the arrangement "12;12;12",
    // while JsonData holds that level once.
    for (int i = 0; i < p.towerCopies && !levels.empty(); ++i) arrangement.push_back(levels.front()->id);
    c.Data.timeToComplete = static_cast<float>(p.towerTimeLimit);
  } else {
    // Here the pool grade is the challenge's own difficulty, unlike the tower, which has a grade
    // setting of its own.
    levels = pickLevels(difficulty, p.puzzles, random);
    for (const LevelEntry* level : levels) arrangement.push_back(level->id);
    if (variant == "SpeedChainMode") {
      c.Data.chainSize = p.sprintChain;
      c.Data.timeToComplete = static_cast<float>(p.sprintTimeLimit);
    } else {
      c.Data.timeToComplete = static_cast<float>(p.timeLimit);
    }
  }
  nlohmann::json json = nlohmann::json::array();
  for (const LevelEntry* level : levels) json.push_back(level->level);
  // The levels are stored as text inside the record, so they are parsed a second time by
  // GetGameInfo, which expects the array built here.
  c.Data.JsonData = json.dump();
  // Separators go between the ids only: "12" and "7" become "12;7", with no closing ";".
  for (size_t i = 0; i < arrangement.size(); ++i) c.Data.puzzleArrangement += (i ? ";" : "") + arrangement[i];
  return c;
}

DailyChallengesJson MonthGenerator::Challenges(int year, int month) const {
  // March 2021 gives the seed 202103, and no two months share one. All draws below come from this
  // one sequence, so adding, dropping or moving a draw changes the challenges that follow it.
  uint64_t random = static_cast<uint64_t>(year) * 100u + static_cast<uint64_t>(month);
  // The month's order of the variants.
  std::vector<std::string> order = variants_;
  // A Fisher-Yates shuffle from the end: each place gets one of the variants not yet placed,
  // including the one already there.
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[RandomBelow(random, static_cast<int>(i))]);
  DailyChallengesJson out;
  const int days = DateTimeHelper::DaysInMonth(year, month);
  const int perDay = static_cast<int>(slotDifficulties_.size());
  for (int day = 1; day <= days; ++day) {
    DailyInfo info;
    // Midnight UTC in the form that DailyInfo reads back: 1 March 2021 gives
    // "/Date(1614556800000)/".
    info.Date = fmt::format("/Date({})/", DateTimeHelper::UtcMidnightMilliseconds(year, month, day));
    info.DayBonusCoins = dayBonusCoins_;
    info.PremiumMultiplier = 1;
    const int week = (day - 1) / 7;
    for (int slot = 0; slot < perDay; ++slot) {
      // Days continue through the order where the previous one stopped, and each week shifts it by
      // one more. With 7 variants and 3 slots, day 1 starts at index 0, while day 8 starts at (21
      // + 0 + 1) % 7 = 1; without the shift each weekday would repeat its variants.
      const std::string& variant = order[static_cast<size_t>(((day - 1) * perDay + slot + week) % static_cast<int>(order.size()))];
      const auto& choices = slotDifficulties_[static_cast<size_t>(slot)];
      // Drawn before makeChallenge draws the levels; a slot with a single difficulty uses up a
      // number too.
      const int difficulty = choices[static_cast<size_t>(RandomBelow(random, static_cast<int>(choices.size())))];
      info.Challenges.push_back(makeChallenge(year, month, day, slot, variant, difficulty, random));
    }
    out.DailyChallenges.push_back(std::move(info));
  }
  return out;
}

MonthChallengeSettings MonthGenerator::Settings(int year, int month) const {
  // Building the month again makes MaximumCoins the exact sum of the coins and day bonuses that
  // the challenges file offers.
  const DailyChallengesJson days = Challenges(year, month);
  int64_t maximum = 0;
  for (const DailyInfo& day : days.DailyChallenges) {
    maximum += day.DayBonusCoins;
    for (const DailyChallengeInfo& c : day.Challenges) maximum += c.Coins;
  }
  MonthChallengeSettings s;
  s.MaximumCoins = static_cast<int>(maximum);
  // Rounds to the nearest coin, halves upwards for positive amounts: 0.2 of 300 is 60, and 0.25 of
  // 310 is 77.5, which gives 78.
  const auto needed = [&](double fraction) { return static_cast<int>(std::lround(fraction * static_cast<double>(maximum))); };
  for (const BadgeRule& rule : badges_) s.Badges.push_back({needed(rule.fraction), rule.key, false});
  s.DiamondBadge = {needed(diamond_.fraction), diamond_.key, false};
  // The first of the month serves as the date, since only month and year count.
  s.SetMonth(DateTimeHelper::LocalTime(year, month, 1));
  return s;
}

std::string MonthGenerator::SettingsFile(int year, int month) const { return Settings(year, month).ToJson().dump(); }

std::string MonthGenerator::ChallengesFile(int year, int month) const { return Challenges(year, month).ToJson().dump(); }

std::optional<std::string> MonthGenerator::Answer(std::string_view path) const {
  bool settings = false;
  const auto month = MonthOfPath(path, settings);
  // A path that is not exactly one of the two month files gets no answer, even under the
  // registered prefix.
  if (!month) return std::nullopt;
  return settings ? SettingsFile(month->first, month->second) : ChallengesFile(month->first, month->second);
}

// Nothing is loaded until the first request. The handler keeps a reference to `content`, which
// therefore has to outlive the registration.
void RegisterMonthGenerator(platform::BuiltInContentHost& host, const platform::Resources& content) {
  // Held by shared pointers so that copies of the handler work with the same generator and the
  // same flag.
  auto generator = std::make_shared<std::optional<MonthGenerator>>();
  auto tried = std::make_shared<bool>(false);
  host.Register("assets/mosaro/dailychallenges/", [generator, tried, &content](std::string_view path) -> std::optional<std::string> {
    // The flag is set before loading, so a failure is logged once and later requests get nullopt
    // without another attempt.
    if (!*tried) {
      *tried = true;
      std::string error;
      *generator = MonthGenerator::FromContent(content, error);
      if (!*generator) platform::log::Error("The built-in month generator cannot start: {}", error);
    }
    if (!*generator) return std::nullopt;
    return (*generator)->Answer(path);
  });
}

}  // namespace Velonti::Mosaro
