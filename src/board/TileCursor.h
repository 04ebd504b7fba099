#pragma once
// Play by keyboard alone: a cursor over the tiles the player can see. I, J, K and L move it up,
// left, down and right on the screen to the nearest tile shown that way (hidden tiles are
// skipped); Enter or Space presses the tile under it, exactly as a click does (selection,
// refusal and match). The cursor shows as the hover light of a pointer; the arrow keys and A/D
// still turn the stack, and the cursor stays on its tile while it turns.
#include <glm/vec2.hpp>

#include <vector>

#include "board/Tile.h"
#include "board/TilesGroupController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class TileCursor : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TileCursor";
  // Within this angle (its cosine) of the direction a tile counts as lying that way.
  static constexpr float kDirectionCosine = 0.5f;

  // The board controller on the same object (found at the first frame).
  platform::Handle<TilesGroupController> Controller;

  void OnStart() override;
  void OnUpdate() override;

  // The tile under the cursor, while it is still on the board and shown.
  Tile* Current() const;
  // One step on the screen (x to the right, y up). Without a tile under it the cursor first
  // goes to the tile shown nearest the middle of the screen. False when there is nothing to go to.
  bool Move(const glm::vec2& direction);
  // Presses the tile under the cursor as a click would.
  void Press();

 private:
  // The board's tiles in play that the player can see, with their screen points.
  std::vector<std::pair<Tile*, glm::vec2>> ShownTiles() const;
  void Place(Tile* tile);

  platform::Handle<Tile> current_;
};

}  // namespace Velonti::Mosaro
