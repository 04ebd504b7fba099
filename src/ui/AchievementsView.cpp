/*
 * Builds the achievements dialog and fills it once, when it is created. OnCreate finds the list's
 * content object and calls Fill, which asks SocialPlatformsManager for the record of each
 * achievement, has AddRow make a row for it and then writes the summary. The static helpers turn a
 * record's numbers into text, and ShowBadge also serves the unlock notice. Rows are not refreshed
 * while the dialog is open.
 */
#include "ui/AchievementsView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {
namespace {

using SocialServices::MosaroAchievements;
using SocialServices::SocialPlatformsManager;

// Fill casts 0 to 22 to MosaroAchievements, so the enum's values must run from 0 without gaps, and
// this number must change with them. It is also the total shown in the summary.
constexpr int kAchievementCount = 23;
constexpr float kLockedAlpha = 0.55f;

std::string Formatted(std::string_view key, const std::string& value) {
  return ::Localization::FormatComposite(::Localization::Localized(key), {value}).text;
}

}  // namespace

AchievementsView* AchievementsView::Create() {
  return CreateFromTemplate<AchievementsView>(UIManager::Instance().ReferencesHolder().AchievementsView, "AchievementsView");
}

// Without an "Icon" child, an image on it or a readable sprite, the holder keeps the picture its
// template gave it.
void AchievementsView::ShowBadge(const platform::SceneObject& holder, MosaroAchievements achievement) {
  platform::SceneObject* icon = holder.FindChild("Icon");
  auto* image = icon ? icon->GetComponent<platform::Image>() : nullptr;
  platform::Sprite badge;
  if (image && platform::ReadSprite(nlohmann::json("textures/ui/achievements/" + std::string(ToString(achievement))), badge)) {
    image->sprite = badge;
  }
}

std::string AchievementsView::ProgressText(int steps, int goalInSteps, double percent) {
  if (goalInSteps > 0) return fmt::format("{}/{}", std::min(steps, goalInSteps), goalInSteps);
  const double shown = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
  return fmt::format("{}%", static_cast<int>(std::floor(shown)));
}

// The day follows the device's time zone, so the same second can give different days on two
// devices.
std::string AchievementsView::DayText(int64_t seconds) {
  if (seconds <= 0) return {};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void AchievementsView::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& view = Object();
  if (auto* close = FindDialogPart<platform::Button>(view, "CloseButton", "button")) close->onClick.Subscribe([this] { Dismiss(0.0f); });
  // Rows has to be set before Fill, which does nothing without it; the dialog then opens with an
  // empty list and can still be closed.
  if (platform::SceneObject* content = view.FindChild("List/Viewport/Content")) Rows = &platform::RectTransform::Of(*content);
  if (!Rows) platform::log::Error("Dialog '{}' has no 'List/Viewport/Content' for its rows", view.Name());
  Fill();
}

void AchievementsView::OnStart() {
  BaseModalView::OnStart();
  // The action holds `this`; the base class gives the key back on Dismiss and on destruction, so
  // it cannot run on a view that is gone.
  TakeBackKey([this] { Dismiss(0.0f); });
}

// Adds rows without removing earlier ones, so a second call would list everything twice. Without
// the row template or the content object, the summary stays as the template has it.
void AchievementsView::Fill() {
  const platform::ObjectTemplate* row = platform::Resources::Current().LoadTemplate(kRowTemplate);
  if (!row || !Rows) {
    if (!row) platform::log::Error("The achievements screen has no row template '{}'", kRowTemplate);
    return;
  }
  int unlocked = 0;
  for (int value = 0; value < kAchievementCount; ++value) {
    const auto achievement = static_cast<MosaroAchievements>(value);
    unlocked += SocialPlatformsManager::Instance().LoadAchievement(achievement).completed ? 1 : 0;
    AddRow(achievement, *row);
  }
  SetChildText(Object(), "Summary",
          ::Localization::FormatComposite(::Localization::Localized("AchievementsScreen.Summary"),
                                          {std::to_string(unlocked), std::to_string(kAchievementCount)})
              .text);
}

void AchievementsView::AddRow(MosaroAchievements achievement, const platform::ObjectTemplate& rowTemplate) {
  const platform::AchievementRecord record = SocialPlatformsManager::Instance().LoadAchievement(achievement);
  platform::SceneObject& row = rowTemplate.Instantiate(&Rows->Object());
  const std::string name(ToString(achievement));
  row.SetName(name);
  ShowBadge(row, achievement);
  SetChildText(row, "Title", ::Localization::Localized("Achievement." + name + ".Title"));
  SetChildText(row, "Description", ::Localization::Localized("Achievement." + name + ".Desc"));
  SetChildText(row, "Progress/Figure", ProgressText(record.steps, record.goalInSteps, record.percentCompleted));
  if (platform::SceneObject* fill = row.FindChild("Progress/Bar/Fill")) {
    if (auto* image = fill->GetComponent<platform::Image>()) {
      // The bar takes a share from 0 to 1: 40 percent gives 0.4, and anything above 100 gives a
      // full bar.
      image->fillAmount = static_cast<float>(std::clamp(record.percentCompleted, 0.0, 100.0) / 100.0);
    }
  }
  // A completed record without an unlock time still gets the "unlocked" text, with the day left
  // empty.
  SetChildText(row, "Date", record.completed ? Formatted("AchievementsScreen.Unlocked", DayText(record.unlockedAt))
                                        : ::Localization::Localized("AchievementsScreen.Locked"));
  // Only locked rows are touched; completed ones keep the template's opacity. A row template
  // without a CanvasGroup shows locked rows undimmed.
  if (!record.completed) {
    if (auto* group = row.GetComponent<platform::CanvasGroup>()) group->alpha = kLockedAlpha;
  }
}

}  // namespace Velonti::Mosaro::UI
