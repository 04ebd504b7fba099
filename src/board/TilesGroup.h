#pragma once
// The board: the tiles of the level in play, the selection, the rotation bookkeeping and the
// events through which the game learns of selections, matches and the emptying of the board.
// The board subscribes to its tiles' events (AddTile, ReplaceTile) and lets go of them when a
// tile disappears, when the board is discarded and when the board itself goes away.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <optional>

#include <glm/vec3.hpp>

#include "board/BoardFaces.h"
#include "board/BoardState.h"
#include "board/TileAudioClips.h"
#include "board/TileStyle.h"
#include "board/TileStyleSet.h"
#include "board/Tile.h"
#include "board/TilesMatchInfo.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class PhysicsWorld;
}

namespace Velonti::Mosaro {

using TileHandle = platform::Handle<Tile>;

class TilesGroup : public platform::Tracked {
 public:
  // The physics world is the one the tiles' hit volumes are in: the free-tile rule asks it about
  // tiles off the grid (none: such tiles count as free).
  TilesGroup(TileStyleSet* styleSet, ReservedMaterialsMap reservedMaterials, platform::PhysicsWorld* physics = nullptr);
  ~TilesGroup();
  TilesGroup(const TilesGroup&) = delete;
  TilesGroup& operator=(const TilesGroup&) = delete;

  // The tiles still in play, in building order. Only the board's own operations change it.
  std::vector<TileHandle> Tiles;
  float InitialRotation = 0.0f;  // degrees about the vertical axis when first built
  float CurrentRotation = 0.0f;  // degrees the board was built or restored at
  // While set, presses and forced matches are ignored.
  bool InteractionBlocked = true;
  platform::Handle<TileStyleSet> StyleSet;
  platform::Handle<TileAudioClips> AudioClips;
  ReservedMaterialsMap ReservedMaterials;
  // The face each value of the board shows (the builder's choice; BoardFaces).
  BoardFaces Faces;

  // How a stuck board reaches the board controller of the current mode: the board's owner sets
  // it to ask that controller for a reshuffle (the controller ignores requests while one runs,
  // while interaction is off or when the mode forbids them). Until it is set, a stuck board
  // only says so in the log.
  std::function<void()> ReshuffleRequest;

  Tile* SelectedTile() const { return selectedTile_.Get(); }
  // Every assignment raises OnSelectionChanged with the new value (also the same tile, or none).
  void SetSelectedTile(Tile* tile);

  platform::Event<Tile&, bool> OnHighlightingChanged;
  platform::Event<Tile*> OnSelectionChanged;
  platform::Event<const TilesMatchInfo&> OnTilesMatched;
  platform::Event<> OnBlockedTilesMatch;
  platform::Event<> OnTilesEmptyAction;

  // The free-tile cue: while on, every blocked tile rests a little darker; refreshed whenever a
  // tile leaves the board. Off, the tiles go back to their shared materials.
  void SetShowFreeTiles(bool show);
  bool ShowFreeTiles() const { return showFreeTiles_; }
  void RefreshFreeTilesCue();

  // Subscribes to the tile's OnTilePressed, OnDisappear and OnHighlight and appends it. The
  // tile's place in the board's parent frame gives its grid cell (the first tile added sets
  // where the grid lies); a tile off that grid, or under another parent, leaves the board
  // without a usable state, and the free-tile rule then asks the scene for every tile.
  void AddTile(Tile& tile);

  // The board as a value: every tile of Tiles with its cell, face and kind, in step with the
  // board's matches, replacements, reshuffles and column shifts.
  const BoardState& State() const { return state_; }
  // Whether the state can be used at all (every tile was placed on one grid).
  bool HasGrid() const { return gridUsable_ && !stateTiles_.empty(); }
  // The tile's id in the state (-1 when it is not on this board or the board has no grid).
  int StateId(const Tile& tile) const;
  // The tile of a state id, while it is on the board.
  Tile* TileOf(int id) const;
  // The tile rests in its cell (not in flight, not moved by anything but the board).
  bool IsOnGrid(const Tile& tile) const;
  // Every tile rests in its cell and none is held by a special effect: the state answers for
  // the whole board.
  bool StateInStep() const;
  // The free-tile rule: from the state for a tile in its cell, by an overlap query otherwise.
  bool IsTileBlocked(const Tile& tile) const;
  // The place of a cell in the parent frame of the tiles.
  glm::vec3 CellPosition(const BoardCell& cell) const;
  // The cell of a place in that frame, when it is one (within a thousandth of a unit).
  std::optional<BoardCell> CellAt(const glm::vec3& local) const;

  // The tiles are about to move to new places in their parent's frame (a reshuffle, a column
  // shift): their cells change now, all at once; while they travel the free-tile rule asks the
  // scene about them. A target off the grid leaves the board without a usable state.
  void MoveTiles(const std::vector<std::pair<Tile*, glm::vec3>>& targets);
  // Every tile will come to rest this far from where it stands now (the build animation drops
  // the tiles from above their cells): the grid moves by it.
  void ShiftGrid(const glm::vec3& offset);

  // The selection state machine.
  void OnTilePressed(Tile& pressed);
  // The match rule: special tiles match exactly their own class, others by Value.
  static bool IsValueEquels(const Tile& a, const Tile& b);
  // The pressed tile is blocked or, failing that, the selected one is.
  static bool IsPairBlocked(const Tile& selected, const Tile& pressed);
  // Announces the pair (OnTilesMatched). While the announcement runs the pair is still on the
  // board but already taken: IsBeingMatched tells the board's operations to leave it alone.
  void OnPairMatched(const TilesMatchInfo& info);
  bool IsBeingMatched(const Tile& tile) const;
  // Removes a pair chosen by the game: no blocking or match test, no sound.
  void ForceMatchPair(Tile& source, Tile& target, bool manual, float delay);
  void OnTileHighlightChanged(Tile& tile, bool highlighted);
  // A tile started to explode: it leaves the board at once.
  void OnTileDisappear(Tile& tile);
  void OnGroupEmpty();
  // Puts the new tile in the old one's place. Throws when the old tile is not on the board.
  void ReplaceTile(Tile& oldTile, Tile& newTile);
  // Tiles by the exact (x, z) of their scene position, each list in Tiles order.
  std::map<std::pair<float, float>, std::vector<platform::SceneObject*>> GetAllTilesInColumn() const;
  // Discards every tile at once (back to the pools, events cleared); raises nothing.
  void Destroy();

  // Asks for a reshuffle through ReshuffleRequest (logged when nobody listens).
  void RequestReshuffle();
  // Asks for a reshuffle when no pair can be matched (not while a special effect clears its
  // reserved tiles). The board checks itself after every match; the mode checks a new board.
  void CheckStuck();

 private:
  bool showFreeTiles_ = false;
  struct Subscription {
    TileHandle tile;
    platform::EventToken pressed;
    platform::EventToken disappear;
    platform::EventToken highlight;
  };
  void Subscribe(Tile& tile, bool highlightFirst);
  void Unsubscribe(Tile& tile);
  void Forget(const Tile& tile);
  // The tile's entry, or subscriptions_.size() when the board does not listen to it.
  size_t SubscriptionSlot(const Tile& tile) const;
  void Light(Tile& tile);
  void Refuse(Tile& tile);

  void AddToState(Tile& tile);
  void DropGrid();

  // Whether the tile of a state id rests in its cell: standing on this board under the grid's
  // parent, at its cell's place.
  bool RestsInCell(int id) const;
  // Brings the id's mark and the count of unsettled ids up to date.
  void Settle(int id);
  void SettleAll();
  // The tile starts or stops standing on this board (its board and id, the count of held tiles).
  void Join(Tile& tile);
  void Leave(Tile& tile);

  // Told by the board's tiles.
  friend class Tile;
  void OnTileMoved(const Tile& tile);
  void OnTileReservedChanged(bool reserved) { reservedTiles_ += reserved ? 1 : -1; }
  // The tile is being destroyed, or another board took it, while it stands here: the board
  // stops listening to it; it stays in Tiles, but no longer counts as resting in its cell.
  void OnTileGone(Tile& tile);

  TileHandle selectedTile_;
  platform::PhysicsWorld* physics_ = nullptr;
  BoardState state_;
  std::vector<TileHandle> stateTiles_;  // by state id
  // By state id: 1 when the tile does not rest in its cell (in flight, moved off it, gone),
  // kept up to date by the tiles' transform watch and the board's own operations; and the
  // number of ids in play so marked. With the count of held tiles they tell in constant time
  // whether the state answers for the whole board.
  std::vector<uint8_t> unsettled_;
  int unsettledCount_ = 0;
  // Tiles standing on this board that a special effect holds.
  int reservedTiles_ = 0;
  bool gridUsable_ = true;
  glm::vec3 gridOrigin_{0.0f};  // the place of cell (0, 0, 0) in the tiles' parent frame
  platform::ObjectHandle gridParent_;
  // The pair OnPairMatched is announcing (none outside it).
  const Tile* matchingFirst_ = nullptr;
  const Tile* matchingSecond_ = nullptr;
  // One entry per tile listened to, found through the slot the tile keeps
  // (Tile::subscriptionSlot_), so that a board of any size subscribes and lets go in time linear
  // in its tiles. The entry of a tile destroyed while on the board stays until the board is
  // discarded.
  std::vector<Subscription> subscriptions_;
};

}  // namespace Velonti::Mosaro
