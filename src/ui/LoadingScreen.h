#pragma once
// The loading scene's screen. When it is made it finds the loading animation's controller and
// the caption among its children and runs the one-time start actions (AsEarlyAsPossible); when it
// starts it shows the animation and caption of the transition under way and, a second later,
// hands over to ScenesController::ProceedLoadingScene, which loads the target scene.
//
//   {"name": "LoadingScreen", "components": [{"type": "LoadingScreen"}],
//    "children": [{"name": "Emblem", "components": [{"type": "AnimationController", ...}]},
//                 {"name": "Caption", "components": [{"type": "Text", ...}]}]}
//
// The animation's bool "enabled" is set, and its integer "type" tells the look: 0 endless,
// 1 anything else, 2 collection, 3 relaxation, 4 tutorial (a game of it or the how-to pages).
#include <string>

#include "platform/anim/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro {
class BasicGameModeInfo;
}

namespace Velonti::Mosaro::UI {

class LoadingScreen : public platform::Component {
 public:
  static constexpr const char* kTypeName = "LoadingScreen";
  // How long the animation plays before the target scene is loaded.
  static constexpr float kShowSeconds = 1.0f;

  // The look and caption of a transition: the animation's "type" and the caption's key (empty:
  // the caption stays "LoadingTitle").
  struct Look {
    int type = 1;
    std::string captionKey;
  };
  // The look for loading targetScene (empty: none) with the chosen mode info (may be none).
  static Look LookFor(const std::string& targetScene, const BasicGameModeInfo* modeInfo);

  platform::Handle<platform::AnimationController> _animator;
  platform::Handle<platform::TextWidget> _text;

  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Routine Proceed(std::string sceneName);
  void SetCaption(const std::string& key);
};

// The "LoadingScreen" layout component type.
void RegisterLoadingScreenComponents();

}  // namespace Velonti::Mosaro::UI
