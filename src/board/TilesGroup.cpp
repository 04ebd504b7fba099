#include "board/TilesGroup.h"

#include <algorithm>
#include <stdexcept>

#include "board/SpecialTile.h"
#include "board/TilesBlockerProcessor.h"
#include "core/ParticlesPool.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

TilesGroup::TilesGroup(TileStyleSet* styleSet, ReservedMaterialsMap reservedMaterials)
    : StyleSet(styleSet), ReservedMaterials(std::move(reservedMaterials)) {
  if (styleSet) AudioClips = styleSet->AudioClips.Get();
}

TilesGroup::~TilesGroup() {
  for (auto& [key, subscription] : subscriptions_) {
    if (Tile* tile = subscription.tile.Get()) {
      tile->OnTilePressed.Unsubscribe(subscription.pressed);
      tile->OnDisappear.Unsubscribe(subscription.disappear);
      tile->OnHighlight.Unsubscribe(subscription.highlight);
    }
  }
}

void TilesGroup::SetSelectedTile(Tile* tile) {
  selectedTile_ = tile;
  OnSelectionChanged.Invoke(tile);
}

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
  subscriptions_[&tile] = std::move(subscription);
}

void TilesGroup::Forget(const Tile& tile) { subscriptions_.erase(&tile); }

void TilesGroup::Unsubscribe(Tile& tile) {
  const auto found = subscriptions_.find(&tile);
  if (found == subscriptions_.end()) return;
  // A stale entry's tokens belong to the events of a tile that has gone.
  if (const Subscription& subscription = found->second; subscription.tile.Get() == &tile) {
    tile.OnTilePressed.Unsubscribe(subscription.pressed);
    tile.OnDisappear.Unsubscribe(subscription.disappear);
    tile.OnHighlight.Unsubscribe(subscription.highlight);
  }
  subscriptions_.erase(found);
}

void TilesGroup::AddTile(Tile& tile) {
  Subscribe(tile, /*highlightFirst=*/false);
  Tiles.emplace_back(&tile);
}

void TilesGroup::Light(Tile& tile) {
  tile.Select();
  if (const TileAudioClips* clips = AudioClips.Get()) clips->PlaySelectSound(tile.GetSoundSource());
}

void TilesGroup::Refuse(Tile& tile) {
  if (const TileAudioClips* clips = AudioClips.Get()) {
    if (auto clip = clips->BlockedClip.Get(); clip && tile.GetSoundSource()) tile.GetSoundSource()->PlayOneShot(clip, 1.0f);
  }
  tile.Shake();
}

void TilesGroup::OnTilePressed(Tile& pressed) {
  if (InteractionBlocked) return;
  Tile* selected = SelectedTile();
  if (!selected) {
    if (pressed.IsBlocked()) {
      Refuse(pressed);
      return;
    }
    SetSelectedTile(&pressed);
    Light(pressed);
  } else if (selected == &pressed || !IsValueEquels(*selected, pressed)) {
    selected->Deselect();
    SetSelectedTile(&pressed);
    if (pressed.IsBlocked()) {
      Refuse(pressed);
      return;
    }
    Light(pressed);
  } else if (IsPairBlocked(*selected, pressed)) {
    Refuse(pressed);
    selected->Shake();
    selected->Deselect();
    SetSelectedTile(nullptr);
    platform::log::Info("Fire blocked");
    OnBlockedTilesMatch.Invoke();
  } else {
    pressed.Select();
    OnPairMatched(TilesMatchInfo(selected, &pressed, true));
    selected->Explode(0.0f);
    pressed.Explode(0.0f);
    if (const TileAudioClips* clips = AudioClips.Get()) clips->PlaySelectSound(selected->GetSoundSource());
    SetSelectedTile(nullptr);
  }
  CheckStuck();
}

bool TilesGroup::IsValueEquels(const Tile& a, const Tile& b) {
  const bool aSpecial = dynamic_cast<const SpecialTile*>(&a) != nullptr;
  const bool bSpecial = dynamic_cast<const SpecialTile*>(&b) != nullptr;
  if (aSpecial || bSpecial) return typeid(a) == typeid(b);
  return a.Value == b.Value;
}

bool TilesGroup::IsPairBlocked(const Tile& selected, const Tile& pressed) {
  return pressed.IsBlocked() || selected.IsBlocked();
}

void TilesGroup::OnPairMatched(const TilesMatchInfo& info) { OnTilesMatched.Invoke(info); }

void TilesGroup::ForceMatchPair(Tile& source, Tile& target, bool manual, float delay) {
  if (InteractionBlocked) return;
  if (Tile* selected = SelectedTile()) {
    selected->Deselect();
    SetSelectedTile(nullptr);
  }
  OnPairMatched(TilesMatchInfo(&source, &target, manual));
  source.Explode(delay);
  target.Explode(delay);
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
    tile->SetCueEmission(showFreeTiles_ && tile->IsBlocked() ? Tile::kBlockedCueEmission : 0.0f);
  }
}

void TilesGroup::OnTileDisappear(Tile& tile) {
  Unsubscribe(tile);
  tile.SetCueEmission(0.0f);
  const auto it = std::find(Tiles.begin(), Tiles.end(), &tile);
  if (it != Tiles.end()) {
    Tiles.erase(it);
    // A tile gone may have freed its neighbours.
    if (showFreeTiles_) RefreshFreeTilesCue();
    if (Tiles.empty()) {
      OnGroupEmpty();
    } else if (tile.IsReservedBySpecial) {
      // The last tile of a special effect has gone: the board may now be stuck.
      CheckStuck();
    }
  }
  if (const TileStyleSet* styleSet = StyleSet.Get()) {
    if (const platform::ObjectTemplate* effect = styleSet->Particles.Get()) {
      ParticlesPool::Instance().SpawnParticlesObject(effect, tile.Object().Position(), true);
    }
  }
}

void TilesGroup::OnGroupEmpty() { OnTilesEmptyAction.Invoke(); }

void TilesGroup::ReplaceTile(Tile& oldTile, Tile& newTile) {
  const auto it = std::find(Tiles.begin(), Tiles.end(), &oldTile);
  if (it == Tiles.end()) throw std::invalid_argument("ReplaceTile: the tile to replace is not on the board");
  *it = &newTile;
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
  }
  Tiles.clear();
  subscriptions_.clear();
}

void TilesGroup::RequestReshuffle() {
  if (ReshuffleRequest) {
    ReshuffleRequest();
  } else {
    platform::log::Info("The board has no possible pairs left and no board controller to reshuffle it");
  }
}

void TilesGroup::CheckStuck() {
  // Tiles reserved by a special effect (the wild tiles') are being cleared by it: the board is
  // judged once they are gone (OnTileDisappear), not in the middle of the effect.
  const bool effectRunning =
      std::any_of(Tiles.begin(), Tiles.end(), [](const TileHandle& tile) { return tile && tile->IsReservedBySpecial; });
  if (effectRunning) return;
  if (!TilesBlockerProcessor::HasPosibleMatchPairs(*this)) RequestReshuffle();
}

}  // namespace Velonti::Mosaro
