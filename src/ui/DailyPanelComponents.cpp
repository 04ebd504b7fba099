/*
 * Lets widget layouts create the components of the daily screens from JSON.
 * RegisterDailyPanelComponents stores one factory per type name, so it has to run before a layout
 * using these names is loaded. Each factory adds its component to the scene object and then reads
 * the entry: pictures and flags at once, links to other widgets through a path that is resolved
 * later. A value of the wrong kind is logged with the layout's name and skipped, and the remaining
 * properties are still read.
 */
#include "ui/DailyPanelComponents.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/DailyChallengeDialog.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/DailyGameOverView.h"
#include "ui/DailyGameStartView.h"
#include "ui/MonthChallengesMeter.h"

namespace Velonti::Mosaro::UI {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// The first two cases cannot give null: RectTransform::Of returns a reference, and the object
// itself is the target. Being chosen at compile time, they also keep GetComponent from being
// instantiated for these types. Any other T may be absent, which DailyLink reports.
template <typename T>
T* DailyComponentOn(SceneObject& object) {
  if constexpr (std::is_same_v<T, platform::RectTransform>) {
    return &platform::RectTransform::Of(object);
  } else if constexpr (std::is_same_v<T, SceneObject>) {
    return &object;
  } else {
    return object.GetComponent<T>();
  }
}

// A property naming a child whose component T the owner keeps; a child without one is logged.
template <typename Owner, typename T>
void DailyLink(Owner& owner, const json& entry, const char* key, WidgetLayoutContext& context, platform::Handle<T> Owner::*member) {
  // The path is resolved later, so the owner is held by handle; if it is gone by then, the link is
  // dropped without a log line.
  const platform::Handle<Owner> self(&owner);
  platform::ResolvePathLater(owner.Object(), entry, key, context, [self, member, key, &context](SceneObject& target, const std::string& path) {
    Owner* kept = self.Get();
    if (!kept) return;
    T* component = DailyComponentOn<T>(target);
    if (!component) {
      platform::log::Error("Layout '{}': '{}' of {} names '{}', which has not the right kind of widget; left empty", context.LayoutName(),
                           key, Owner::kTypeName, path);
      return;
    }
    // T is deduced from the member's declared type, so changing a handle's type in the owner also
    // changes which widget the layout must name. The key is a separate string and has to be kept
    // in step with the layouts by hand.
    kept->*member = component;
  });
}

// A list of picture paths, each kept with its file name.
void DailyReadPictures(const json& entry, const char* key, const char* type, std::vector<DailyNamedSprite>& out, WidgetLayoutContext& context) {
  const auto it = entry.find(key);
  // A missing key is no error and leaves the list as it is.
  if (it == entry.end()) return;
  if (!it->is_array()) {
    platform::log::Error("Layout '{}': '{}' of {} should be a list of pictures; skipped", context.LayoutName(), key, type);
    return;
  }
  for (const json& value : *it) {
    DailyNamedSprite picture;
    // The string test also guards the get<std::string>() below, which throws for other JSON types.
    // A bad entry is left out, so the list can end up shorter than the one in the layout.
    if (!value.is_string() || !platform::ReadSprite(value, picture.sprite)) {
      platform::log::Error("Layout '{}': an entry of '{}' of {} is not a picture path; skipped", context.LayoutName(), key, type);
      continue;
    }
    // Only the directories are cut off: "icons/dc-tower-icon" is kept as "dc-tower-icon", the form
    // the picture lookup uses. An extension written in the layout would stay part of the name.
    picture.name = std::filesystem::path(value.get<std::string>()).filename().string();
    out.push_back(std::move(picture));
  }
}

void DailyReadInFront(BaseModalView& view, const json& entry, WidgetLayoutContext& context) {
  const auto it = entry.find("InFront");
  // Without the key the view keeps the value it already has.
  if (it == entry.end()) return;
  if (it->is_boolean()) {
    view.InFront = it->get<bool>();
  } else {
    platform::log::Error("Layout '{}': 'InFront' should be true or false; skipped", context.LayoutName());
  }
}

}  // namespace

void RegisterDailyPanelComponents() {
  using platform::WidgetComponentRegistry;
  WidgetComponentRegistry::Register(DailyChallengeHolder::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    // The component has to exist before the links are read, since DailyLink takes a handle to it
    // and writes into its members.
    auto& holder = object.AddComponent<DailyChallengeHolder>();
    DailyLink(holder, entry, "Blocker", context, &DailyChallengeHolder::Blocker);
    DailyLink(holder, entry, "Loading", context, &DailyChallengeHolder::Loading);
    DailyLink(holder, entry, "dateInfo", context, &DailyChallengeHolder::dateInfo);
    DailyLink(holder, entry, "DateText", context, &DailyChallengeHolder::DateText);
    DailyLink(holder, entry, "nextButton", context, &DailyChallengeHolder::nextButton);
    DailyLink(holder, entry, "prevButton", context, &DailyChallengeHolder::prevButton);
    DailyLink(holder, entry, "monthMeter", context, &DailyChallengeHolder::monthMeter);
    ReadReference(entry, "coinTemplate", holder.coinTemplate);
    DailyReadPictures(entry, "Backgrounds", DailyChallengeHolder::kTypeName, holder.Backgrounds, context);
  });
  WidgetComponentRegistry::Register(DailyChallengeDialog::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& card = object.AddComponent<DailyChallengeDialog>();
    DailyLink(card, entry, "completed", context, &DailyChallengeDialog::completed);
  });
  WidgetComponentRegistry::Register(DailyDateInfo::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& date = object.AddComponent<DailyDateInfo>();
    platform::ApplySelectableProperties(date, entry, context);
  });
  WidgetComponentRegistry::Register(MonthChallengesMeter::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    // Each link is resolved separately, so a toggle of the wrong kind leaves just its own handle
    // empty.
    auto& meter = object.AddComponent<MonthChallengesMeter>();
    DailyLink(meter, entry, "fillMask", context, &MonthChallengesMeter::fillMask);
    DailyLink(meter, entry, "MeterTransform", context, &MonthChallengesMeter::MeterTransform);
    DailyLink(meter, entry, "BronzeToggle", context, &MonthChallengesMeter::BronzeToggle);
    DailyLink(meter, entry, "SilverToggle", context, &MonthChallengesMeter::SilverToggle);
    DailyLink(meter, entry, "GoldToggle", context, &MonthChallengesMeter::GoldToggle);
    DailyLink(meter, entry, "DiamondToggle", context, &MonthChallengesMeter::DiamondToggle);
    DailyLink(meter, entry, "CoinsText", context, &MonthChallengesMeter::CoinsText);
  });
  WidgetComponentRegistry::Register(DailyGameStartView::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& view = object.AddComponent<DailyGameStartView>();
    // Only the pictures come from the layout entry; the view finds its widgets by fixed child
    // paths in OnCreate, where it also sets InFront itself.
    DailyReadPictures(entry, "ChallengeIcons", DailyGameStartView::kTypeName, view.ChallengeIcons, context);
  });
  WidgetComponentRegistry::Register(DailyGameOverView::kTypeName, [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& view = object.AddComponent<DailyGameOverView>();
    // Unlike the start view, this one takes InFront from the layout.
    DailyReadInFront(view, entry, context);
    DailyReadPictures(entry, "ChallengeIcons", DailyGameOverView::kTypeName, view.ChallengeIcons, context);
  });
}

}  // namespace Velonti::Mosaro::UI
