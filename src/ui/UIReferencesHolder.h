#pragma once
// The templates of the game's dialogs and screens that are made on demand: one configuration
// asset for the whole run, loaded from the resource "UIReferencesHolder".
//
//   const platform::ObjectTemplate* dialog = UIReferencesHolder::Instance().QuestionDialog.Get();
#include "board/AssetReference.h"
#include "core/AssetSingleton.h"

namespace platform {
class Resources;
}

namespace Velonti::Mosaro::UI {

class UIReferencesHolder : public AssetSingleton<UIReferencesHolder> {
 public:
  static constexpr const char* kTypeName = "UIReferencesHolder";

  TemplateReference QuestionDialog;
  TemplateReference NotificationDialog;
  TemplateReference DashGameOverView;
  TemplateReference OriginGameOverView;
  TemplateReference DailyGameOverView;
  TemplateReference RelaxationGameOverView;
  TemplateReference PauseDialogView;
  TemplateReference SettingsDialogView;
  // What the settings dialog of the main menu adds below the game's settings.
  TemplateReference SettingsMenuExtras;
  // The local games service's screens.
  TemplateReference AchievementsView;
  TemplateReference LeaderboardsView;
  TemplateReference TimeInBottleDialogView;
  TemplateReference DailyGameStartView;
  TemplateReference RewardForAdDialog;

  void Read(const nlohmann::json& data) override;
};

// Lets the content name the interface's configuration asset types.
void RegisterUIAssetTypes(platform::Resources& content);

}  // namespace Velonti::Mosaro::UI
