#pragma once
// The board: the tiles of the level in play, the selection, the rotation bookkeeping and the
// events through which the game learns of selections, matches and the emptying of the board.
// The board subscribes to its tiles' events (AddTile, ReplaceTile) and lets go of them when a
// tile disappears, when the board is discarded and when the board itself goes away.
#include <functional>
#include <map>
#include <utility>
#include <unordered_map>
#include <vector>

#include "board/TileAudioClips.h"
#include "board/TileStyle.h"
#include "board/TileStyleSet.h"
#include "board/Tile.h"
#include "board/TilesMatchInfo.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

using TileHandle = platform::Handle<Tile>;

class TilesGroup : public platform::Tracked {
 public:
  TilesGroup(TileStyleSet* styleSet, ReservedMaterialsMap reservedMaterials);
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

  // Subscribes to the tile's OnTilePressed, OnDisappear and OnHighlight and appends it.
  void AddTile(Tile& tile);

  // The selection state machine.
  void OnTilePressed(Tile& pressed);
  // The match rule: special tiles match exactly their own class, others by Value.
  static bool IsValueEquels(const Tile& a, const Tile& b);
  // The pressed tile is blocked or, failing that, the selected one is.
  static bool IsPairBlocked(const Tile& selected, const Tile& pressed);
  void OnPairMatched(const TilesMatchInfo& info);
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
  void Light(Tile& tile);
  void Refuse(Tile& tile);

  TileHandle selectedTile_;
  // By tile, so that a board of any size subscribes and lets go in time linear in its tiles. An
  // entry whose tile has gone is stale (another tile may sit at its address now).
  std::unordered_map<const Tile*, Subscription> subscriptions_;
};

}  // namespace Velonti::Mosaro
