/*
 * Fills one collection card from an OriginsCollection, and provides the localized-text helper that
 * the packs page also calls. Setup does the work: it looks up missing widget handles, stores the
 * collection, writes picture, name and progress, and hooks up the click last. The star totals come
 * from the progress store through PackStarsEarned while Setup runs, so a card shows the state of
 * that moment.
 */
#include "ui/OriginsCollectionButton.h"

#include "modes/OriginsCollection.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Localization/TextLocalizedUI.h"
#include "ui/OriginsPackButton.h"

namespace Velonti::Mosaro::UI {

void ShowLocalizedText(platform::TextWidget* text, const std::string& key, std::vector<std::string> parameters) {
  if (!text) return;
  if (auto* localized = dynamic_cast<Localization::TextLocalizedUI*>(text)) {
    // The parameters go in before the key, so they are already in place when the widget is given
    // the key they belong to.
    localized->FormatParameters = std::move(parameters);
    localized->LocalizationKey(key);
    return;
  }
  Localization::LocalizationManager* manager = Localization::LocalizationManager::Instance();
  const std::string format = manager ? manager->GetLocalizationValue(key) : std::string();
  // Without a manager or a translation the key itself is formatted, so the widget shows the key
  // rather than staying blank.
  const Localization::CompositeFormatResult result = Localization::FormatComposite(format.empty() ? key : format, parameters);
  if (!result.problem.empty()) platform::log::Warning("The text of '{}' could not be formatted: {}", key, result.problem);
  text->SetText(result.text);
}

void OriginsCollectionButton::OnCreate() { findDefaults(); }

void OriginsCollectionButton::findDefaults() {
  if (!button) button = Object().GetComponent<platform::Button>();
  if (!buttonText) buttonText = Object().GetComponentInChildren<platform::TextWidget>(true);
}

void OriginsCollectionButton::Setup(OriginsCollection& collection, std::function<void(OriginsCollection*)> onClick) {
  findDefaults();
  Collection = &collection;
  if (platform::Image* image = collectionImage.Get()) {
    if (auto texture = collection.CollectionImage.Get()) {
      image->sprite = platform::Sprite{};
      image->sprite.texture = std::move(texture);
      // The template's colour stands in for a missing picture; a picture shows as it is.
      image->color = platform::Color{1.0f, 1.0f, 1.0f, image->color.a};
    } else {
      // The card keeps the picture of its template.
      platform::log::Warning("The collection '{}' has no picture ('{}')", collection.AssetName(), collection.CollectionImage.Path());
    }
  }
  ShowLocalizedText(buttonText.Get(), collection.NameLocolizationKey);
  ShowLocalizedText(collectionProgressText.Get(), "PuzzlesClearedXofY",
                    {std::to_string(StarsEarned(collection)), std::to_string(StarsPossible(collection))});
  if (platform::Button* target = button.Get(); target && onClick) {
    // The handler reads Collection at click time. Each Setup adds another handler, so it belongs
    // once per card, right after the card is instantiated.
    target->onClick.Subscribe([this, onClick = std::move(onClick)] { onClick(Collection.Get()); });
  }
}

int OriginsCollectionButton::StarsEarned(const OriginsCollection& collection) {
  int stars = 0;
  for (const auto& pack : collection.OriginsSet) {
    // A pack that does not resolve adds nothing: 3 stars, 1 star and a missing pack give 4.
    if (const OriginsGameModeInfo* info = pack.Get()) stars += PackStarsEarned(*info);
  }
  return stars;
}

int OriginsCollectionButton::StarsPossible(const OriginsCollection& collection) {
  return static_cast<int>(OriginsGameModeInfo::kStarsCount * collection.OriginsSet.size());
}

}  // namespace Velonti::Mosaro::UI
