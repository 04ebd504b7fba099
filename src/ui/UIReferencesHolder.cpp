/*
 * Fills the dialog and screen templates from the configuration asset's JSON and makes the asset
 * types known to the content by name.
 */
#include "ui/UIReferencesHolder.h"

#include "ui/StoreLinks.h"

namespace Velonti::Mosaro::UI {

// Each key is spelled exactly like the field it fills, so a new template needs a field in the
// class and a line here. The base class reads its own part first.
void UIReferencesHolder::Read(const nlohmann::json& data) {
  AssetSingleton<UIReferencesHolder>::Read(data);
  ReadReference(data, "QuestionDialog", QuestionDialog);
  ReadReference(data, "NotificationDialog", NotificationDialog);
  ReadReference(data, "DashGameOverView", DashGameOverView);
  ReadReference(data, "OriginGameOverView", OriginGameOverView);
  ReadReference(data, "DailyGameOverView", DailyGameOverView);
  ReadReference(data, "RelaxationGameOverView", RelaxationGameOverView);
  ReadReference(data, "PauseDialogView", PauseDialogView);
  ReadReference(data, "SettingsDialogView", SettingsDialogView);
  ReadReference(data, "SettingsMenuExtras", SettingsMenuExtras);
  ReadReference(data, "AchievementsView", AchievementsView);
  ReadReference(data, "LeaderboardsView", LeaderboardsView);
  ReadReference(data, "TimeInBottleDialogView", TimeInBottleDialogView);
  ReadReference(data, "DailyGameStartView", DailyGameStartView);
  ReadReference(data, "RewardForAdDialog", RewardForAdDialog);
}

// Each type is registered only if its name is not yet taken, so calling this again on the same
// content changes nothing.
void RegisterUIAssetTypes(platform::Resources& content) {
  if (!content.HasAssetType(UIReferencesHolder::kTypeName)) content.RegisterAssetType<UIReferencesHolder>();
  if (!content.HasAssetType(StoreLinks::kTypeName)) content.RegisterAssetType<StoreLinks>();
}

}  // namespace Velonti::Mosaro::UI
