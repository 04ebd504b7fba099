/*
 * Animates the displayed score and swaps it for a short multi-match banner. Init chooses the
 * controller to follow and subscribes to its event; after that OnUpdate polls the score every
 * frame, while the banner is driven by the event and a routine. A null ScoreController is the idle
 * state, in which updates change nothing.
 */
#include "ui/ScoreComponent.h"

#include <algorithm>
#include <string>

#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

bool ScoreComponent::ShownFor(const BasicGameMode& mode) {
  const GameModeType type = mode.ModeType();
  return type != GameModeType::DailyChallenge && type != GameModeType::Tutorial;
}

void ScoreComponent::OnCreate() {
  UIComponent::OnCreate();
  _scoreText = FindDialogPart<platform::TextWidget>(Object(), "ScoreText", "a text");
  _multiMatchText = FindDialogPart<platform::TextWidget>(Object(), "MultiMatchText", "a text");
  // The banner shares the display with the score, so it starts hidden until a multi-match arrives.
  if (_multiMatchText) _multiMatchText->Object().SetActive(false);
}

void ScoreComponent::OnStart() {
  if (!Enabled) UIComponent::OnStart();
}

void ScoreComponent::Init(BasicGameMode& mode) {
  // A controller of the same mode is still alive: its old subscription goes. Another one's
  // handler only ignores it from now on.
  if (ScoreController == mode.ScoreController.get()) Unsubscribe();
  multyMatchToken_ = {};
  if (!ShownFor(mode) || !mode.ScoreController) {
    ScoreController = nullptr;
    Disable();
    return;
  }
  Enable();
  ScoreController = mode.ScoreController.get();
  const platform::Handle<ScoreComponent> self(this);
  const platform::Handle<Mosaro::ScoreController> source(ScoreController.Get());
  multyMatchToken_ = ScoreController->OnMultyMatch.Subscribe([self, source](int count) {
    // Only while the component still shows this controller's score.
    if (self && self->ScoreController == source) self->OnMultyMatch(count);
  });
}

void ScoreComponent::OnUpdate() {
  if (!ScoreController) return;
  const int target = ScoreController->Score();
  // Climbing from 0 to 100, the first step is 100 / 10 + 1 = 11 and the next 89 / 10 + 1 = 9.9,
  // which shows 20 after truncation. The added point keeps a climbing step at 1 or more, so
  // truncation cannot stall it, and min stops it at the target.
  const float step = static_cast<float>(target - _score) / 10.0f + 1.0f;
  if (step >= 0.0f) {
    const float current = static_cast<float>(_score);
    const float moved = target >= _score ? std::min(current + step, static_cast<float>(target))
                                         : std::max(current - step, static_cast<float>(target));
    _score = static_cast<int>(moved);
  } else {
    // Reached when the score is more than 10 below the shown value: a gap of -20 gives a step of
    // -1.
    _score = target;
  }
  if (_scoreText) _scoreText->SetText(std::to_string(_score));
}

void ScoreComponent::OnMultyMatch(int count) {
  if (count < 2 || !_multiMatchText) return;
  _multiMatchText->SetText(HudLocalizedFormat("MultiMatch_Title", {std::to_string(count)}));
  if (!Object().ActiveInHierarchy()) return;
  // An earlier banner's routine must end first. If a second match came 1.5 seconds after the
  // first, the old routine would hide the new banner after half a second.
  StopAllRoutines();
  StartRoutine(ShowMultiMatch());
}

platform::Routine ScoreComponent::ShowMultiMatch() {
  _multiMatchText->Object().SetActive(true);
  if (_scoreText) _scoreText->Object().SetActive(false);
  co_await platform::WaitSeconds{kMultiMatchShowTime};
  // The texts are tested again because they may have gone during the wait.
  if (_multiMatchText) _multiMatchText->Object().SetActive(false);
  if (_scoreText) _scoreText->Object().SetActive(true);
}

void ScoreComponent::Unsubscribe() {
  if (ScoreController && multyMatchToken_) ScoreController->OnMultyMatch.Unsubscribe(multyMatchToken_);
  multyMatchToken_ = {};
}

void ScoreComponent::OnDestroy() {
  // The controller may already be gone with its mode; the weak guard keeps a late raise harmless.
  multyMatchToken_ = {};
  ScoreController = nullptr;
}

}  // namespace Velonti::Mosaro::UI
