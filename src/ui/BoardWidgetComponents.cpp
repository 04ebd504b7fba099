/*
 * Registers three component types with the widget layout system, each as a callback under its type
 * name, and calls RegisterTutorialLessonGuide along the way. A callback adds its component first
 * and reads the entry's optional field, where it has one, afterwards. A missing field passes
 * silently; a malformed one is logged with the layout's name, and in both cases the component
 * stays on the object with its default value.
 */
#include "ui/BoardWidgetComponents.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/RotationArrowComponent.h"
#include "ui/SelectionPreviewComponent.h"
#include "ui/TutorialComponent.h"
#include "ui/TutorialLessonGuide.h"

namespace Velonti::Mosaro::UI {

void RegisterBoardWidgetComponents() {
  using nlohmann::json;
  using platform::SceneObject;
  using platform::WidgetComponentRegistry;
  using platform::WidgetLayoutContext;
  WidgetComponentRegistry::Register("RotationArrowComponent", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& arrow = object.AddComponent<RotationArrowComponent>();
    const auto it = entry.find("Force");
    if (it == entry.end()) return;
    // The size has to be tested before the elements are read, because operator[] on a const json
    // array does not check its index. [-1, 0] passes; [1] and ["1", 0] go to the error.
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      arrow.Force = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      platform::log::Error("Layout '{}': 'Force' of RotationArrowComponent should be [x, y]; skipped", context.LayoutName());
    }
  });
  WidgetComponentRegistry::Register("SelectionPreviewComponent", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<SelectionPreviewComponent>();
  });
  RegisterTutorialLessonGuide();
  WidgetComponentRegistry::Register("TutorialComponent", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& overlay = object.AddComponent<TutorialComponent>();
    const auto it = entry.find("NoteTemplate");
    if (it == entry.end()) return;
    // Tested first because get<std::string>() throws on a value of another type.
    if (it->is_string()) {
      overlay.NoteTemplate.SetPath(it->get<std::string>());
    } else {
      platform::log::Error("Layout '{}': 'NoteTemplate' of TutorialComponent should be a template path; skipped",
                           context.LayoutName());
    }
  });
}

}  // namespace Velonti::Mosaro::UI
