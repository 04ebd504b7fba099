/*
 * Ties type names in JSON layouts to the code that adds the matching component to a scene object.
 * Types that take no settings go through one template, while CongratulationsLabel has a reader of
 * its own for an optional template path. Three further types are registered by functions from
 * their own headers.
 */
#include "ui/HudComponentTypes.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/BoardFrameArea.h"
#include "ui/CongratulationsLabel.h"
#include "ui/DailyMeterComponent.h"
#include "ui/LevelPassedProgress.h"
#include "ui/NarrowScreenPlacement.h"
#include "ui/PanelFit.h"
#include "ui/ProgressComponent.h"
#include "ui/ScoreComponent.h"
#include "ui/SpeedBonusLable.h"
#include "ui/SpeedBonusMeterComponent.h"
#include "ui/StarsHolderComponent.h"
#include "ui/StarsMeterComponent.h"
#include "ui/TimeBonusLabel.h"
#include "ui/TimerComponent.h"
#include "ui/TimesUpLabel.h"

namespace Velonti::Mosaro::UI {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// T supplies both the registered name and the component, so it needs a kTypeName and must be
// addable without arguments. The layout entry is ignored.
template <typename T>
void HudRegisterPlain() {
  platform::WidgetComponentRegistry::Register(T::kTypeName, [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<T>();
  });
}

}  // namespace

void RegisterHudComponents() {
  HudRegisterPlain<ScoreComponent>();
  HudRegisterPlain<TimerComponent>();
  HudRegisterPlain<TimeBonusLabel>();
  HudRegisterPlain<StarsMeterComponent>();
  HudRegisterPlain<StarsHolderComponent>();
  HudRegisterPlain<SpeedBonusMeterComponent>();
  HudRegisterPlain<SpeedBonusLable>();
  HudRegisterPlain<TimesUpLabel>();
  HudRegisterPlain<ProgressComponent>();
  HudRegisterPlain<LevelPassedProgress>();
  HudRegisterPlain<DailyMeterComponent>();
  RegisterBoardFrameArea();
  RegisterNarrowScreenPlacement();
  RegisterPanelFit();
  platform::WidgetComponentRegistry::Register(
      CongratulationsLabel::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
        // Added before its setting is read, so an absent or malformed "ParticlesTemplate" still
        // leaves the label on the object.
        auto& label = object.AddComponent<CongratulationsLabel>();
        const auto it = entry.find("ParticlesTemplate");
        if (it == entry.end()) return;
        // Checked first because get<std::string>() throws on a value of another JSON type.
        if (!it->is_string()) {
          platform::log::Error("Layout '{}': 'ParticlesTemplate' of CongratulationsLabel should be a template path; skipped",
                               context.LayoutName());
          return;
        }
        label.ParticlesTemplate.SetPath(it->get<std::string>());
      });
}

}  // namespace Velonti::Mosaro::UI
