/*
 * Shows an unlocked achievement as a notice that looks after itself. Show makes it from the
 * template under the root canvas, fills in text and badge and starts Run. Run slides it in, waits,
 * slides it out and destroys the object, so the caller has nothing to close.
 */
#include "ui/AchievementToast.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/AchievementsView.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

AchievementToast* AchievementToast::Show(SocialServices::MosaroAchievements achievement) {
  const platform::ObjectTemplate* made = platform::Resources::Current().LoadTemplate(kTemplate);
  platform::Canvas* canvas = UIManager::Instance().GetRootCanvas();
  if (!made || !canvas) {
    platform::log::Warning("No achievement notice can be shown here ({})", made ? "no canvas" : "no template");
    return nullptr;
  }
  // Below the notices still on the screen.
  int shown = 0;
  // Counted before the new object is made, so the notice does not count itself.
  for (const AchievementToast* other : canvas->Object().GetComponentsInChildren<AchievementToast>(false)) shown += other ? 1 : 0;
  platform::SceneObject& object = made->Instantiate(&canvas->Object());
  auto& toast = object.AddComponent<AchievementToast>();
  const std::string name(ToString(achievement));
  const std::string title = ::Localization::Localized("Achievement." + name + ".Title");
  SetChildText(object, "Text", ::Localization::FormatComposite(::Localization::Localized("AchievementUnlocked"), {title}).text);
  AchievementsView::ShowBadge(object, achievement);
  platform::RectTransform& rect = platform::RectTransform::Of(object);
  // Every notice found moves this one down by its own height plus 12: with height 100 and two
  // others, -24 becomes -248. Set before Run starts, which slides to restY.
  toast.restY -= static_cast<float>(shown) * (rect.sizeDelta.y + 12.0f);
  rect.anchoredPosition.y = toast.hiddenY;
  toast.StartRoutine(toast.Run());
  platform::log::Info("Achievement notice: {}", name);
  return &toast;
}

platform::Routine AchievementToast::Slide(float from, float to) {
  for (float t = 0.0f; t < kSlideSeconds;) {
    co_await platform::NextFrame{};
    t += Object().Graph().GetClock().UnscaledDeltaTime();
    const float k = std::clamp(t / kSlideSeconds, 0.0f, 1.0f);
    // Fast at first, then slowing: from 180 to -24, half the time (k = 0.5) covers 0.75 of the
    // way, y = 27. The clamp on k makes a long last frame stop exactly at `to`.
    platform::RectTransform::Of(Object()).anchoredPosition.y = from + (to - from) * k * (2.0f - k);
  }
}

platform::Routine AchievementToast::Run() {
  co_await Slide(hiddenY, restY);
  co_await platform::WaitSeconds{kShownSeconds};
  co_await Slide(restY, hiddenY);
  // The pointer that Show returned must not be used once this has run.
  Object().Graph().Destroy(Object());
}

}  // namespace Velonti::Mosaro::UI
