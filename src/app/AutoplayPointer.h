#pragma once
// The autoplay bot's hand on the pointer and the keys: clicks at the centre of a widget, a slow
// drag beside the stack, a turn of the stack, and the screen point at which a click reaches a
// tile first. Everything is scheduled on the engine's input service for the frames to come, so
// it goes through the real pointer path as a player's input does.
//
//   AutoplayPointer pointer(engine);
//   if (auto at = pointer.VisiblePoint(tile)) pointer.ClickAt(*at);
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "board/Tile.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

class AutoplayPointer {
 public:
  // Frames a quarter turn of the stack needs to settle (each frame covers 0.3 of what is left).
  static constexpr uint64_t kTurnFrames = 25;

  explicit AutoplayPointer(platform::Engine& engine) : engine_(engine) {}

  // A click next frame at the centre of a widget.
  void ClickWidget(platform::SceneObject& widget);
  // A click next frame at a screen point.
  void ClickAt(glm::vec2 at);
  // A key pressed next frame.
  void PressKey(platform::Key key);
  // A slow drag beside the stack, beginning next frame where the pointer meets neither the
  // interface nor a tile. Returns the first frame after the drag. Throws AutoplayError when no
  // such place is on the screen.
  uint64_t Drag();
  // A screen point at which the pointer meets the tile first, or none when every point tried
  // meets another tile (the tile faces away).
  std::optional<glm::vec2> VisiblePoint(Tile& tile) const;

 private:
  uint64_t Frame() const { return engine_.Time().FrameCount(); }

  platform::Engine& engine_;
};

}  // namespace Velonti::Mosaro::App
