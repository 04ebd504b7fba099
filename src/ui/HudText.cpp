/*
 * Looks up display strings through the localization manager and fills in their parameters.
 */
#include "ui/HudText.h"

#include "platform/base/Log.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro::UI {

// Without a manager the result is empty too, so callers need no check of their own.
std::string HudLocalized(std::string_view key) {
  const Localization::LocalizationManager* manager = Localization::LocalizationManager::Instance();
  return manager ? manager->GetLocalizationValue(key) : std::string();
}

// A formatting problem is only logged under the key; the caller still gets whatever text the
// formatter produced.
std::string HudLocalizedFormat(std::string_view key, const std::vector<std::string>& parameters) {
  const Localization::CompositeFormatResult result = Localization::FormatComposite(HudLocalized(key), parameters);
  if (!result.problem.empty()) platform::log::Warning("Text '{}': {}", key, result.problem);
  return result.text;
}

}  // namespace Velonti::Mosaro::UI
