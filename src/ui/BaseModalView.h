#pragma once
// A dialog: a view made from a template under the root canvas and, unless InFront is cleared
// before its first frame, shown above a half-transparent black layer ("overlap") that covers
// the whole canvas and catches every touch outside the dialog.
//
//   auto* dialog = BaseModalView::CreateFromTemplate<PauseDialog>(holder.PauseDialogView, "PauseDialogView");
//   dialog->InFront = false;   // no blocking layer
#include <glm/vec2.hpp>

#include <functional>
#include <string_view>

#include "board/AssetReference.h"
#include "platform/anim/AnimationController.h"
#include "platform/base/Log.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "ui/BaseView.h"

namespace Velonti::Mosaro {
class BaseInputManager;
}

namespace Velonti::Mosaro::UI {

class BaseModalView : public BaseView {
 public:
  static constexpr const char* kTypeName = "BaseModalView";

  // The view's own rectangle and the animation controller on its object (if any), taken in the
  // creation hook.
  platform::Handle<platform::RectTransform> Transform;
  platform::Handle<platform::AnimationController> Animator;
  // Show the blocking layer when the dialog starts.
  bool InFront = true;

  void OnCreate() override;
  // The blocking layer, when InFront.
  void OnStart() override;
  // Gives the back key back, unregisters, then destroys the blocking layer.
  void OnDestroy() override;
  // Gives the back key back; then as a view's, and the blocking layer is hidden at once with the
  // dialog (it goes with the dialog when that is destroyed), so a dialog dismissed with a delay
  // leaves no dark screen.
  void Dismiss(float delay = 0.0f) override;
  // Gives the keyboard focus to the first interactable control among the view's children.
  virtual void SelectFirstSelectable();
  // How the view manager closes this dialog when it closes them all: Dismiss with delay 0,
  // unless the dialog has a close operation of its own.
  virtual void CloseFromManager() { Dismiss(0.0f); }

  // The rectangle's anchored position.
  void SetPosition(const glm::vec2& position);
  // Width and height, keeping the anchors.
  void SetSize(const glm::vec2& size);
  void SetAnimatorEnabled(bool enabled);

  // The blocking layer, while the dialog has one.
  platform::SceneObject* OverlapObject() const { return _overlapObject.Get(); }

  // Makes a dialog from a template of the references holder under the root canvas and returns
  // its T component, with the creation hooks run (its child references are ready). None,
  // logged, when the template is missing or makes no T.
  template <typename T>
  static T* CreateFromTemplate(const TemplateReference& reference, std::string_view what);

 protected:
  // The back key runs `action` while the dialog is open: subscribed to the current input
  // manager's OnEscCliced (the newest subscriber answers, so the dialog on top does), nothing
  // when there is no input manager. Taking it again replaces the action. Dismiss and the
  // destruction give it back.
  void TakeBackKey(std::function<void()> action);
  void ReleaseBackKey();

 private:
  static platform::SceneObject* InstantiateUnderRootCanvas(const TemplateReference& reference, std::string_view what);
  void CreateOverlap();

  platform::ObjectHandle _overlapObject;
  platform::Handle<BaseInputManager> _backKeyManager;
  platform::EventToken _backKeyToken;
};

template <typename T>
T* BaseModalView::CreateFromTemplate(const TemplateReference& reference, std::string_view what) {
  platform::SceneObject* object = InstantiateUnderRootCanvas(reference, what);
  if (!object) return nullptr;
  T* view = object->GetComponent<T>();
  if (!view) {
    platform::log::Error("The template '{}' of {} makes no {}; the dialog is not shown", reference.Path(), what,
                         T::kTypeName);
    object->Graph().Destroy(*object);
  }
  return view;
}

}  // namespace Velonti::Mosaro::UI
