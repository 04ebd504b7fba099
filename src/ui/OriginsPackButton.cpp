/*
 * Drives one pack button (lock, stars, picture and click) and looks up the stars a pack has
 * earned. The owner sets Set, ShowAnimated and the lock state; SetStars then either switches the
 * images at once or starts one StarAppear routine per earned star. A click reads locked and Set
 * when it happens, not when the action was set, so both may change afterwards.
 */
#include "ui/OriginsPackButton.h"

#include <algorithm>

#include "modes/GameModesController.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/anim/AnimationController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"

namespace Velonti::Mosaro::UI {

int PackStarsEarned(const OriginsGameModeInfo& pack) {
  for (const auto& title : GameModesController::Instance().Progress().ModsTitleSave) {
    // Titles of other kinds fail the cast and are passed over; the first title whose FileName
    // matches decides.
    const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(title.get());
    if (origins && origins->FileName == pack.Name()) return origins->Stars;
  }
  return 0;
}

void OriginsPackButton::OnCreate() { findDefaults(); }

void OriginsPackButton::findDefaults() {
  if (!button) button = Object().GetComponent<platform::Button>();
  if (!buttonText) buttonText = Object().GetComponentInChildren<platform::TextWidget>(true);
  if (!_animator) _animator = Object().GetComponent<platform::AnimationController>();
}

void OriginsPackButton::SetLocked(bool value) {
  locked = value;
  if (platform::SceneObject* lock = lockGO.Get()) lock->SetActive(locked);
  if (platform::SceneObject* stars = starsHolder.Get()) stars->SetActive(!locked);
}

void OriginsPackButton::SetStars(int stars) {
  for (size_t i = 0; i < _starsImages.size(); ++i) {
    platform::Image* star = _starsImages[i].Get();
    if (!star) continue;
    const bool earned = static_cast<int>(i) < stars;
    if (ShowAnimated) {
      // Each star runs its own routine, delayed by its index: 3 stars wait 0, 0.5 and 1 s, so at
      // about 0.4 s each, one has finished before the next begins.
      if (earned) StartRoutine(StarAppear(_starsImages[i], static_cast<float>(i) * kStarDelayStep));
      continue;
    }
    star->Object().SetActive(earned);
    if (earned) {
      // A star an interrupted animation left half grown shows whole.
      star->color = platform::Color(1.0f);
      star->Object().SetLocalScale(glm::vec3(1.0f));
    }
  }
}

platform::Routine OriginsPackButton::StarAppear(platform::Handle<platform::Image> star, float delay) {
  if (delay > 0.0f) co_await platform::WaitSeconds{delay};
  if (!star) co_return;
  star->Object().SetActive(true);
  star->color = platform::Color(0.0f, 0.0f, 0.0f, 0.0f);
  star->Object().SetLocalScale(glm::vec3(kStarStartScale, kStarStartScale, 1.0f));
  float elapsed = 0.0f;
  while (elapsed < kStarAppearTime) {
    co_await platform::EndOfFrame{};
    // The image may be gone after a wait, so the handle is checked again before it is used.
    if (!star) co_return;
    elapsed += Object().Graph().GetClock().DeltaTime();
    const float t = std::min(elapsed / kStarAppearTime, 1.0f);
    star->color = platform::Color(1.0f, 1.0f, 1.0f, t);
    // The 0.5 is kStarStartScale minus the final size 1, so the two must change together. Halfway,
    // at 0.2 s, t is 0.5, giving a scale of 1.25 and half opacity.
    const float scale = kStarStartScale - 0.5f * t;
    star->Object().SetLocalScale(glm::vec3(scale, scale, 1.0f));
  }
  star->Object().SetLocalScale(glm::vec3(1.0f));
  star->color = platform::Color(1.0f);
}

void OriginsPackButton::SetOnClickAction(std::function<void(OriginsGameModeInfo*)> action) {
  findDefaults();
  platform::Button* target = button.Get();
  if (!target || !action) return;
  // Subscribing adds to the handlers already there; without ClearOnClickAction in between, a
  // second call would make one click run both actions.
  target->onClick.Subscribe([this, action = std::move(action)] {
    if (locked) return;
    action(Set.Get());
  });
}

void OriginsPackButton::ClearOnClickAction() {
  if (platform::Button* target = button.Get()) target->onClick.UnsubscribeAll();
}

void OriginsPackButton::SetPackName(const std::string& text) {
  findDefaults();
  if (platform::TextWidget* label = buttonText.Get()) label->SetText(text);
}

void OriginsPackButton::SetPackImage(const platform::Sprite& sprite) {
  platform::Image* image = packImage.Get();
  if (!image) return;
  image->sprite = sprite;
  // The template's colour stands in for a missing picture; a picture shows as it is.
  if (sprite.texture) image->color = platform::Color{1.0f, 1.0f, 1.0f, image->color.a};
}

}  // namespace Velonti::Mosaro::UI
