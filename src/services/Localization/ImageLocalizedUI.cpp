#include "services/Localization/ImageLocalizedUI.h"

namespace Localization {

void ImageLocalizedUI::OnCreate() {
  Image::OnCreate();
  basePicture_ = sprite;
}

void ImageLocalizedUI::OnStart() {
  started_ = true;
  Listen();
}

void ImageLocalizedUI::OnEnable() {
  // Before the first frame OnStart does this.
  if (started_) Listen();
}

// The manager is fetched anew each time: it is forgotten while the image is disabled.
void ImageLocalizedUI::OnDisable() { listener_.Forget(); }

void ImageLocalizedUI::Listen() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) return;
  listener_.Listen(*manager, [this](const Language&) {
    if (LocalizationManager* current = listener_.Manager()) Refresh(*current);
  });
  Refresh(*manager);
}

void ImageLocalizedUI::Refresh(const LocalizationManager& manager) {
  const Language& language = manager.CurrentLanguage();
  if (listener_.IsShown(language)) return;
  if (const Sprite picture = manager.GetLocalizationSprite(LocalizationKey)) {
    platform::Sprite shown;
    shown.texture = picture;
    shown.rectSize = {static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    sprite = std::move(shown);
  } else {
    sprite = basePicture_;
  }
  listener_.MarkShown(language);
}

}  // namespace Localization
