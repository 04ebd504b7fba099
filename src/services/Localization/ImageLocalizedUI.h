#pragma once
// An image that shows the picture of its key in the current language and follows language
// changes. Its picture at creation is its base picture, shown when the key has no picture.
#include <string>

#include "platform/render/Material.h"
#include "platform/widgets/Graphic.h"
#include "services/Localization/LocalizedDisplay.h"

namespace Localization {

class ImageLocalizedUI : public platform::Image {
 public:
  static constexpr const char* kTypeName = "ImageLocalizedUI";

  std::string LocalizationKey;

  const platform::Sprite& BasePicture() const { return basePicture_; }

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();
  void Refresh(const LocalizationManager& manager);

  platform::Sprite basePicture_;
  bool started_ = false;
  LanguageListener listener_;
};

}  // namespace Localization
