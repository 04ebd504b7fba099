#pragma once
// The one view manager of the application: every view registers itself while it exists, so
// screens can find each other and the modal dialogs can be closed together.
//
//   if (auto* hud = UIManager::Instance().GetViewByType<GameHud>()) hud->Refresh();
//   UIManager::Instance().CloseAllModalViews();
#include <glm/vec2.hpp>

#include <vector>

#include "platform/scene/Handle.h"

namespace platform {
class AudioSource;
class Canvas;
}  // namespace platform

namespace Velonti::Mosaro::UI {

class BaseView;
class BaseModalView;
class UIReferencesHolder;

class UIManager {
 public:
  // Made on first use, never destroyed.
  static UIManager& Instance();

  // Registered views that are not modal, and the modal ones, in order of registration.
  const std::vector<platform::Handle<BaseView>>& Views() const { return views_; }
  const std::vector<platform::Handle<BaseModalView>>& ModalViews() const { return modalViews_; }

  // The templates of the dialogs (the AssetSingleton instance; taken again when the content
  // it came from has gone, as it does between the engines of tests).
  UIReferencesHolder& ReferencesHolder();

  // A modal view goes to ModalViews, any other view to Views; no duplicate check.
  void RegisterView(BaseView& view);
  // False, changing nothing, when the view is not in its list.
  bool UnregisterView(BaseView& view);
  // Modal views are looked up in ModalViews only.
  bool IsViewRegistered(const BaseView& view) const;
  // Closes every modal view in order through its close operation (Dismiss with delay 0 unless
  // the view has one of its own, as the settings dialog does).
  void CloseAllModalViews();

  // The first registered view that is not modal and is a T; none when there is none.
  template <typename T>
  T* GetViewByType() const {
    for (const auto& view : views_) {
      if (T* found = dynamic_cast<T*>(view.Get())) return found;
    }
    return nullptr;
  }

  // The first root canvas of the loaded scenes (none when there is none).
  platform::Canvas* GetRootCanvas() const;
  // The reference resolution of the first canvas scaler of the loaded scenes (1920 x 1080,
  // logged, when there is none).
  glm::vec2 GetReferencedResolution() const;
  // The audio source on the root canvas's object: the screens play their one-shot sounds
  // through it. None when there is no canvas or it has no source.
  platform::AudioSource* AudioSource() const;

 private:
  UIManager() = default;
  // Views of a content that has gone (an engine that ended) are left behind.
  void ForgetDeadViews();

  std::vector<platform::Handle<BaseView>> views_;
  std::vector<platform::Handle<BaseModalView>> modalViews_;
  platform::Handle<UIReferencesHolder> referencesHolder_;
};

}  // namespace Velonti::Mosaro::UI
