/*
 * Keeps two lists of handles to the existing views, modal ones apart from the rest, and looks up
 * the canvas, reference resolution and audio source in the loaded scenes on each call.
 * RegisterView, UnregisterView and IsViewRegistered choose the list by the same cast, so a view is
 * looked for where it was put. Handles whose view has gone stay until the next registration, so
 * code that walks the lists must check each one.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "ui/BaseModalView.h"
#include "ui/BaseView.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

UIManager& UIManager::Instance() {
  static UIManager instance;  // lives as long as the application
  return instance;
}

UIReferencesHolder& UIManager::ReferencesHolder() {
  if (!referencesHolder_) referencesHolder_ = &UIReferencesHolder::Instance();
  return *referencesHolder_;
}

void UIManager::ForgetDeadViews() {
  std::erase_if(views_, [](const auto& view) { return !view; });
  std::erase_if(modalViews_, [](const auto& view) { return !view; });
}

void UIManager::RegisterView(BaseView& view) {
  ForgetDeadViews();
  // The cast sees the object's type at the time of the call: made from BaseView's own constructor
  // or destructor it would fail for a modal view and pick the other list.
  if (auto* modal = dynamic_cast<BaseModalView*>(&view)) {
    modalViews_.emplace_back(modal);
  } else {
    views_.emplace_back(&view);
  }
}

namespace {

template <typename T>
bool UiManagerRemoveFirst(std::vector<platform::Handle<T>>& list, const T& view) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == &view; });
  if (it == list.end()) return false;
  // Removes one entry and keeps the order of the rest; a view registered twice is still registered
  // after one call.
  list.erase(it);
  return true;
}

}  // namespace

bool UIManager::UnregisterView(BaseView& view) {
  if (auto* modal = dynamic_cast<BaseModalView*>(&view)) return UiManagerRemoveFirst(modalViews_, *modal);
  return UiManagerRemoveFirst(views_, view);
}

bool UIManager::IsViewRegistered(const BaseView& view) const {
  if (auto* modal = dynamic_cast<const BaseModalView*>(&view)) {
    return std::any_of(modalViews_.begin(), modalViews_.end(), [&](const auto& entry) { return entry.Get() == modal; });
  }
  return std::any_of(views_.begin(), views_.end(), [&](const auto& entry) { return entry.Get() == &view; });
}

void UIManager::CloseAllModalViews() {
  // Outside a frame a dismissed view goes at once and leaves the list while this walks it.
  const std::vector<platform::Handle<BaseModalView>> open = modalViews_;
  for (const auto& view : open) {
    // Checked just before use, because closing one view can destroy another further along the
    // copied list.
    if (BaseModalView* modal = view.Get()) modal->CloseFromManager();
  }
}

platform::Canvas* UIManager::GetRootCanvas() const {
  if (!platform::Engine::HasCurrent()) return nullptr;
  for (platform::Canvas* canvas : platform::Engine::Current().World().FindObjectsOfType<platform::Canvas>()) {
    if (canvas->IsRootCanvas()) return canvas;
  }
  return nullptr;
}

glm::vec2 UIManager::GetReferencedResolution() const {
  if (platform::Engine::HasCurrent()) {
    if (auto* scaler = platform::Engine::Current().World().FindObjectOfType<platform::CanvasScaler>()) {
      return scaler->referenceResolution;
    }
  }
  platform::log::Warning("UIManager: the scene has no canvas scaler; taking the reference resolution 1920 x 1080");
  return {1920.0f, 1080.0f};
}

platform::AudioSource* UIManager::AudioSource() const {
  platform::Canvas* canvas = GetRootCanvas();
  return canvas ? canvas->Object().GetComponent<platform::AudioSource>() : nullptr;
}

}  // namespace Velonti::Mosaro::UI
