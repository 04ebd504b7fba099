// Configuration assets (content JSON with a "type" field: mode configurations, style sets, clip
// sets, animation clips, quality tables, string tables, the layout holders...): read as the
// content service reads them, of every type the game registers, and enabled.
#include "FuzzSupport.h"
#include "board/AssetReference.h"
#include "modes/ModeAssetTypes.h"
#include "platform/anim/AnimatorAsset.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Consent/ConsentLinks.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "ui/UIReferencesHolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro;
  static platform::Engine& engine = [] () -> platform::Engine& {
    platform::Engine& made = fuzzsupport::QuietEngine();
    platform::RegisterAnimationAssetTypes(made.Content());
    RegisterBoardAssetTypes(made.Content());
    RegisterModeAssetTypes(made.Content());
    Localization::RegisterLocalizationAssetTypes(made.Content());
    RegisterQualityAssetTypes(made.Content());
    UI::RegisterUIAssetTypes(made.Content());
    SocialServices::RegisterSocialServicesAssetTypes(made.Content());
    RegisterConsentAssetTypes(made.Content());
    return made;
  }();
  if (auto asset = engine.Content().ReadAsset("Fuzz/Asset", fuzzsupport::Text(data, size))) asset->OnEnable();
  fuzzsupport::Settle(engine);
  return 0;
}
