#pragma once
// The daily panel of the main menu. Until the month's challenges are there it shows its blocked
// state: the Blocker object (a card telling the player the challenges are on their way) over the
// panel. Coins that a finished challenge earned are handed over by the main menu and kept until
// the month meter can show them.
//
//   {"type": "DailyChallengeHolder", "Blocker": "Blocker", "DateText": "Date/Text"}
#include <memory>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/TextWidget.h"
#include "modes/ScenesTransitionInfo.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class DailyChallengeHolder : public UIComponent {
 public:
  static constexpr const char* kTypeName = "DailyChallengeHolder";

  // Set by the scene: shown while the selected day has no challenges.
  platform::ObjectHandle Blocker;
  // Set by the scene; may be absent.
  platform::Handle<platform::TextWidget> DateText;

  // The panel stays shown (unlike other interface components) and shows its blocked state.
  void OnStart() override;

  // Whether the selected day has challenges to play; none are loaded yet.
  bool HasChallenges() const { return false; }

  // The coins a finished challenge earned, for the month meter.
  void AnimateGetCoins(std::shared_ptr<DailyMainMenuTransitionInfo> info);
  int PendingCoins() const { return pendingCoins_; }

 private:
  int pendingCoins_ = 0;
};

}  // namespace Velonti::Mosaro::UI
