/*
 * Tells the board's framing which part of the screen the interface leaves free. At each late
 * update FreeArea starts from the whole screen, moves its edges inwards past the widgets listed
 * for each side, and OnLateUpdate hands the result to BoardFraming as fractions of the screen. The
 * lists of child paths come from the layout entry, read by the function that
 * RegisterBoardFrameArea registers.
 */
#include "ui/BoardFrameArea.h"

#include <algorithm>

#include "board/BoardFraming.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"

namespace Velonti::Mosaro::UI {

// The y axis points up, so a top widget limits the area with its lower edge. On a 1000 x 2000
// screen with Margin 0.01, the margin is 20 on all four sides, and a top widget whose lower edge
// is at 1800 puts the upper limit at 1780, returned as 0.89.
platform::Rect BoardFrameArea::FreeArea(const glm::vec2& screen) const {
  platform::Rect area{{0.0f, 0.0f}, screen};
  const float margin = Margin * screen.y;
  const auto each = [&](const std::vector<std::string>& paths, auto&& take) {
    for (const std::string& path : paths) {
      platform::SceneObject* widget = Object().FindChild(path);
      // A path that matches no child takes no room.
      if (!widget) continue;
      take(platform::RectTransform::Of(*widget).ScreenRect());
    }
  };
  each(Top, [&](const platform::Rect& r) { area.max.y = std::min(area.max.y, r.min.y - margin); });
  each(Bottom, [&](const platform::Rect& r) { area.min.y = std::max(area.min.y, r.max.y + margin); });
  each(Left, [&](const platform::Rect& r) { area.min.x = std::max(area.min.x, r.max.x + margin); });
  each(Right, [&](const platform::Rect& r) { area.max.x = std::min(area.max.x, r.min.x - margin); });
  // Has to come before the divisions below, which would otherwise divide by zero.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return {{0.0f, 0.0f}, {1.0f, 1.0f}};
  area.min /= screen;
  area.max /= screen;
  // Widgets that leave no room at all (a broken layout) leave the whole screen.
  if (area.max.x - area.min.x < 0.1f || area.max.y - area.min.y < 0.1f) return {{0.0f, 0.0f}, {1.0f, 1.0f}};
  return area;
}

// Worked out anew each time, so a changed screen size or a moved widget needs no notification. A
// scene without BoardFraming is left alone.
void BoardFrameArea::OnLateUpdate() {
  platform::Engine& engine = Object().Graph().OwnerEngine();
  BoardFraming* framing = engine.World().FindObjectOfType<BoardFraming>();
  if (!framing) return;
  framing->SetFreeArea(FreeArea(glm::vec2(engine.Input().ScreenSize())));
}

void RegisterBoardFrameArea() {
  platform::WidgetComponentRegistry::Register(
      BoardFrameArea::kTypeName, [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext& context) {
        auto& area = object.AddComponent<BoardFrameArea>();
        // A missing key leaves the side's list empty, so nothing is cut off there; entries that
        // are not strings are dropped without a message.
        const auto read = [&](const char* key, std::vector<std::string>& out) {
          const auto it = entry.find(key);
          if (it == entry.end()) return;
          if (!it->is_array()) {
            platform::log::Error("Layout '{}': '{}' of BoardFrameArea should be a list of child paths; skipped", context.LayoutName(), key);
            return;
          }
          for (const auto& path : *it) {
            if (path.is_string()) out.push_back(path.get<std::string>());
          }
        };
        read("Top", area.Top);
        read("Bottom", area.Bottom);
        read("Left", area.Left);
        read("Right", area.Right);
      });
}

}  // namespace Velonti::Mosaro::UI
