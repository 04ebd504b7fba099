/*
 * Ends the sprint game from either of two events, a speed-bonus chain reported by the score
 * controller or a finished puzzle. GetNextLevel records each id it hands out in passedIds, and
 * OnLevelDone compares that list with the arrangement. Both winning paths share won_, so one game
 * raises at most one win. ResetGame clears the list and the flag for the next game.
 */
#include "challenges/variants/SprintMatchGameMode.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> SprintMatchGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<SprintMatchGameMode>(*this, world);
}

SprintMatchGameMode::SprintMatchGameMode(SprintMatchGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {}

void SprintMatchGameMode::StartGame() {
  DailyGameMode::StartGame();
  // The address last subscribed to is remembered, so starting again with the same controller does
  // not add a second handler.
  if (!ScoreController || listenedScore_ == ScoreController.get()) return;
  listenedScore_ = ScoreController.get();
  ScoreController->OnSpeedBonus.Subscribe(platform::Bind(this, &SprintMatchGameMode::OnSpeedBonus));
}

void SprintMatchGameMode::OnSpeedBonus(int chain) {
  // A goal of zero, or no info, turns the chain win off. With a goal of 5, a chain of 4 does
  // nothing and one of 5 or more wins.
  const int goal = gameInfo ? gameInfo->GoalSpeedBonus : 0;
  // Once: the game over turns the input off, yet a match already on its way may still score.
  if (goal > 0 && chain >= goal && !won_) {
    won_ = true;
    RaiseOnGameOver(true);
  }
}

void SprintMatchGameMode::ResetGame() {
  passedIds.clear();
  won_ = false;
  DailyGameMode::ResetGame();
}

const Xml::Level* SprintMatchGameMode::GetNextLevel() {
  const DailyGameModeInfo* info = DailyInfo();
  if (!info) return nullptr;
  // A copy, so the shuffle leaves the configured order alone.
  std::vector<std::string> ids = info->LevelsArrangement;
  std::shuffle(ids.begin(), ids.end(), Engine().Rng().Stream(kOrderStream));
  const auto next = std::ranges::find_if(ids, [&](const std::string& id) { return std::ranges::find(passedIds, id) == passedIds.end(); });
  if (next == ids.end()) {
    platform::log::Error("Challenge {}: every puzzle of the arrangement was played", info->ChallengeKey);
    return nullptr;
  }
  // Recorded when handed out, not when cleared, so OnLevelDone already finds the current puzzle in
  // the list.
  passedIds.push_back(*next);
  return ChallengeLevel(*next);
}

void SprintMatchGameMode::OnLevelDone() {
  const DailyGameModeInfo* info = DailyInfo();
  // Ids are compared, not counts: for A, B, A the game is won after A and B.
  const bool allPlayed = info && std::ranges::all_of(info->LevelsArrangement, [&](const std::string& id) {
                           return std::ranges::find(passedIds, id) != passedIds.end();
                         });
  if (allPlayed && !won_) {
    won_ = true;
    // This path returns before the base handler, so the last puzzle is counted here.
    LevelsPassed += 1;
    RaiseOnGameOver(true);
    return;
  }
  DailyGameMode::OnLevelDone();
}

std::shared_ptr<GameOverInfo> SprintMatchGameMode::ExtractGameOverInfo(bool success) {
  auto result = MakeDailyGameOverInfo(success);
  result->TargetSpeedBonus = gameInfo ? gameInfo->GoalSpeedBonus : 0;
  return result;
}

}  // namespace Velonti::Mosaro
