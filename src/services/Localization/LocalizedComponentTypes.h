#pragma once
// The localized display components as layout component types:
//   "TextLocalizedUI"           the text properties, "key", "parameters" (texts or numbers)
//   "ComponentTextLocalizedUI"  "key", "parameters"
//   "ImageLocalizedUI"          the image properties, "key"
namespace Localization {

void RegisterLocalizedComponents();

}  // namespace Localization
