#pragma once
// What the daily screens share: which day it is for them, starting a challenge (from a card of
// the main menu's panel or from the result screen's next challenge), the record a daily game
// leaves for the main menu, and the goal text of a challenge.
//
//   if (const DailyChallengeInfo* next = FirstOpenChallenge(*day)) StartDailyChallenge(*next, *this);
#include <string>
#include <string_view>
#include <vector>

#include "challenges/DailyGameModeInfo.h"
#include "challenges/MonthChallengeRecords.h"
#include "modes/ScenesTransitionInfo.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro::UI {

// A picture the daily screens look up by its file name ("dc-tower-small", "dc-tower-icon").
struct DailyNamedSprite {
  std::string name;
  platform::Sprite sprite;
};
// The picture of that name, or nullptr.
const platform::Sprite* FindDailySprite(const std::vector<DailyNamedSprite>& sprites, std::string_view name);
// The variant's picture of a kind ("small", "icon") among `sprites`, or nullptr.
const platform::Sprite* FindDailyPicture(const std::vector<DailyNamedSprite>& sprites, DailyChallengeType type, std::string_view kind);

// Now for the daily screens: noon of the world's GameHooks::Today when a test or tool set it,
// else DateTimeHelper::Now() (which keeps a day forced with --today).
TimePoint DailyNow(platform::SceneGraph& world);

// Makes the challenge's configuration the chosen mode and loads the game scene with its
// DailyGameModeTransitionInfo on `runner`; counts the start in the preferences. A challenge that
// cannot be played (an unknown variant, unreadable puzzles) is not started: the player gets a
// notice and the answer is false.
bool StartDailyChallenge(const DailyChallengeInfo& challenge, platform::Component& runner);

// The record a daily game leaves for the main menu: the pending one of GameModesController
// (with the coins earned), which is cleared there, or a new DailyPickerPoint record.
TransitionInfoPtr TakeDailyMenuRecord();

// The day's first challenge that is not completed, or nullptr.
const DailyChallengeInfo* FirstOpenChallenge(const DailyInfo& day);

// The localized goal of a challenge: the tower's text as it stands, the sprint's with {0} = the
// chain to reach, every other variant's with {0} = the puzzles and {1} = the time as "m:ss".
std::string DailyGoalText(std::string_view goalKey, DailyChallengeType type, int speedBonus, int levels, float timeLimit);

// The name of a variant's pictures: "dc-<name>-small" (cards) and "dc-<name>-icon".
std::string_view DailyPictureName(DailyChallengeType type);
// The variant a challenge's GameMode text names; false for an unknown one.
bool DailyTypeOfGameMode(std::string_view gameMode, DailyChallengeType& out);

}  // namespace Velonti::Mosaro::UI
