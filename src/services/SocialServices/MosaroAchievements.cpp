/*
 * Turns achievement and leaderboard values into names by using the enum's number as an index into
 * a constant table. Both overloads share one bounds-checked lookup, and the tables must keep the
 * order of their enums.
 */
#include "services/SocialServices/MosaroAchievements.h"

#include <array>

namespace Velonti::Mosaro::SocialServices {
namespace {

// Inserting a name in the middle shifts the names of all later values. With the size fixed at 23,
// an extra name does not compile, while a missing one leaves an empty view at the end.
constexpr std::array<std::string_view, 23> kAchievementNames = {
    "Consistency",    "Tranquility",    "LightningMatch",  "TimeTileTiger", "GemsGoneWild",
    "Nimble",         "Supersonic",     "HighFive",        "Milestone",     "BackToBack",
    "Gemologist",     "ForcedPerspective", "AstroLogical", "Success",       "Challenger",
    "Marathon",       "CameToPlay",     "SkyHigh",         "RightOnTime",   "NightOwl",
    "GoForTheBronze", "GoForTheSilver", "GoForTheGold",
};

// "\u0421" is the Cyrillic capital Es.
constexpr std::array<std::string_view, 3> kLeaderboardNames = {
    "DashModeHighScore",
    "Puzzles\u0421leared",
    "LongestSpeed\u0421hain",
};

template <typename Enum, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
  // A negative value turns into a very large index, so the single upper check also catches it and
  // yields the empty view.
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view ToString(MosaroAchievements achievement) { return NameOf(kAchievementNames, achievement); }

std::string_view ToString(MosaroLeaderboars leaderboard) { return NameOf(kLeaderboardNames, leaderboard); }

}  // namespace Velonti::Mosaro::SocialServices
