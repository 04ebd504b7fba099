/*
 * Registers the statistics views with the layout loader under their type names. The views share
 * one base class, so a single reader handles the properties of them all.
 */
#include "ui/GameOverViewComponents.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/DashGameOverView.h"
#include "ui/OriginGameOverView.h"
#include "ui/StatisticGameOverView.h"

namespace Velonti::Mosaro::UI {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// Both properties are optional: an absent one is silent, and one of the wrong type is logged and
// leaves the view's default. Neither failure stops the other property from being read.
void GameOverReadView(StatisticGameOverView& view, const json& entry, WidgetLayoutContext& context) {
  const std::string type = entry.value("type", std::string());
  if (const auto it = entry.find("InFront"); it != entry.end()) {
    if (it->is_boolean()) {
      view.InFront = it->get<bool>();
    } else {
      platform::log::Error("Layout '{}': 'InFront' of {} should be true or false; skipped", context.LayoutName(), type);
    }
  }
  if (const auto it = entry.find("StatTemplate"); it != entry.end()) {
    if (it->is_string()) {
      // Only the path is stored here.
      view.StatTemplate.SetPath(it->get<std::string>());
    } else {
      platform::log::Error("Layout '{}': 'StatTemplate' of {} should be a template path; skipped",
                           context.LayoutName(), type);
    }
  }
}

// T must derive from StatisticGameOverView, as the new component is passed to the reader as one.
// The lambda captures nothing; T alone tells the registrations apart.
template <typename T>
void GameOverRegister(const char* type) {
  platform::WidgetComponentRegistry::Register(type, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    GameOverReadView(object.AddComponent<T>(), entry, context);
  });
}

}  // namespace

void RegisterGameOverViewComponents() {
  GameOverRegister<StatisticGameOverView>("StatisticGameOverView");
  GameOverRegister<DashGameOverView>("DashGameOverView");
  GameOverRegister<OriginGameOverView>("OriginGameOverView");
}

}  // namespace Velonti::Mosaro::UI
