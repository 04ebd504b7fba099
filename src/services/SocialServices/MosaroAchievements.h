#pragma once
// The game's achievements and leaderboards, and their names.
#include <string_view>

namespace Velonti::Mosaro::SocialServices {

enum class MosaroAchievements {
  Consistency = 0,
  Tranquility = 1,
  LightningMatch = 2,
  TimeTileTiger = 3,
  GemsGoneWild = 4,
  Nimble = 5,
  Supersonic = 6,
  HighFive = 7,
  Milestone = 8,
  BackToBack = 9,
  Gemologist = 10,
  ForcedPerspective = 11,
  AstroLogical = 12,
  Success = 13,
  Challenger = 14,
  Marathon = 15,
  CameToPlay = 16,
  SkyHigh = 17,
  RightOnTime = 18,
  NightOwl = 19,
  GoForTheBronze = 20,
  GoForTheSilver = 21,
  GoForTheGold = 22,
};

// In the last two names the letter that reads as C is the Cyrillic capital Es (U+0421).
enum class MosaroLeaderboars {
  DashModeHighScore = 0,
  PuzzlesСleared = 1,
  LongestSpeedСhain = 2,
};

// The value's name in UTF-8; empty for a value outside the enumeration.
std::string_view ToString(MosaroAchievements achievement);
std::string_view ToString(MosaroLeaderboars leaderboard);

}  // namespace Velonti::Mosaro::SocialServices
