/*
 * Registers factories that build three localized display components from layout entries. A factory
 * adds the component to the object, applies the ordinary text or image properties where the
 * component has them, then reads the parameters and the key. The two readers share one error
 * report and leave their target untouched when the property is absent or of the wrong type.
 */
#include "services/Localization/LocalizedComponentTypes.h"

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/ComponentTextLocalizedUI.h"
#include "services/Localization/ImageLocalizedUI.h"
#include "services/Localization/TextLocalizedUI.h"

namespace Localization {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// The entry must contain the property, because indexing a const json object with a missing key is
// undefined. Both readers call this only after find has succeeded.
void LocalizedLayoutError(const SceneObject& object, const json& entry, const WidgetLayoutContext& context,
                          std::string_view property, std::string_view expected) {
  platform::log::Error("Layout '{}', node '{}', {} '{}': should be {}, not {}; it is ignored", context.LayoutName(),
                       context.NodePath(object), entry.value("type", ""), property, expected, entry[std::string(property)].dump());
}

void ReadLocalizedKey(const SceneObject& object, const json& entry, const WidgetLayoutContext& context, std::string& key) {
  const auto it = entry.find("key");
  if (it == entry.end()) return;
  if (!it->is_string()) {
    LocalizedLayoutError(object, entry, context, "key", "a text");
    return;
  }
  key = it->get<std::string>();
}

void ReadLocalizedParameters(const SceneObject& object, const json& entry, const WidgetLayoutContext& context,
                             std::vector<std::string>& parameters) {
  const auto it = entry.find("parameters");
  if (it == entry.end()) return;
  // Collected apart from the target so that one bad item rejects the whole list: ["5", true]
  // leaves the parameters as they were instead of storing just "5".
  std::vector<std::string> read;
  bool readable = it->is_array();
  if (readable) {
    for (const json& item : *it) {
      if (item.is_string()) {
        read.push_back(item.get<std::string>());
      } else if (item.is_number()) {
        // A number becomes its JSON text, so 3 is stored as "3" and 2.5 as "2.5".
        read.push_back(item.dump());
      } else {
        readable = false;
      }
    }
  }
  if (!readable) {
    LocalizedLayoutError(object, entry, context, "parameters", "a list of texts and numbers");
    return;
  }
  parameters = std::move(read);
}

}  // namespace

void RegisterLocalizedComponents() {
  using platform::WidgetComponentRegistry;
  WidgetComponentRegistry::Register(TextLocalizedUI::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& text = object.AddComponent<TextLocalizedUI>();
    platform::ApplyTextProperties(text, entry, context);
    // Filled before the key is written, since the key's setter formats with these parameters once
    // the widget has been created.
    ReadLocalizedParameters(object, entry, context, text.FormatParameters);
    std::string key;
    ReadLocalizedKey(object, entry, context, key);
    text.LocalizationKey(std::move(key));
  });
  WidgetComponentRegistry::Register(ComponentTextLocalizedUI::kTypeName,
                                    [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
                                      auto& companion = object.AddComponent<ComponentTextLocalizedUI>();
                                      ReadLocalizedParameters(object, entry, context, companion.FormatParameters);
                                      // Stays empty when the entry has no usable key; the setter
                                      // is called with the empty string in that case.
                                      std::string key;
                                      ReadLocalizedKey(object, entry, context, key);
                                      companion.LocalizationKey(std::move(key));
                                    });
  WidgetComponentRegistry::Register(ImageLocalizedUI::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& image = object.AddComponent<ImageLocalizedUI>();
    platform::ApplyImageProperties(image, entry, context);
    // The key is a plain field here, so it is read in place and an absent key keeps the value the
    // component started with.
    ReadLocalizedKey(object, entry, context, image.LocalizationKey);
  });
}

}  // namespace Localization
