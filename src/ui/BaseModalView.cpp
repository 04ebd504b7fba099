#include "ui/BaseModalView.h"

#include <utility>

#include "board/BaseInputManager.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

void BaseModalView::OnCreate() {
  BaseView::OnCreate();
  // A dialog keeps the keyboard while it is up: Tab walks its own controls only.
  if (!Object().GetComponent<platform::FocusScope>()) Object().AddComponent<platform::FocusScope>();
  Transform = &platform::RectTransform::Of(Object());
  Animator = Object().GetComponent<platform::AnimationController>();
}

void BaseModalView::OnStart() {
  BaseView::OnStart();
  if (InFront) CreateOverlap();
}

void BaseModalView::OnDestroy() {
  // Destroyed without a Dismiss (its scene went): the back key must not reach it any more.
  ReleaseBackKey();
  BaseView::OnDestroy();
  // The layer is the dialog's parent, so destroying the dialog alone would leave it behind.
  if (platform::SceneObject* overlap = _overlapObject.Get()) overlap->Graph().Destroy(*overlap);
  _overlapObject.Reset();
}

void BaseModalView::Dismiss(float delay) {
  ReleaseBackKey();
  if (IsBeingDestroyed() || Object().IsBeingDestroyed()) return;
  if (platform::SceneObject* overlap = _overlapObject.Get()) overlap->SetActive(false);
  BaseView::Dismiss(delay);
}

// Releasing first keeps a dialog to one subscription at most.
void BaseModalView::TakeBackKey(std::function<void()> action) {
  ReleaseBackKey();
  if (BaseInputManager* input = BaseInputManager::Current.Get()) {
    _backKeyManager = input;
    _backKeyToken = input->OnEscCliced.Subscribe(std::move(action));
  }
}

void BaseModalView::ReleaseBackKey() {
  // The token belongs to the manager that issued it, which is why that manager is remembered
  // instead of asking for the current one.
  if (BaseInputManager* input = _backKeyManager.Get()) input->OnEscCliced.Unsubscribe(_backKeyToken);
  _backKeyManager.Reset();
  _backKeyToken = {};
}

// Turns parent > dialog into parent > overlap > dialog. The layer must be created before the
// dialog moves, while dialog.Parent() is still the original parent.
void BaseModalView::CreateOverlap() {
  platform::SceneObject& dialog = Object();
  // Added after the parent's other children, so it is drawn above them.
  platform::SceneObject& overlap = dialog.Graph().CreateObject("overlap", dialog.Parent());
  auto& image = overlap.AddComponent<platform::Image>();
  image.color = platform::Color(0.0f, 0.0f, 0.0f, 0.5f);
  image.raycastTarget = true;
  auto& rect = platform::RectTransform::Of(overlap);
  rect.Stretch();
  // The dialog goes above the layer; the layer catches every touch outside it.
  dialog.SetParent(&overlap, false);
  _overlapObject = &overlap;
}

void BaseModalView::SelectFirstSelectable() {
  for (platform::Selectable* selectable : Object().GetComponentsInChildren<platform::Selectable>()) {
    if (selectable->IsInteractable()) {
      selectable->Select();
      return;
    }
  }
}

void BaseModalView::SetPosition(const glm::vec2& position) { Transform->anchoredPosition = position; }

void BaseModalView::SetSize(const glm::vec2& size) {
  Transform->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, size.x);
  Transform->SetSizeWithCurrentAnchors(platform::Axis::Vertical, size.y);
}

void BaseModalView::SetAnimatorEnabled(bool enabled) {
  if (platform::AnimationController* animator = Animator.Get()) animator->SetEnabled(enabled);
}

// Only a missing template gives null; without a canvas the object is still made, with a warning.
platform::SceneObject* BaseModalView::InstantiateUnderRootCanvas(const TemplateReference& reference, std::string_view what) {
  const platform::ObjectTemplate* objectTemplate = reference.Get();
  if (!objectTemplate) {
    platform::log::Error("UIReferencesHolder has no usable template for {} ('{}'); the dialog is not shown", what,
                         reference.Path());
    return nullptr;
  }
  platform::Canvas* canvas = UIManager::Instance().GetRootCanvas();
  if (!canvas) platform::log::Warning("The scene has no canvas: {} is shown at the root of the scene", what);
  // Made in place under the canvas: the template's own rectangle holds.
  return &objectTemplate->Instantiate(canvas ? &canvas->Object() : nullptr);
}

}  // namespace Velonti::Mosaro::UI
