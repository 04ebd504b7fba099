#pragma once
// The three stars riding on the collection mode's star meter. Its animation
// (Animations/HudStars) reads the bool "game_started", the trigger "reset" and the integer
// "stars_count", and lets the lost stars fall off.
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/widgets/Graphic.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class StarsHolderComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "StarsHolderComponent";
  static constexpr int kFullStars = 3;

  int StarsCount = kFullStars;
  std::vector<platform::Handle<platform::Image>> Stars;  // the images among its children
  platform::Handle<platform::AnimationController> _animator;

  void Reset();
  void StartStars();
  void UpdateStarsCount(int starsCount);

  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowStars(bool shown);
};

}  // namespace Velonti::Mosaro::UI
