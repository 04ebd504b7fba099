/*
 * Maps the game's achievements and leaderboards to the identifiers that each platform's games
 * service knows them by, and back again. The constructor fills both lists with defaults, and Read
 * replaces a list only when the content supplies one as an array. Lookups pick the identifier for
 * the current device at the time of the call. An empty identifier means "none" throughout, both
 * for a value without an entry and for an entry without a text for this platform.
 */
#include "services/SocialServices/SocialServicesConfig.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"

namespace Velonti::Mosaro::SocialServices {
namespace {

// Both counts must follow the enumerations, whose values run from 0 without gaps (0 to 22 here). A
// value added without raising its count gets no default entry and is refused by ReadValue.
constexpr int kAchievementCount = 23;
constexpr int kLeaderboardCount = 3;

// The value an entry names: its name or its number.
template <typename Enum>
std::optional<Enum> ReadValue(const nlohmann::json& entry, const char* key, int count) {
  const auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  if (it->is_number_integer()) {
    // Read as 64 bits and range-checked before the cast, so a huge number cannot be narrowed into
    // a valid value. A number written with a fraction, such as 3.0, is not an integer here and
    // yields nothing.
    const auto number = it->get<int64_t>();
    if (number >= 0 && number < count) return static_cast<Enum>(number);
  } else if (it->is_string()) {
    const std::string& name = it->get_ref<const std::string&>();
    for (int value = 0; value < count; ++value) {
      // The comparison is exact, including case, and an unknown name falls through to the empty
      // result.
      if (ToString(static_cast<Enum>(value)) == name) return static_cast<Enum>(value);
    }
  }
  return std::nullopt;
}

// The store identifiers of an entry; false (with a warning) when one is not a text.
template <typename Entry>
bool ReadIds(const nlohmann::json& item, Entry& entry) {
  bool ok = true;
  // Pairs each key with a pointer to the field it fills, so all three platforms share the same
  // checks.
  for (auto [key, field] : {std::pair{"AndroidID", &entry.AndroidID}, std::pair{"IosID", &entry.IosID},
                            std::pair{"DesktopID", &entry.DesktopID}}) {
    const auto it = item.find(key);
    // A missing or null identifier is allowed and leaves the field empty, which later reads as not
    // registered on that platform.
    if (it == item.end() || it->is_null()) continue;
    if (!it->is_string()) {
      // The loop goes on after a bad field, but the entry must then be dropped: the callers skip
      // it whenever the result is false.
      ok = false;
      continue;
    }
    *field = it->template get<std::string>();
  }
  return ok;
}

template <typename Entry>
const std::string& PlatformId(const Entry& entry) {
  // Asked on every lookup rather than remembered. Anything that is neither Android nor iOS uses
  // the desktop identifier.
  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  if (device.IsAndroid()) return entry.AndroidID;
  if (device.IsIOS()) return entry.IosID;
  return entry.DesktopID;
}

// The leaderboards' desktop identifiers are written with a Latin C.
constexpr const char* kLeaderboardDesktopIds[kLeaderboardCount] = {"DashModeHighScore", "PuzzlesCleared", "LongestSpeedChain"};

}  // namespace

SocialServicesConfig::SocialServicesConfig() {
  for (int value = 0; value < kAchievementCount; ++value) {
    AchievementIDs entry;
    entry.Achievement = static_cast<MosaroAchievements>(value);
    entry.AndroidID = entry.IosID = entry.DesktopID = std::string(ToString(entry.Achievement));
    Achievements.push_back(entry);
  }
  for (int value = 0; value < kLeaderboardCount; ++value) {
    LeaderboarIDs entry;
    entry.Leaderboar = static_cast<MosaroLeaderboars>(value);
    // Taken from the table by position, so its order must match the enumeration. ToString is not
    // used as it is for achievements, because two of the enumerators are spelled with a Cyrillic
    // letter.
    entry.AndroidID = entry.IosID = entry.DesktopID = kLeaderboardDesktopIds[value];
    Leaderboards.push_back(entry);
  }
}

void SocialServicesConfig::Read(const nlohmann::json& data) {
  AssetSingleton::Read(data);
  if (!data.is_object()) return;
  // The two lists are handled independently: content with only "Leaderboards" leaves the
  // achievements as they were.
  if (const auto list = data.find("Achievements"); list != data.end()) {
    if (!list->is_array()) {
      platform::log::Warning("SocialServicesConfig: 'Achievements' is not a list; keeping the defaults");
    } else {
      // From here the content's list stands alone. Values it does not mention lose their default
      // entry, and an empty array leaves no achievements at all.
      Achievements.clear();
      for (const nlohmann::json& item : *list) {
        const auto value = item.is_object() ? ReadValue<MosaroAchievements>(item, "Achievement", kAchievementCount) : std::nullopt;
        AchievementIDs entry;
        const auto goal = item.is_object() ? item.find("GoalInSteps") : item.end();
        // An absent goal is fine, but a null, negative or fractional one rejects the whole entry.
        // The upper limit fits a 32-bit int, so the narrower read further down cannot overflow.
        const bool goalOk = !item.is_object() || goal == item.end() || (goal->is_number_integer() && goal->get<int64_t>() >= 0 &&
                                                                      goal->get<int64_t>() <= 1'000'000'000);
        // The order matters: a value is present only when the item is an object, so ReadIds never
        // searches anything else.
        if (!value || !ReadIds(item, entry) || !goalOk) {
          platform::log::Warning("SocialServicesConfig: an achievement entry is left out ({})", item.dump().substr(0, 120));
          continue;
        }
        entry.Achievement = *value;
        if (goal != item.end()) entry.GoalInSteps = goal->get<int>();
        Achievements.push_back(std::move(entry));
      }
    }
  }
  if (const auto list = data.find("Leaderboards"); list != data.end()) {
    if (!list->is_array()) {
      platform::log::Warning("SocialServicesConfig: 'Leaderboards' is not a list; keeping the defaults");
    } else {
      // Follows the same rules as the achievements above, without a step goal.
      Leaderboards.clear();
      for (const nlohmann::json& item : *list) {
        const auto value = item.is_object() ? ReadValue<MosaroLeaderboars>(item, "Leaderboar", kLeaderboardCount) : std::nullopt;
        LeaderboarIDs entry;
        if (!value || !ReadIds(item, entry)) {
          platform::log::Warning("SocialServicesConfig: a leaderboard entry is left out ({})", item.dump().substr(0, 120));
          continue;
        }
        entry.Leaderboar = *value;
        Leaderboards.push_back(std::move(entry));
      }
    }
  }
}

// The first entry wins when an achievement is listed twice. The pointer refers into Achievements
// and is good only until that list changes, for instance through another Read.
const AchievementIDs* SocialServicesConfig::Find(MosaroAchievements achievement) const {
  const auto it = std::find_if(Achievements.begin(), Achievements.end(),
                               [&](const AchievementIDs& entry) { return entry.Achievement == achievement; });
  return it == Achievements.end() ? nullptr : &*it;
}

std::string SocialServicesConfig::GetAchievementID(MosaroAchievements achievement) const {
  const AchievementIDs* entry = Find(achievement);
  return entry ? PlatformId(*entry) : std::string();
}

std::string SocialServicesConfig::GetLeaderboarID(MosaroLeaderboars leaderboard) const {
  const auto it = std::find_if(Leaderboards.begin(), Leaderboards.end(),
                               [&](const LeaderboarIDs& entry) { return entry.Leaderboar == leaderboard; });
  return it == Leaderboards.end() ? std::string() : PlatformId(*it);
}

std::optional<MosaroAchievements> SocialServicesConfig::AchievementWithID(const std::string& id) const {
  // Without this check, an empty identifier would match the first entry that has none for this
  // platform.
  if (id.empty()) return std::nullopt;
  for (const AchievementIDs& entry : Achievements) {
    // Resolves through the forward lookup, not the entry's own fields, so both directions agree.
    // If an achievement is listed twice, with "a" and then "b", only "a" leads back to it. If two
    // achievements share an identifier, the earlier one is returned.
    if (GetAchievementID(entry.Achievement) == id) return entry.Achievement;
  }
  return std::nullopt;
}

std::optional<MosaroLeaderboars> SocialServicesConfig::LeaderboardWithID(const std::string& id) const {
  if (id.empty()) return std::nullopt;
  for (const LeaderboarIDs& entry : Leaderboards) {
    // Uses the forward lookup for the same reason as AchievementWithID, so a repeated leaderboard
    // answers only to its first entry's identifier.
    if (GetLeaderboarID(entry.Leaderboar) == id) return entry.Leaderboar;
  }
  return std::nullopt;
}

void RegisterSocialServicesAssetTypes(platform::Resources& content) { content.RegisterAssetType<SocialServicesConfig>(); }

}  // namespace Velonti::Mosaro::SocialServices
