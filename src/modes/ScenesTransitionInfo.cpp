/*
 * Builds the records handed over at a change of scene. Each factory returns a new shared record,
 * so a caller may fill in further fields without touching another transition.
 */
#include "modes/ScenesTransitionInfo.h"

#include <utility>

namespace Velonti::Mosaro {

// The co_return is what makes this a coroutine; derived records override it when they have work to
// do before loading.
platform::Routine ScenesTransitionInfo::LoadingRoutine(platform::Engine& /*engine*/) { co_return; }

std::shared_ptr<MainMenuTransitionInfo> MainMenuTransitionInfo::ModePickerPoint() {
  return std::make_shared<MainMenuTransitionInfo>(MenuPoint::ModePicker);
}

std::shared_ptr<MainMenuTransitionInfo> MainMenuTransitionInfo::DailyPickerPoint() {
  // The derived type matters: a reader can cast the record to it to reach the coin fields.
  return std::make_shared<DailyMainMenuTransitionInfo>();
}

std::shared_ptr<MainMenuTransitionInfo> MainMenuTransitionInfo::TutorialPickerPoint() {
  return std::make_shared<MainMenuTransitionInfo>(MenuPoint::TutorialPicker);
}

std::shared_ptr<OriginTransitionInfo> OriginTransitionInfo::CollectionsMode() {
  return std::make_shared<OriginTransitionInfo>();
}

std::shared_ptr<OriginTransitionInfo> OriginTransitionInfo::LevelsMode() {
  auto info = std::make_shared<OriginTransitionInfo>();
  info->ScreenMode = ShowMode::Levels;
  return info;
}

std::shared_ptr<OriginTransitionInfo> OriginTransitionInfo::LevelsMode(std::string levelName, int starsCount) {
  // Starts from the plain packs page, so both overloads agree on ScreenMode.
  auto info = LevelsMode();
  info->ShowLevelOpened = true;
  info->LevelName = std::move(levelName);
  info->LevelStarsEarned = starsCount;
  return info;
}

}  // namespace Velonti::Mosaro
