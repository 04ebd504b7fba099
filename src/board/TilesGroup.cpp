/*
 * Keeps a board of matchable tiles in three parallel records: the list in play, the event
 * subscriptions and a grid state indexed by id. A press arrives through a subscription, is boiled
 * down to facts for DecidePress, and its outcome selects, refuses or explodes tiles; a tile that
 * goes comes back through OnTileDisappear, which takes it out of all three. Blocking is answered
 * from the grid state for tiles resting in their cells and by the physics world for others, so
 * Settle must follow whatever moves a tile or a cell. A layout that fits no grid drops the state
 * until Destroy, and the board plays on without it.
 */
#include "board/TilesGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "board/BoardPress.h"
#include "board/FaceParity.h"
#include "board/SpecialTile.h"
#include "board/TilesBlockerProcessor.h"
#include "core/ParticlesPool.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

namespace {

// How far a tile may stand from its cell and still count as resting in it.
constexpr float kOnCellTolerance = 1e-3f;

}  // namespace

TilesGroup::TilesGroup(TileStyleSet* styleSet, ReservedMaterialsMap reservedMaterials, platform::PhysicsWorld* physics)
    : StyleSet(styleSet), ReservedMaterials(std::move(reservedMaterials)), physics_(physics) {
  if (styleSet) AudioClips = styleSet->AudioClips.Get();
}

TilesGroup::~TilesGroup() {
  for (auto& subscription : subscriptions_) {
    if (Tile* tile = subscription.tile.Get()) {
      // The tile may have joined another board since; its board and id then belong to that one and
      // must stay.
      if (tile->board_.Get() == this) {
        tile->board_.Reset();
        tile->stateId_ = -1;
      }
      tile->OnTilePressed.Unsubscribe(subscription.pressed);
      tile->OnDisappear.Unsubscribe(subscription.disappear);
      tile->OnHighlight.Unsubscribe(subscription.highlight);
    }
  }
}

void TilesGroup::SetSelectedTile(Tile* tile) {
  // Stored before the event is raised, so a listener that asks for SelectedTile already gets the
  // new value.
  selectedTile_ = tile;
  OnSelectionChanged.Invoke(tile);
}

// Drops an earlier subscription first, so a tile has at most one entry here and a press is not
// handled twice. The flag only sets whether the highlight handler is attached before or after the
// other two.
void TilesGroup::Subscribe(Tile& tile, bool highlightFirst) {
  Unsubscribe(tile);
  Subscription subscription;
  subscription.tile = &tile;
  auto highlight = [&] {
    subscription.highlight =
        tile.OnHighlight.Subscribe([this](Tile& t, bool highlighted) { OnTileHighlightChanged(t, highlighted); });
  };
  if (highlightFirst) highlight();
  subscription.pressed = tile.OnTilePressed.Subscribe([this](Tile& t) { OnTilePressed(t); });
  subscription.disappear = tile.OnDisappear.Subscribe([this](Tile& t) { OnTileDisappear(t); });
  if (!highlightFirst) highlight();
  // The size before the push is the index the new entry is about to get.
  tile.subscriptionSlot_ = subscriptions_.size();
  subscriptions_.push_back(std::move(subscription));
}

// The slot a tile keeps may be stale or refer to another board's list, so it counts only when the
// entry found there names this very tile.
size_t TilesGroup::SubscriptionSlot(const Tile& tile) const {
  const size_t slot = tile.subscriptionSlot_;
  return slot < subscriptions_.size() && subscriptions_[slot].tile.Get() == &tile ? slot : subscriptions_.size();
}

// Removes the entry in constant time without detaching the handlers. With five entries and slot 1,
// entry 4 moves to place 1, its tile's slot becomes 1 and the list shrinks to four.
void TilesGroup::Forget(const Tile& tile) {
  const size_t slot = SubscriptionSlot(tile);
  if (slot == subscriptions_.size()) return;
  // The last entry takes the place (an entry of a tile that has gone needs no slot).
  if (slot + 1 != subscriptions_.size()) {
    subscriptions_[slot] = std::move(subscriptions_.back());
    if (Tile* moved = subscriptions_[slot].tile.Get()) moved->subscriptionSlot_ = slot;
  }
  subscriptions_.pop_back();
}

void TilesGroup::Unsubscribe(Tile& tile) {
  const size_t slot = SubscriptionSlot(tile);
  if (slot == subscriptions_.size()) return;
  const Subscription& subscription = subscriptions_[slot];
  tile.OnTilePressed.Unsubscribe(subscription.pressed);
  tile.OnDisappear.Unsubscribe(subscription.disappear);
  tile.OnHighlight.Unsubscribe(subscription.highlight);
  // Has to come last: the reference above points into the list, and Forget overwrites or removes
  // that entry.
  Forget(tile);
}

void TilesGroup::AddTile(Tile& tile) {
  // Joining comes first for two reasons: a former board finds its entry through the slot that
  // Subscribe is about to overwrite, and AddToState counts a tile as resting only if it already
  // stands on this board.
  Join(tile);
  Subscribe(tile, /*highlightFirst=*/false);
  Tiles.emplace_back(&tile);
  AddToState(tile);
}

void TilesGroup::Join(Tile& tile) {
  TilesGroup* board = tile.board_.Get();
  // A tile already here only loses its id; going further would count a reserved tile twice.
  if (board == this) {
    tile.stateId_ = -1;
    return;
  }
  if (board) board->OnTileGone(tile);
  tile.board_ = this;
  tile.stateId_ = -1;
  if (tile.IsReservedBySpecial) ++reservedTiles_;
}

void TilesGroup::Leave(Tile& tile) {
  if (tile.board_.Get() != this) return;
  tile.board_.Reset();
  tile.stateId_ = -1;
  if (tile.IsReservedBySpecial) --reservedTiles_;
}

void TilesGroup::OnTileGone(Tile& tile) {
  // Read before Leave, after which StateId answers -1. The id stays in the state, so the final
  // Settle marks it as not resting and StateInStep turns false.
  const int id = StateId(tile);
  Unsubscribe(tile);
  Leave(tile);
  if (id >= 0) Settle(id);
}

void TilesGroup::OnTileMoved(const Tile& tile) {
  if (const int id = StateId(tile); id >= 0) Settle(id);
}

// ---------------------------------------------------------------------------------------------
// The board's state.

void TilesGroup::DropGrid() {
  // Later AddToState calls return at once, and StateId gives -1 whatever ids the tiles still
  // carry; only Destroy makes the grid usable again.
  gridUsable_ = false;
  state_ = BoardState();
  stateTiles_.clear();
  unsettled_.clear();
  unsettledCount_ = 0;
}

bool TilesGroup::RestsInCell(int id) const {
  const Tile* tile = stateTiles_[static_cast<size_t>(id)].Get();
  if (!tile || tile->board_.Get() != this || tile->stateId_ != id) return false;
  const platform::SceneObject& object = tile->Object();
  // Local positions compare only within one frame, so a tile under another parent does not rest
  // here even if its numbers agree.
  if (object.Parent() != gridParent_.Get()) return false;
  const glm::vec3 offset = object.LocalPosition() - CellPosition(state_.At(id).cell);
  return std::fabs(offset.x) <= kOnCellTolerance && std::fabs(offset.y) <= kOnCellTolerance &&
         std::fabs(offset.z) <= kOnCellTolerance;
}

void TilesGroup::Settle(int id) {
  const auto at = static_cast<size_t>(id);
  // An id no longer in play gets 0, so removing a tile that was in flight also takes it out of the
  // count.
  const uint8_t now = state_.Has(id) && !RestsInCell(id) ? 1 : 0;
  // Adds only the change of the mark, which makes repeated calls harmless: 0 to 1 adds one, 1 to 1
  // adds nothing, 1 to 0 takes one away.
  unsettledCount_ += static_cast<int>(now) - static_cast<int>(unsettled_[at]);
  unsettled_[at] = now;
}

void TilesGroup::SettleAll() {
  for (int id = 0; id < static_cast<int>(unsettled_.size()); ++id) Settle(id);
}

void TilesGroup::AddToState(Tile& tile) {
  if (!gridUsable_) return;
  const platform::SceneObject& object = tile.Object();
  const glm::vec3 local = object.LocalPosition();
  if (state_.IdCount() == 0) {
    gridParent_ = platform::ObjectHandle(object.Parent());
    // Keeps just the part of the first tile's place that is off whole units. For local (2.5, 1,
    // -0.25) the origin is (-0.5, 0, -0.25), which puts the tile in column 3, layer 1, row 0. A
    // later tile at x 3.5 fits column 4, while one at x 4 falls between columns and drops the
    // grid.
    gridOrigin_ = local - glm::vec3(std::round(local.x), std::round(local.y), std::round(local.z));
  }
  const std::optional<BoardCell> cell = CellAt(local);
  if (!cell || object.Parent() != gridParent_.Get()) {
    DropGrid();
    return;
  }
  try {
    tile.stateId_ = state_.Add({*cell, tile.Value, tile.Type()});
  } catch (const std::exception&) {
    // Two tiles in one cell, or tiles spread beyond any board: no grid for this board.
    DropGrid();
    return;
  }
  // Both lists are indexed by the id Add returned, so each successful Add needs one entry in each,
  // and Settle can run only after both.
  stateTiles_.emplace_back(&tile);
  unsettled_.push_back(0);
  Settle(tile.stateId_);
}

glm::vec3 TilesGroup::CellPosition(const BoardCell& cell) const {
  return gridOrigin_ + glm::vec3(static_cast<float>(cell.column), static_cast<float>(cell.layer), static_cast<float>(cell.row));
}

std::optional<BoardCell> TilesGroup::CellAt(const glm::vec3& local) const {
  const glm::vec3 offset = local - gridOrigin_;
  int index[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    const float v = offset[axis];
    // Tested before the conversion below, since turning a non-finite or far too large float into
    // an int is undefined.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<float>(BoardState::kMaxCellIndex)) return std::nullopt;
    const float nearest = std::round(v);
    // An offset of 3.0004 is taken as 3; 3.01 is no cell.
    if (std::fabs(v - nearest) > kOnCellTolerance) return std::nullopt;
    index[axis] = static_cast<int>(nearest);
  }
  // The inverse of CellPosition: y gives the layer, z the row and x the column.
  return BoardCell{index[1], index[2], index[0]};
}

int TilesGroup::StateId(const Tile& tile) const {
  if (!gridUsable_ || tile.board_.Get() != this) return -1;
  const int id = tile.stateId_;
  // An id can outlive its meaning, for instance after another tile took it over in ReplaceTile, so
  // the entry must still point to this tile.
  if (id < 0 || id >= static_cast<int>(stateTiles_.size()) || stateTiles_[static_cast<size_t>(id)].Get() != &tile) {
    return -1;
  }
  return id;
}

Tile* TilesGroup::TileOf(int id) const {
  if (id < 0 || id >= static_cast<int>(stateTiles_.size()) || !state_.Has(id)) return nullptr;
  return stateTiles_[static_cast<size_t>(id)].Get();
}

bool TilesGroup::IsOnGrid(const Tile& tile) const {
  const int id = StateId(tile);
  return id >= 0 && state_.Has(id) && RestsInCell(id);
}

bool TilesGroup::StateInStep() const {
  // Every tile of Tiles has an id in play (the state holds as many), none of them is marked
  // and none is held.
  return HasGrid() && state_.Count() == static_cast<int>(Tiles.size()) && unsettledCount_ == 0 && reservedTiles_ == 0;
}

bool TilesGroup::IsTileBlocked(const Tile& tile) const {
  if (IsOnGrid(tile)) return !state_.IsFree(tile.stateId_);
  return physics_ && TilesBlockerProcessor::IsTileBlocked(tile, *physics_);
}

void TilesGroup::MoveTiles(const std::vector<std::pair<Tile*, glm::vec3>>& targets) {
  if (!HasGrid()) return;
  // Collected first and handed over in one call, so tiles may trade cells without one seeming to
  // land on another that has yet to move.
  std::vector<std::pair<int, BoardCell>> moves;
  moves.reserve(targets.size());
  for (const auto& [tile, local] : targets) {
    if (!tile) continue;
    const int id = StateId(*tile);
    if (id < 0 || !state_.Has(id)) continue;
    const std::optional<BoardCell> cell = CellAt(local);
    if (!cell || tile->Object().Parent() != gridParent_.Get()) {
      DropGrid();
      return;
    }
    moves.emplace_back(id, *cell);
  }
  try {
    state_.Move(moves);
  } catch (const std::exception&) {
    DropGrid();
    return;
  }
  // The tiles still stand at their old places, so those with a new cell are marked here;
  // OnTileMoved clears each mark once the tile arrives.
  for (const auto& [id, cell] : moves) Settle(id);
}

void TilesGroup::ShiftGrid(const glm::vec3& offset) {
  gridOrigin_ += offset;
  // Every cell's place has changed though no tile moved, so no tile reports it. With a shift of -5
  // in y, a tile standing at y 5 in layer 5 now belongs at y 0 and stays marked until it has
  // dropped there.
  SettleAll();
}

void TilesGroup::Light(Tile& tile) {
  tile.Select();
  if (const TileAudioClips* clips = AudioClips.Get()) clips->PlaySelectSound(tile.GetSoundSource());
}

void TilesGroup::Refuse(Tile& tile) {
  if (const TileAudioClips* clips = AudioClips.Get()) {
    // A tile without a sound source is refused silently, but still shakes.
    if (auto clip = clips->BlockedClip.Get(); clip && tile.GetSoundSource()) tile.GetSoundSource()->PlayOneShot(clip, 1.0f);
  }
  tile.Shake();
}

void TilesGroup::OnTilePressed(Tile& pressed) {
  Tile* selected = SelectedTile();
  PressFacts facts;
  facts.interactionBlocked = InteractionBlocked;
  facts.hasSelection = selected != nullptr;
  facts.pressedIsSelected = selected == &pressed;
  // True only with a selection, which is what lets the selectedFree test below use the selected
  // tile without a null check.
  facts.matchesSelected = selected && IsValueEquels(*selected, pressed);
  if (!facts.interactionBlocked) {
    facts.pressedFree = !pressed.IsBlocked();
    // Asked only where the answer counts: a match of two tiles.
    facts.selectedFree = facts.pressedFree && facts.matchesSelected && !facts.pressedIsSelected && !selected->IsBlocked();
  }
  const PressDecision decision = DecidePress(facts);
  // Every outcome from SelectedRefused down, and unlightSelected too, uses the selected tile
  // unchecked, so DecidePress may return them only when hasSelection was set.
  switch (decision.outcome) {
    case PressOutcome::Ignored: return;
    case PressOutcome::Refused: Refuse(pressed); break;
    case PressOutcome::Selected:
      if (decision.unlightSelected) selected->Deselect();
      SetSelectedTile(&pressed);
      Light(pressed);
      break;
    case PressOutcome::SelectedRefused:
      selected->Deselect();
      SetSelectedTile(&pressed);
      Refuse(pressed);
      break;
    case PressOutcome::PairRefused:
      Refuse(pressed);
      selected->Shake();
      selected->Deselect();
      SetSelectedTile(nullptr);
      platform::log::Info("Fire blocked");
      OnBlockedTilesMatch.Invoke();
      break;
    case PressOutcome::Matched:
      pressed.Select();
      // Announced before either tile explodes, so listeners still find both on the board.
      OnPairMatched(TilesMatchInfo(selected, &pressed, true));
      selected->Explode(0.0f);
      pressed.Explode(0.0f);
      if (const TileAudioClips* clips = AudioClips.Get()) clips->PlaySelectSound(selected->GetSoundSource());
      SetSelectedTile(nullptr);
      FaceParity::Check(*this, "a match");
      break;
  }
  if (decision.checkStuck) CheckStuck();
}

bool TilesGroup::IsValueEquels(const Tile& a, const Tile& b) {
  const bool aSpecial = dynamic_cast<const SpecialTile*>(&a) != nullptr;
  const bool bSpecial = dynamic_cast<const SpecialTile*>(&b) != nullptr;
  // Compares the actual classes: two special tiles of one class match even if their Values differ,
  // and a special tile never matches an ordinary one.
  if (aSpecial || bSpecial) return typeid(a) == typeid(b);
  return a.Value == b.Value;
}

bool TilesGroup::IsPairBlocked(const Tile& selected, const Tile& pressed) {
  return pressed.IsBlocked() || selected.IsBlocked();
}

void TilesGroup::OnPairMatched(const TilesMatchInfo& info) {
  // A listener may match another pair meanwhile (a forced match): the outer pair is taken
  // again once it returns.
  const Tile* outerFirst = matchingFirst_;
  const Tile* outerSecond = matchingSecond_;
  matchingFirst_ = info.FirstTile.Get();
  matchingSecond_ = info.SecondTile.Get();
  // Being a destructor, it also puts the outer pair back when a listener throws.
  struct Restore {
    TilesGroup& board;
    const Tile* first;
    const Tile* second;
    ~Restore() {
      board.matchingFirst_ = first;
      board.matchingSecond_ = second;
    }
  } restore{*this, outerFirst, outerSecond};
  OnTilesMatched.Invoke(info);
}

bool TilesGroup::IsBeingMatched(const Tile& tile) const { return &tile == matchingFirst_ || &tile == matchingSecond_; }

void TilesGroup::ForceMatchPair(Tile& source, Tile& target, bool manual, float delay) {
  if (InteractionBlocked) return;
  // The selection is dropped whichever tile it is, before the pair is announced, so it cannot be
  // left on a tile about to explode.
  if (Tile* selected = SelectedTile()) {
    selected->Deselect();
    SetSelectedTile(nullptr);
  }
  OnPairMatched(TilesMatchInfo(&source, &target, manual));
  source.Explode(delay);
  target.Explode(delay);
  FaceParity::Check(*this, "a forced match");
  CheckStuck();
}

void TilesGroup::OnTileHighlightChanged(Tile& tile, bool highlighted) { OnHighlightingChanged.Invoke(tile, highlighted); }

void TilesGroup::SetShowFreeTiles(bool show) {
  showFreeTiles_ = show;
  RefreshFreeTilesCue();
}

void TilesGroup::RefreshFreeTilesCue() {
  for (const TileHandle& handle : Tiles) {
    Tile* tile = handle.Get();
    if (!tile) continue;
    // With the cue off, IsBlocked is not asked at all and each tile is set back to 0.
    tile->SetCueEmission(showFreeTiles_ && tile->IsBlocked() ? Tile::kBlockedCueEmission : 0.0f);
  }
}

void TilesGroup::OnTileDisappear(Tile& tile) {
  Unsubscribe(tile);
  // The id has to be looked up before Leave clears the tile's board. Remove comes before Settle,
  // so the mark is cleared rather than set.
  if (const int id = StateId(tile); id >= 0) {
    state_.Remove(id);
    Settle(id);
  }
  Leave(tile);
  tile.SetCueEmission(0.0f);
  // A tile no longer listed, as when Destroy has swapped the list away, skips the empty and stuck
  // checks but still gets its particles.
  const auto it = std::find(Tiles.begin(), Tiles.end(), &tile);
  if (it != Tiles.end()) {
    Tiles.erase(it);
    // A tile gone may have freed its neighbours.
    if (showFreeTiles_) RefreshFreeTilesCue();
    // Leave has already lowered the reserved count. With three reserved tiles the first two leave
    // 2 and 1, where CheckStuck returns at once, and the third leaves 0 and gets the board judged.
    if (Tiles.empty()) {
      OnGroupEmpty();
    } else if (tile.IsReservedBySpecial) {
      // The last tile of a special effect has gone: the board may now be stuck.
      CheckStuck();
    }
  }
  if (const TileStyleSet* styleSet = StyleSet.Get()) {
    if (const platform::ObjectTemplate* effect = styleSet->Particles.Get()) {
      ParticlesPool::Instance(tile.Object().Graph()).SpawnParticlesObject(effect, tile.Object().Position(), true);
    }
  }
}

void TilesGroup::OnGroupEmpty() { OnTilesEmptyAction.Invoke(); }

void TilesGroup::ReplaceTile(Tile& oldTile, Tile& newTile) {
  const auto it = std::find(Tiles.begin(), Tiles.end(), &oldTile);
  // Thrown before anything is changed, so a failed call leaves the board as it was.
  if (it == Tiles.end()) throw std::invalid_argument("ReplaceTile: the tile to replace is not on the board");
  *it = &newTile;
  const int id = StateId(oldTile);
  Leave(oldTile);
  Join(newTile);
  if (id >= 0) {
    // Set after Join, which resets the id to -1. The new tile inherits the cell and only the face
    // and kind change; Settle marks it if it does not yet stand at that cell.
    newTile.stateId_ = id;
    stateTiles_[static_cast<size_t>(id)] = &newTile;
    state_.SetFace(id, newTile.Value, newTile.Type());
    Settle(id);
  } else if (HasGrid()) {
    // The old tile was not in the state: the board's state no longer covers every tile.
    DropGrid();
  }
  // The old tile's subscriptions stay as they are (its object is about to be destroyed); the
  // board only stops keeping track of them.
  Forget(oldTile);
  Subscribe(newTile, /*highlightFirst=*/true);
}

std::map<std::pair<float, float>, std::vector<platform::SceneObject*>> TilesGroup::GetAllTilesInColumn() const {
  std::map<std::pair<float, float>, std::vector<platform::SceneObject*>> columns;
  for (const TileHandle& handle : Tiles) {
    Tile* tile = handle.Get();
    if (!tile) continue;
    const glm::vec3 position = tile->Object().Position();
    // The keys are exact floats, so tiles at x 1 and x 1.0001 land in separate columns.
    columns[{position.x, position.z}].push_back(&tile->Object());
  }
  return columns;
}

void TilesGroup::Destroy() {
  // Handlers of the tiles' removal may call back into the board: work on a list of our own.
  std::vector<TileHandle> tiles;
  tiles.swap(Tiles);
  for (size_t i = tiles.size(); i-- > 0;) {
    Tile* tile = tiles[i].Get();
    if (!tile) continue;
    tile->OnAnimationDestroyDone();
    tile->State = TileState::Destroying;
    tile->ClearAllEvents();
    Leave(*tile);
  }
  Tiles.clear();
  // Dropped without unsubscribing one by one, as each tile's events were cleared in the loop.
  subscriptions_.clear();
  DropGrid();
  // Undoes what DropGrid just set, so the board can be filled again; the next tile added chooses a
  // new origin and parent.
  gridUsable_ = true;
}

void TilesGroup::RequestReshuffle() {
  // Calling an empty std::function would throw, hence the test.
  if (ReshuffleRequest) {
    ReshuffleRequest();
  } else {
    platform::log::Info("The board has no possible pairs left and no board controller to reshuffle it");
  }
}

void TilesGroup::CheckStuck() {
  // Tiles reserved by a special effect (the wild tiles') are being cleared by it: the board is
  // judged once they are gone (OnTileDisappear), not in the middle of the effect.
  if (reservedTiles_ > 0) return;
  // Nothing remembers an earlier request: each call that finds no pair asks again.
  if (!TilesBlockerProcessor::HasPosibleMatchPairs(*this)) RequestReshuffle();
}

}  // namespace Velonti::Mosaro
