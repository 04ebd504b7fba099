/*
 * Moves a cursor over the visible tiles from key presses and drives the tile under it with the
 * pointer events a mouse would send. OnUpdate first drops a tile that has left play, then turns
 * keys into Move and Press. Move asks ShownTiles for fresh screen points, picks a target and hands
 * it to Place, the one method that changes current_ and keeps the hover events paired.
 */
#include "board/TileCursor.h"

#include <glm/geometric.hpp>

#include <limits>

#include "core/GameHooks.h"
#include "platform/input/Input.h"
#include "board/TileVisibility.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

void TileCursor::OnStart() {
  if (!Controller) Controller = Object().GetComponent<TilesGroupController>();
}

// The handle alone is not enough: a tile that belongs to another board or is being destroyed
// counts as gone, even if the handle still finds it.
Tile* TileCursor::Current() const {
  Tile* tile = current_.Get();
  const TilesGroupController* controller = Controller.Get();
  const TilesGroup* board = controller ? controller->Board() : nullptr;
  if (!tile || !board || tile->Board() != board || tile->State == TileState::Destroying) return nullptr;
  return tile;
}

std::vector<std::pair<Tile*, glm::vec2>> TileCursor::ShownTiles() const {
  std::vector<std::pair<Tile*, glm::vec2>> shown;
  const TilesGroupController* controller = Controller.Get();
  const TilesGroup* board = controller ? controller->Board() : nullptr;
  const platform::Camera* camera = platform::Camera::Main();
  if (!board || !camera) return shown;
  platform::Engine& engine = Object().Graph().OwnerEngine();
  for (const TileHandle& handle : board->Tiles) {
    Tile* tile = Tile::Present(handle);
    if (!tile || tile->State == TileState::Destroying) continue;
    if (const auto at = VisibleTilePoint(*tile, *camera, engine.Physics(), engine.Widgets())) shown.emplace_back(tile, *at);
  }
  return shown;
}

void TileCursor::Place(Tile* tile) {
  Tile* old = current_.Get();
  if (old == tile) return;
  const platform::PointerEventData event{};
  // The old tile is left before the new one is entered, so two tiles are not lit by the cursor at
  // once. Placing the same tile again sends no events.
  if (old) old->OnPointerExit(event);
  current_ = tile;
  if (tile) tile->OnPointerEnter(event);
}

bool TileCursor::Move(const glm::vec2& direction) {
  const std::vector<std::pair<Tile*, glm::vec2>> shown = ShownTiles();
  if (shown.empty()) return false;
  Tile* current = Current();
  // Points into shown, which must stay unchanged while it is in use.
  const glm::vec2* from = nullptr;
  for (const auto& [tile, at] : shown) {
    if (tile == current) from = &at;
  }
  Tile* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  if (!from) {
    // A first step, or the tile went out of sight: the tile shown nearest the middle.
    const platform::Camera* camera = platform::Camera::Main();
    const glm::vec2 middle = camera ? glm::vec2(camera->PixelWidth(), camera->PixelHeight()) * 0.5f : glm::vec2(0.0f);
    for (const auto& [tile, at] : shown) {
      const float d = glm::distance(at, middle);
      if (d < bestScore) {
        bestScore = d;
        best = tile;
      }
    }
  } else {
    // Screen points grow downwards: "up" is towards smaller y.
    const glm::vec2 way = glm::normalize(glm::vec2(direction.x, -direction.y));
    for (const auto& [tile, at] : shown) {
      if (tile == current) continue;
      const glm::vec2 offset = at - *from;
      const float length = glm::length(offset);
      // Two tiles can share a screen point; skipping them avoids a division by zero.
      if (length <= 0.0f) continue;
      const float along = glm::dot(offset / length, way);
      if (along < kDirectionCosine) continue;
      // Nearest first; a tile off to the side counts as farther.
      const float score = length * (2.0f - along);
      if (score < bestScore) {
        bestScore = score;
        best = tile;
      }
    }
  }
  if (!best) return false;
  Place(best);
  return true;
}

void TileCursor::Press() {
  if (Tile* tile = Current()) tile->OnPointerDown(platform::PointerEventData{});
}

void TileCursor::OnUpdate() {
  // Comes before the pause and interaction checks, so the hover ends even while input is ignored.
  // Move and Press do not make those checks themselves.
  if (current_ && !Current()) Place(nullptr);
  const GameHooks& hooks = GameHooks::Of(Object().Graph());
  if (hooks.GamePaused && hooks.GamePaused()) return;
  const TilesGroupController* controller = Controller.Get();
  if (!controller || !controller->IsInteractionEnabled) return;
  using platform::Key;
  platform::Engine& engine = Object().Graph().OwnerEngine();
  const platform::InputService& input = engine.Input();
  if (input.GetKeyDown(Key::I)) Move({0.0f, 1.0f});
  if (input.GetKeyDown(Key::K)) Move({0.0f, -1.0f});
  if (input.GetKeyDown(Key::J)) Move({-1.0f, 0.0f});
  if (input.GetKeyDown(Key::L)) Move({1.0f, 0.0f});
  // Enter and Space belong to the interface while one of its controls has the keyboard's focus
  // (not after a click on a button).
  if ((input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) && !engine.Widgets().ShownFocus()) {
    // Runs after the moves, so a step and a press in the same frame press the new tile.
    Press();
  }
}

}  // namespace Velonti::Mosaro
