// The layout types of the main menu.
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/DailyPanelComponents.h"
#include "ui/EventSensitiveScrollRect.h"
#include "ui/ModeSelector.h"
#include "ui/ScrollableMainMenu.h"
#include "ui/SelectionItem.h"

namespace Velonti::Mosaro::UI {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// A mode kind by its name ("Dash", "Origin", "Relaxation", "DailyChallenge", "Tutorial") or number.
bool MainMenuReadModeType(const json& value, GameModeType& out) {
  // Counts on the mode values running without gaps from 0 to Tutorial. A mode added after Tutorial
  // would be found neither by name nor by number.
  for (int i = 0; i <= static_cast<int>(GameModeType::Tutorial); ++i) {
    const auto type = static_cast<GameModeType>(i);
    // The JSON type is tested before get, which throws on a mismatch. A number must be stored as
    // an integer, so 1.0 is refused, and so is the string "1".
    if ((value.is_string() && value.get<std::string>() == ToString(type)) || (value.is_number_integer() && value.get<int>() == i)) {
      out = type;
      return true;
    }
  }
  // The output is left untouched, so the caller keeps the value it had.
  return false;
}

}  // namespace

// Each reader adds its component first and then fills in the settings, so an entry without them
// still gives a component.
void RegisterMainMenuComponents() {
  using platform::WidgetComponentRegistry;
  WidgetComponentRegistry::Register(ScrollableMainMenu::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext&) {
    auto& menu = object.AddComponent<ScrollableMainMenu>();
    // The four mode references are read from keys named like the menu's own fields.
    ReadReference(entry, "TutorialGameModeInfo", menu.TutorialGameModeInfo);
    ReadReference(entry, "OriginModeInfo", menu.OriginModeInfo);
    ReadReference(entry, "DashGameModeInfo", menu.DashGameModeInfo);
    ReadReference(entry, "RelaxationGameModeInfo", menu.RelaxationGameModeInfo);
  });
  WidgetComponentRegistry::Register(ModeSelector::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& selector = object.AddComponent<ModeSelector>();
    const auto it = entry.find("ModeType");
    // A missing key is accepted silently; a present but unreadable one is logged, and the selector
    // keeps its initial mode. The end test has to come first because the iterator is dereferenced
    // after it.
    if (it != entry.end() && !MainMenuReadModeType(*it, selector.ModeType)) {
      platform::log::Error("Layout '{}': 'ModeType' of ModeSelector should name a mode, not {}; Dash is used", context.LayoutName(),
                           it->dump());
    }
  });
  // This type and the next live in the global namespace, hence the leading colons.
  WidgetComponentRegistry::Register(::SelectionItem::kTypeName, [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<::SelectionItem>();
  });
  WidgetComponentRegistry::Register(::EventSensitiveScrollRect::kTypeName, [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<::EventSensitiveScrollRect>();
  });
  RegisterDailyPanelComponents();
}

}  // namespace Velonti::Mosaro::UI
