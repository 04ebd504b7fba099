#pragma once
// The heads-up progress bar of a daily challenge: one segment per puzzle of the challenge, the
// puzzles done filled and the one in play blinking; full when the game ends. Shown for every
// daily variant but the sprint and the tower (which are no series of puzzles to count); hidden
// for every other mode.
#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "ui/ProgressComponent.h"

namespace Velonti::Mosaro::UI {

class DailyMeterComponent : public ProgressComponent {
 public:
  static constexpr const char* kTypeName = "DailyMeterComponent";

  // Whether a mode shows the bar.
  static bool ShownFor(const BasicGameMode& mode);

  void Init(BasicGameMode& mode);
  void OnDestroy() override;

  int Count() const { return count_; }

 private:
  void Disconnect();

  int count_ = 0;
  platform::Handle<GameController> controller_;
  platform::Handle<BasicGameMode> mode_;
  platform::EventToken startedToken_;
  platform::EventToken restartedToken_;
  platform::EventToken passedToken_;
  platform::EventToken overToken_;
};

}  // namespace Velonti::Mosaro::UI
