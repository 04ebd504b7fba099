// Screen and dialog layouts (content/UI): a layout file's tree built as the game builds it, with
// the platform's, the localization's and the screens' component types, laid out over a few
// frames and taken down again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "ui/ViewComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Engine& engine = [] () -> platform::Engine& {
    platform::Engine& made = fuzzsupport::QuietEngine();
    platform::RegisterWidgetLayoutBuilder(made.Content());
    Localization::RegisterLocalizedComponents();
    Velonti::Mosaro::UI::RegisterViewComponents();
    return made;
  }();
  const nlohmann::json layout = nlohmann::json::parse(fuzzsupport::Text(data, size), nullptr, false);
  if (!layout.is_object()) return 0;
  const auto root = layout.find("root");
  const nlohmann::json& node = root != layout.end() ? *root : layout;
  platform::SceneObject& object = engine.World().CreateObject("FuzzLayout");
  platform::WidgetLayoutContext context("Fuzz");
  platform::BuildWidgetNode(object, node, context);
  fuzzsupport::Settle(engine, 2);
  engine.World().Destroy(object);
  fuzzsupport::Settle(engine);
  return 0;
}
