/*
 * Switches the star images on and off and hands the star count to the animation. Reset restores
 * the full count and hides the images, so StartStars has to follow it to show them again.
 * UpdateStarsCount leaves the images enabled; it only stores the count and passes it on.
 */
#include "ui/StarsHolderComponent.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void StarsHolderComponent::OnCreate() {
  UIComponent::OnCreate();
  _animator = Object().GetComponent<platform::AnimationController>();
  for (platform::Image* image : Object().GetComponentsInChildren<platform::Image>(true)) {
    // An image on the holder's own object is not a star; leaving it out keeps ShowStars from
    // switching it.
    if (&image->Object() != &Object()) Stars.emplace_back(image);
  }
  ShowStars(false);
}

void StarsHolderComponent::OnStart() {
  if (!Enabled) UIComponent::OnStart();
}

void StarsHolderComponent::Reset() {
  StarsCount = kFullStars;
  platform::log::Info("Stars holder reset");
  if (_animator) {
    _animator->SetBool("game_started", false);
    _animator->SetTrigger("reset");
    _animator->SetInteger("stars_count", kFullStars);
  }
  ShowStars(false);
}

void StarsHolderComponent::StartStars() {
  if (_animator) _animator->SetBool("game_started", true);
  ShowStars(true);
}

void StarsHolderComponent::UpdateStarsCount(int starsCount) {
  StarsCount = starsCount;
  if (_animator) _animator->SetInteger("stars_count", starsCount);
}

void StarsHolderComponent::ShowStars(bool shown) {
  for (auto& star : Stars) {
    if (star) star->SetEnabled(shown);
  }
}

}  // namespace Velonti::Mosaro::UI
