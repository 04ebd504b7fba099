#pragma once
// The endless mode's game-over view: the puzzles cleared as the title, and after the score rows
// the survival time ("mm:ss"), the longest speed chain and the longest multi-match chain.
#include "ui/StatisticGameOverView.h"

namespace Velonti::Mosaro::UI {

class DashGameOverView : public StatisticGameOverView {
 public:
  static constexpr const char* kTypeName = "DashGameOverView";

 protected:
  // The rows and buttons, then the title ("PuzzlesClearedHeadline" with the puzzles cleared)
  // and the tip.
  void InitComponents(const GameOverInfo& info) override;
  void fillStats(const GameOverInfo& info) override;
};

}  // namespace Velonti::Mosaro::UI
