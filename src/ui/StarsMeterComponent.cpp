/*
 * Turns the time left into a star count, the height of the column and the place of the stars
 * holder. Init accepts only an OriginsGameMode that has its info, and lays out the sections from
 * the star thresholds. OnGameStart and OnGameRestarted prepare the holder, then OnUpdate runs
 * UpdateStars each frame once the game has started. Init has to come first, as UpdateStars returns
 * early without a timer and the mode's info.
 */
#include "ui/StarsMeterComponent.h"

#include <algorithm>

#include "modes/OriginModeAudioClips.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

void StarsMeterComponent::OnCreate() {
  UIComponent::OnCreate();
  StarsHolderComponent = Object().GetComponentInChildren<Mosaro::UI::StarsHolderComponent>(true);
  platform::SceneObject* mask = Object().FindChild("Sections/Mask");
  if (!mask) {
    platform::log::Error("Stars meter '{}' has no 'Sections/Mask'", Object().Name());
    // Without the mask there are no sectors and the initial height stays 0. Star counting still
    // works, since UpdateStars checks MaskTransform separately.
    return;
  }
  MaskTransform = &platform::RectTransform::Of(*mask);
  const std::pair<const char*, const char*> names[] = {{"dividerBottom", "DividerBottom"},
                                                        {"dividerCenter", "DividerCenter"},
                                                        {"sectionBottom", "SectionBottom"},
                                                        {"sectionCenter", "Center"},
                                                        {"sectionTop", "Top"}};
  for (const auto& [key, child] : names) {
    if (platform::SceneObject* found = mask->FindChild(child)) {
      _sectors[key] = &platform::RectTransform::Of(*found);
    } else {
      platform::log::Error("Stars meter '{}' has no '{}' in its mask", Object().Name(), child);
    }
  }
  // Taken here because UpdateStars later moves the mask's top edge, while LayOutSections needs the
  // full height.
  _initialMaskHeight = MaskTransform->Size().y;
}

void StarsMeterComponent::OnStart() {
  if (!Enabled) UIComponent::OnStart();
}

platform::RectTransform* StarsMeterComponent::Sector(const char* key) const {
  const auto it = _sectors.find(key);
  return it == _sectors.end() ? nullptr : it->second.Get();
}

void StarsMeterComponent::Init(BasicGameMode& mode, GameTimer& timer) {
  auto* origins = dynamic_cast<OriginsGameMode*>(&mode);
  if (!origins || !origins->gameInfo) {
    // GameModeInfo may keep an earlier set; the null Timer is what stops UpdateStars for other
    // modes.
    GameMode = nullptr;
    Timer = nullptr;
    Disable();
    return;
  }
  Enable();
  Timer = &timer;
  GameMode = origins;
  GameModeInfo = origins->gameInfo.Get();
  _currentStarsCount = 3;
  LayOutSections();
}

void StarsMeterComponent::LayOutSections() {
  const std::vector<float>& matrix = GameModeInfo->StarsTimeMatrix;
  const float limit = GameModeInfo->TimeLimit;
  // Both thresholds are read and the limit is a divisor, so either one missing leaves the sections
  // where they are.
  if (matrix.size() < 2 || limit <= 0.0f) {
    platform::log::Warning("Stars meter: the set '{}' has no thresholds or time limit to lay out", GameModeInfo->Name());
    return;
  }
  const float height = _initialMaskHeight;
  // Thresholds are in the same unit as the limit and must ascend, or the center section gets a
  // negative height. With height 300, limit 120 and thresholds 30 and 60, y0 is 75 and y1 is 150;
  // the sections are then 65, 75 and 140 high.
  const float y0 = height * matrix[0] / limit;
  const float y1 = height * matrix[1] / limit;
  if (auto* divider = Sector("dividerBottom")) divider->anchoredPosition = {0.0f, y0};
  if (auto* divider = Sector("dividerCenter")) divider->anchoredPosition = {0.0f, y1};
  if (auto* bottom = Sector("sectionBottom")) bottom->SetSizeWithCurrentAnchors(platform::Axis::Vertical, y0 - 10.0f);
  if (auto* center = Sector("sectionCenter")) {
    center->anchoredPosition = {0.0f, y0};
    center->SetSizeWithCurrentAnchors(platform::Axis::Vertical, y1 - y0);
  }
  if (auto* top = Sector("sectionTop")) {
    top->anchoredPosition = {0.0f, y1};
    top->SetSizeWithCurrentAnchors(platform::Axis::Vertical, height - y1 - 10.0f);
  }
}

void StarsMeterComponent::OnGameStart() {
  _gameStarted = true;
  if (!StarsHolderComponent) return;
  StarsHolderComponent->Enable();
  StarsHolderComponent->StartStars();
  // Brings count and column in line with the timer at once, without the clip, as a change found
  // here is no star lost in play.
  UpdateStars(false);
}

void StarsMeterComponent::OnGameRestarted() {
  if (!StarsHolderComponent) return;
  StarsHolderComponent->Reset();
  StarsHolderComponent->StartStars();
  UpdateStars(false);
}

void StarsMeterComponent::OnUpdate() {
  if (Timer && _gameStarted) UpdateStars(true);
}

void StarsMeterComponent::UpdateStars(bool withSound) {
  if (!Timer || !GameModeInfo || !StarsHolderComponent) return;
  const float limit = Timer->TimeLimit();
  // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
  // not allow. With a limit of 120 and 150 elapsed the result is 0.
  const float timeLeft = std::clamp(limit - Timer->TimeSinceStart(), 0.0f, std::max(limit, 0.0f));
  const int stars = OriginsGameMode::StarsFor(timeLeft, GameModeInfo->StarsTimeMatrix);
  // Compared with the holder's own count, so the animation and the clip react once per change
  // rather than every frame.
  if (stars != StarsHolderComponent->StarsCount) {
    StarsHolderComponent->UpdateStarsCount(stars);
    _currentStarsCount = stars;
    // A return to three stars stays silent.
    if (withSound && stars <= 2) {
      auto* clips = GameMode ? dynamic_cast<OriginModeAudioClips*>(GameMode->AudioClips.Get()) : nullptr;
      platform::AudioSource* source = UIManager::Instance().AudioSource();
      if (clips && clips->StarFallsOffMeter && source) source->PlayOneShot(clips->StarFallsOffMeter.Get());
    }
  }
  // timeLeft comes from the timer's limit but is divided by the set's limit, so the ratio can pass
  // 1: 150 over 120 gives 1.25, which is shown as 1.
  Progress = GameModeInfo->TimeLimit > 0.0f ? timeLeft / GameModeInfo->TimeLimit : 0.0f;
  const float shown = std::clamp(Progress, 0.0f, 1.0f);
  const float meterHeight = Transform ? Transform->Size().y : 0.0f;
  if (StarsHolderComponent->Transform) {
    // On a meter 300 high the holder rides from 20 when empty to 290 when full.
    StarsHolderComponent->Transform->anchoredPosition = {0.0f, (meterHeight - 30.0f) * shown + 20.0f};
  }
  if (MaskTransform) {
    const glm::vec2 offset = MaskTransform->OffsetMax();
    // Moves only the top edge, from 14 when empty to 201 when full. These numbers do not follow
    // _initialMaskHeight, so a mask of another height needs them adjusted.
    MaskTransform->SetOffsetMax({offset.x, shown * 187.0f + 14.0f});
  }
}

}  // namespace Velonti::Mosaro::UI
