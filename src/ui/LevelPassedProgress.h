#pragma once
// The level-progress bar shown between the levels of a multi-level game: when a level is
// passed it pauses the game, fills one more segment with "Puzzle x of y", plays the progress
// sound and, two and a half seconds later, hides itself and lets the next level load. Hidden
// for the endless mode, the tutorial and the relaxation mode.
#include <memory>
#include <optional>

#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/widgets/TextWidget.h"
#include "ui/ProgressComponent.h"

namespace Velonti::Mosaro::UI {

class LevelPassedProgress : public ProgressComponent {
 public:
  static constexpr const char* kTypeName = "LevelPassedProgress";
  static constexpr float kSoundDelay = 0.5f;
  static constexpr float kShowTime = 2.0f;

  platform::Handle<BasicGameMode> _gameMode;
  platform::Handle<platform::TextWidget> _congratsText;  // child "CongratsText"

  // Whether a mode plays several levels with a bar between them.
  static bool ShownFor(const BasicGameMode& mode);
  // The levels of the mode's game; none when its configuration names no levels.
  static std::optional<int> LevelsCount(const BasicGameMode& mode);

  void Init(BasicGameMode& mode);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLevelPassed();
  platform::Routine ShowAndContinue();
  void Disconnect();

  int count_ = 0;
  platform::Handle<GameController> controller_;
  platform::EventToken startedToken_;
  platform::EventToken restartedToken_;
  platform::EventToken passedToken_;
};

}  // namespace Velonti::Mosaro::UI
