/*
 * Fills the packs page with one numbered button per pack and works out which packs are open.
 * ShowContent first calls clear, which hides the existing buttons and removes their handlers, then
 * walks the collection in order and takes its buttons from buttonAt. Buttons are kept and reused
 * between collections; new ones are instantiated when the list runs short.
 */
#include "ui/OriginsPacksPanel.h"

#include "modes/OriginsCollection.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/OriginsCollectionButton.h"
#include "ui/OriginsPackButton.h"

namespace Velonti::Mosaro::UI {

void OriginsPacksPanel::ShowContent(OriginsCollection& collection, const PackAction& callback, const std::string& lastPassedName) {
  clear();
  ShowLocalizedText(CollectionName.Get(), collection.NameLocolizationKey);
  // Opened from the collection's card, or after a lost pack, no pack was just passed: the line
  // names the collection then instead of ending with nothing.
  if (lastPassedName.empty()) {
    platform::log::Info("Load buttons of the collection {}", collection.AssetName());
  } else {
    platform::log::Info("Load button for {}", lastPassedName);
  }
  int previousStars = 0;
  // Counts the buttons in use, apart from i: if the second of three packs is missing, buttons 0
  // and 1 are used but carry the numbers 1 and 3.
  size_t shown = 0;
  for (size_t i = 0; i < collection.OriginsSet.size(); ++i) {
    OriginsGameModeInfo* pack = collection.OriginsSet[i].Get();
    if (!pack) {
      platform::log::Warning("The collection '{}' names a missing pack '{}'", collection.AssetName(),
                             collection.OriginsSet[i].Path());
      previousStars = 0;  // the packs after a missing one stay locked
      continue;
    }
    OriginsPackButton* button = buttonAt(shown++);
    if (!button) return;
    const int stars = PackStarsEarned(*pack);
    // ShowAnimated has to be set before SetStars, which branches on it.
    button->ShowAnimated = pack->Name() == lastPassedName;
    button->Set = pack;
    // A pack after the first needs at least one star on the pack before it. With stars 2, 0, 0,
    // packs 1 and 2 are open and 3 is locked.
    button->SetLocked(i > 0 && previousStars <= 0);
    button->SetStars(stars);
    button->SetOnClickAction(callback);
    button->SetPackName(std::to_string(i + 1));
    // PackImages is matched by position with OriginsSet and may be the shorter of the two.
    if (i < collection.PackImages.size()) {
      if (auto texture = collection.PackImages[i].Get()) {
        platform::Sprite sprite;
        sprite.texture = std::move(texture);
        button->SetPackImage(sprite);
      }
    }
    previousStars = stars;
  }
}

void OriginsPacksPanel::clear() {
  for (const auto& handle : buttons) {
    OriginsPackButton* button = handle.Get();
    if (!button) continue;
    button->ClearOnClickAction();
    button->Object().SetActive(false);
    button->SetStars(0);
  }
}

OriginsPackButton* OriginsPacksPanel::buttonAt(size_t index) {
  if (index < buttons.size()) {
    if (OriginsPackButton* button = buttons[index].Get()) {
      button->Object().SetActive(true);
      return button;
    }
  }
  const platform::ObjectTemplate* made = SetButton.Get();
  platform::SceneObject* content = Content.Get();
  if (!made || !content) {
    platform::log::Error("The packs page has no button template ('{}') or no container", SetButton.Path());
    return nullptr;
  }
  platform::SceneObject& object = made->Instantiate(content);
  object.SetParent(content, false);
  auto* button = object.GetComponent<OriginsPackButton>();
  if (!button) {
    platform::log::Error("The pack button template '{}' has no OriginsPackButton", SetButton.Path());
    return nullptr;
  }
  // A slot whose button no longer exists is refilled in place. Appending lands at index only
  // because ShowContent asks for 0, 1, 2 and so on in order.
  if (index < buttons.size()) {
    buttons[index] = button;
  } else {
    buttons.emplace_back(button);
  }
  return button;
}

}  // namespace Velonti::Mosaro::UI
