#pragma once
// One numbered pack button of the collection menu's packs page: the pack's picture, its number,
// three stars (shown while the pack is unlocked) and a lock (shown while it is locked). After a
// won pack its stars appear one by one, half a second apart.
//
//   {"type": "OriginsPackButton", "packImage": "Picture", "lockGO": "Lock",
//    "starsHolder": "Stars", "_starsImages": ["Stars/Star1", "Stars/Star2", "Stars/Star3"]}
// "button" and "buttonText" may be given too; they default to the button on the object and the
// first text among its children.
#include <functional>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace platform {
class AnimationController;
}

namespace Velonti::Mosaro {
class OriginsGameModeInfo;
}

namespace Velonti::Mosaro::UI {

// The stars the player earned on a pack: those of the pack's collection title in the progress
// store (found by the pack's asset name), 0 when there is none.
int PackStarsEarned(const OriginsGameModeInfo& pack);

class OriginsPackButton : public platform::Component {
 public:
  static constexpr const char* kTypeName = "OriginsPackButton";
  // The star animation: the pause between two stars, and how long one star takes.
  static constexpr float kStarDelayStep = 0.5f;
  static constexpr float kStarAppearTime = 0.4f;
  static constexpr float kStarStartScale = 1.5f;

  platform::Handle<OriginsGameModeInfo> Set;
  platform::Handle<platform::Button> button;
  platform::Handle<platform::TextWidget> buttonText;
  platform::Handle<platform::Image> packImage;
  platform::ObjectHandle lockGO;
  platform::ObjectHandle starsHolder;
  std::vector<platform::Handle<platform::Image>> _starsImages;
  // Its stars appear one by one when they are set.
  bool ShowAnimated = false;

  // Fills in the button and the text when the layout named none.
  void OnCreate() override;

  bool Locked() const { return locked; }
  // Shows the lock while locked, the stars while not.
  void SetLocked(bool value);
  // Without ShowAnimated: the first `stars` star images shown, the others hidden. With it: the
  // first `stars` ones appear i x 0.5 s after the call, the others are left as they are.
  void SetStars(int stars);
  // A click on the unlocked button runs the action with the pack; on a locked one nothing.
  void SetOnClickAction(std::function<void(OriginsGameModeInfo*)> action);
  // Removes every click handler of the button.
  void ClearOnClickAction();
  void SetPackName(const std::string& text);
  void SetPackImage(const platform::Sprite& sprite);

 private:
  // The button on the object, the first text among its children (where none was given) and the
  // animation controller.
  void findDefaults();
  // The star animation of one image: waits, then fades from transparent black to white while
  // shrinking from 1.5 to 1 over 0.4 s.
  platform::Routine StarAppear(platform::Handle<platform::Image> star, float delay);

  bool locked = false;
  platform::Handle<platform::AnimationController> _animator;
};

}  // namespace Velonti::Mosaro::UI
