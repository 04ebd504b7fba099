/*
 * Watches the shape of the canvas and, when it crosses the MaxAspect limit, moves the listed
 * children to their narrow places or back and swaps their layout groups. OnUpdate only detects the
 * change; Apply does the work and keeps the wide places in wide_, index for index with Places. The
 * registered reader fills Switches and Places from the layout entry, dropping malformed items one
 * by one with a logged error.
 */
#include "ui/NarrowScreenPlacement.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"

namespace Velonti::Mosaro::UI {

void NarrowScreenPlacement::OnUpdate() {
  const platform::Canvas* canvas = platform::RectTransform::Of(Object()).GetCanvas();
  if (!canvas) return;
  // A canvas of 1080 by 1920 gives 0.56, below the default 1.1, so it is narrow; 1920 by 1080
  // gives 1.78 and is wide. A height of zero counts as wide, which also avoids the division. Since
  // narrow_ starts false, a canvas that opens wide changes nothing.
  const glm::vec2 size = platform::RectTransform::Of(canvas->Object()).LocalRect().Size();
  const bool narrow = size.y > 0.0f && size.x / size.y < MaxAspect;
  if (narrow != narrow_) Apply(narrow);
}

namespace {

// The object's layout group of a kind: the first one, or with `second` the one after it.
platform::LayoutGroup* GroupOfKind(platform::SceneObject& object, std::string_view kind, bool second = false) {
  // The first match is passed over once when the second is asked for. An unknown kind, or a second
  // group that does not exist, gives null.
  bool skip = second;
  for (platform::LayoutGroup* group : object.GetComponents<platform::LayoutGroup>()) {
    if ((kind == "HorizontalLayoutGroup" && dynamic_cast<platform::HorizontalLayoutGroup*>(group)) ||
        (kind == "VerticalLayoutGroup" && dynamic_cast<platform::VerticalLayoutGroup*>(group)) ||
        (kind == "GridLayoutGroup" && dynamic_cast<platform::GridLayoutGroup*>(group))) {
      if (!skip) return group;
      skip = false;
    }
  }
  return nullptr;
}

}  // namespace

void NarrowScreenPlacement::Apply(bool narrow) {
  narrow_ = narrow;
  for (const Switch& change : Switches) {
    platform::SceneObject* widget = Object().FindChild(change.path);
    if (!widget) continue;
    platform::LayoutGroup* wide = GroupOfKind(*widget, change.Wide);
    platform::LayoutGroup* slim = GroupOfKind(*widget, change.Narrow, change.Narrow == change.Wide);
    // Both groups must be found before either is touched, otherwise the child could end up with
    // its only group switched off.
    if (!wide || !slim || wide == slim) continue;
    wide->SetEnabled(!narrow);
    slim->SetEnabled(narrow);
  }
  wide_.resize(Places.size());
  for (size_t i = 0; i < Places.size(); ++i) {
    platform::SceneObject* widget = Object().FindChild(Places[i].path);
    if (!widget) continue;
    platform::RectTransform& rect = platform::RectTransform::Of(*widget);
    if (narrow) {
      // The current place is saved before it is overwritten below, and anew at each change to
      // narrow, so moves made while the canvas was wide are kept.
      wide_[i] = Place{Places[i].path, rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
    }
    // The conditional yields a temporary copy in both cases, and the reference keeps it alive to
    // the end of this pass. Going wide, a child that was not found while narrow has no saved place
    // and is left alone.
    const std::optional<Place>& place = narrow ? std::optional<Place>(Places[i]) : wide_[i];
    if (!place) continue;
    rect.anchorMin = place->anchorMin;
    rect.anchorMax = place->anchorMax;
    rect.pivot = place->pivot;
    rect.anchoredPosition = place->position;
    // A narrow place without a size leaves the size as it is; a saved wide place carries one, so
    // widening puts it back.
    if (place->size) rect.sizeDelta = *place->size;
  }
}

void RegisterNarrowScreenPlacement() {
  platform::WidgetComponentRegistry::Register(
      NarrowScreenPlacement::kTypeName, [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext& context) {
        auto& placement = object.AddComponent<NarrowScreenPlacement>();
        if (auto it = entry.find("MaxAspect"); it != entry.end() && it->is_number()) placement.MaxAspect = it->get<float>();
        if (const auto switches = entry.find("Switches"); switches != entry.end()) {
          if (!switches->is_object()) {
            platform::log::Error("Layout '{}': 'Switches' of NarrowScreenPlacement should map child paths to two layout kinds; skipped", context.LayoutName());
          } else {
            for (const auto& [path, kinds] : switches->items()) {
              if (!kinds.is_array() || kinds.size() != 2 || !kinds[0].is_string() || !kinds[1].is_string()) {
                platform::log::Error("Layout '{}': the layout switch of '{}' should name two layout kinds; skipped", context.LayoutName(), path);
                continue;
              }
              placement.Switches.push_back({path, kinds[0].get<std::string>(), kinds[1].get<std::string>()});
            }
          }
        }
        const auto places = entry.find("Places");
        // Places is optional, and this return ends the reader, so Switches has to be read before
        // it.
        if (places == entry.end()) return;
        if (!places->is_object()) {
          platform::log::Error("Layout '{}': 'Places' of NarrowScreenPlacement should map child paths to places; skipped", context.LayoutName());
          return;
        }
        for (const auto& [path, value] : places->items()) {
          NarrowScreenPlacement::Place place;
          place.path = path;
          if (!value.is_object()) {
            platform::log::Error("Layout '{}': the narrow place of '{}' should be an object; skipped", context.LayoutName(), path);
            continue;
          }
          bool ok = true;
          // (A structured binding named in a lambda is beyond some compilers: a reference of its own.)
          const nlohmann::json& fields = value;
          // An absent key keeps the default of Place (centre anchors and pivot, zero position).
          // ReadVec2 stands before ok so that it still runs after an earlier failure, and one
          // failure is enough to drop the whole place.
          const auto vec = [&](const char* key, glm::vec2& out) {
            if (auto it = fields.find(key); it != fields.end()) ok = platform::ReadVec2(*it, out) && ok;
          };
          vec("anchorMin", place.anchorMin);
          vec("anchorMax", place.anchorMax);
          vec("pivot", place.pivot);
          vec("position", place.position);
          if (fields.contains("size")) {
            glm::vec2 size(0.0f);
            vec("size", size);
            place.size = size;
          }
          if (!ok) {
            platform::log::Error("Layout '{}': the narrow place of '{}' is malformed; skipped", context.LayoutName(), path);
            continue;
          }
          placement.Places.push_back(std::move(place));
        }
      });
}

}  // namespace Velonti::Mosaro::UI
