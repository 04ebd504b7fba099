/*
 * Runs the win celebration as one routine started in OnStart, whose waits add up to seven seconds
 * before the label destroys itself. A missing text or fireworks template skips that part without
 * changing the timing.
 */
#include "ui/CongratulationsLabel.h"

#include "platform/base/Log.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

void CongratulationsLabel::OnCreate() { _titleText = Object().GetComponent<platform::TextWidget>(); }

void CongratulationsLabel::OnStart() {
  if (_titleText) _titleText->SetText(HudLocalized("YouWinExclamation"));
  StartRoutine(Celebrate());
}

platform::Routine CongratulationsLabel::Celebrate() {
  co_await platform::WaitSeconds{kFireworksDelay};
  if (const platform::ObjectTemplate* fireworks = ParticlesTemplate.Get()) {
    // Made in the scene graph and not under the label, so the effect does not go when the label is
    // destroyed.
    platform::SceneObject& effect = fireworks->Instantiate(Object().Graph());
    effect.SetPosition({0.0f, 0.0f, 0.0f});
    effect.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    platform::log::Warning("Congratulations label '{}' has no fireworks template", Object().Name());
  }
  co_await platform::WaitSeconds{kTextTime};
  if (_titleText) _titleText->SetEnabled(false);
  co_await platform::WaitSeconds{kLingerTime};
  Object().Graph().Destroy(Object());
}

}  // namespace Velonti::Mosaro::UI
