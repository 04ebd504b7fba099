/*
 * Turns a catalogue level or a saved board into a TilesGroup of pooled tiles under the root node.
 * A level is validated, its whole tile set is made and shuffled, and each coded cell of the layout
 * then draws one tile; a save puts its listed tiles back at their recorded positions. Both paths
 * fill Faces before making simple tiles, because CreateTileByType looks their faces up there. Both
 * also place the tiles raised by buildOffset_ and then lower the grid by the same amount. While
 * tiles are being made, a TileGuard holds them so that an exception gives them back.
 */
#include "board/TilesBuilder.h"

#include <fmt/format.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BoardFaces.h"
#include "board/GemReplacementTile.h"
#include "board/GemTileInfo.h"
#include "board/TileImaged.h"
#include "board/TileImagedStyle.h"
#include "board/TimeTile.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "core/ObjectPooler.h"
#include "core/VelontiExtension.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

// Tiles made so far go back to their pools when a build fails half-way.
class TileGuard {
 public:
  // This runs on a normal exit too, so tiles that have found an owner must leave the list first:
  // clear() lets them all go, while BuildLevelFromInfo narrows the list to the leftovers it wants
  // released.
  ~TileGuard() {
    for (auto& tile : tiles) {
      if (Tile* t = tile.Get()) {
        if (const platform::ObjectTemplate* tmpl = t->Style ? t->Style->Template() : nullptr) {
          ObjectPooler::Of(t->Object().Graph()).ReleaseObject(tmpl, t->Object());
        } else {
          // Without a style or template there is no key to find the pool by, so the tile is
          // destroyed instead.
          t->Object().Graph().Destroy(t->Object());
        }
      }
    }
  }
  std::vector<platform::Handle<Tile>> tiles;
};

// The tiles made for a level, taken out one at a time, each in logarithmic time: the first one
// of a code, or the one at a place among those left. Those left keep their order, so the draw is
// the same as taking them out of a list.
class ReserveDeck {
 public:
  // The tree is one-based, hence the extra entry in counts_. The sizes are read from tiles_ after
  // the move, which works because tiles_ is declared, and so initialised, before the others.
  explicit ReserveDeck(std::vector<Tile*> tiles) : tiles_(std::move(tiles)), counts_(tiles_.size() + 1, 0), left_(tiles_.size()) {
    taken_.assign(tiles_.size(), false);
    for (size_t at = 0; at < tiles_.size(); ++at) {
      Change(at, +1);
      const std::string& code = tiles_[at]->Code;
      // Only one-letter codes are indexed, since a layout cell is a single character. A tile with
      // an empty or longer code can leave only through TakeAt.
      if (code.size() == 1) byCode_[code[0]].push_back(at);
    }
  }

  size_t Size() const { return left_; }

  // The first tile left with this one-letter code, or null.
  Tile* TakeFirstWithCode(char code) {
    const auto found = byCode_.find(code);
    if (found == byCode_.end()) return nullptr;
    // TakeAt does not touch these queues, so a place it took is still listed here and is dropped
    // once it reaches the front.
    std::deque<size_t>& places = found->second;
    while (!places.empty() && taken_[places.front()]) places.pop_front();
    if (places.empty()) return nullptr;
    const size_t at = places.front();
    places.pop_front();
    return Take(at);
  }
  // The index-th of the tiles left.
  Tile* TakeAt(size_t index) { return Take(Find(index)); }
  // The tiles left, in order.
  std::vector<Tile*> Left() const {
    std::vector<Tile*> left;
    for (size_t at = 0; at < tiles_.size(); ++at) {
      if (!taken_[at]) left.push_back(tiles_[at]);
    }
    return left;
  }

 private:
  // Both ways of drawing end here, which keeps taken_, the tree and left_ in step. The place must
  // not have been taken before, or it would be counted off twice.
  Tile* Take(size_t at) {
    taken_[at] = true;
    Change(at, -1);
    --left_;
    return tiles_[at];
  }
  // Counts over places in a binary indexed tree.
  void Change(size_t at, int delta) {
    // i & (~i + 1) is the lowest set bit of i, the step to the next node that covers this place.
    // With five tiles, place 2 updates node 3, then node 4; the next would be 8, past the end.
    for (size_t i = at + 1; i < counts_.size(); i += i & (~i + 1)) counts_[i] += delta;
  }
  // The place of the index-th tile left (0 = the first).
  size_t Find(size_t index) const {
    // The index must be below Size(), or the result is past the last place. Example: five tiles,
    // place 1 taken, index 2. Node 4 counts 3 tiles, too many to skip; node 2 counts 1, so at
    // becomes 2 and index 1; node 3 counts 1, so at becomes 3 and index 0. Place 3 is the third of
    // the places left, 0, 2, 3 and 4.
    size_t at = 0;
    size_t step = 1;
    while (step * 2 < counts_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (at + step < counts_.size() && static_cast<size_t>(counts_[at + step]) <= index) {
        at += step;
        index -= static_cast<size_t>(counts_[at]);
      }
    }
    return at;  // the tree's one-based index of the place before it: the place itself, counted from 0
  }

  std::vector<Tile*> tiles_;
  std::vector<int> counts_;
  std::vector<bool> taken_;
  std::unordered_map<char, std::deque<size_t>> byCode_;
  size_t left_;
};

}  // namespace

TilesBuilder::TilesBuilder(platform::SceneObject& rootNode, TileStyleSet& styleSet, bool isCollectionMode)
    : RootNode(rootNode), StyleSet(&styleSet), isCollectionMode_(isCollectionMode) {}

TilesBuilder::TilesBuilder(platform::SceneObject& rootNode, TileStyleSet& styleSet,
                           ReservedMaterialsMap reservedMaterials, bool isCollectionMode)
    : RootNode(rootNode),
      StyleSet(&styleSet),
      ReservedMaterials(std::move(reservedMaterials)),
      isCollectionMode_(isCollectionMode) {}

std::string TilesBuilder::LevelName(const Xml::Level& level) {
  return level.Id ? "'" + *level.Id + "'" : std::string("without an id");
}

// Throws LevelBuildError on a bad layout before any tile is made. In the result Y is the number of
// layers and Z the row count, which the level calls Y. A missing X or Y is measured from the first
// layer; rows or characters beyond the resulting size are ignored, but too few are an error.
LevelLayout TilesBuilder::ReadLayout(const Xml::Level& level) {
  const std::string name = "Level " + LevelName(level);
  const auto& structure = level.TileStructure;
  LevelLayout layout;
  layout.Y = static_cast<int>(structure.Layers.size());
  if (structure.X) {
    auto x = Xml::ParseDecimalInt(*structure.X);
    if (!x) throw LevelBuildError(fmt::format("{}: the column count X '{}' is not a whole number", name, *structure.X));
    layout.X = *x;
  } else {
    if (structure.Layers.empty()) throw LevelBuildError(name + ": the layout has no layers");
    if (structure.Layers.front().Rows.empty()) throw LevelBuildError(name + ": the first layer has no rows");
    layout.X = static_cast<int>(structure.Layers.front().Rows.front().size());
  }
  if (structure.Y) {
    auto y = Xml::ParseDecimalInt(*structure.Y);
    if (!y) throw LevelBuildError(fmt::format("{}: the row count Y '{}' is not a whole number", name, *structure.Y));
    layout.Z = *y;
  } else {
    if (structure.Layers.empty()) throw LevelBuildError(name + ": the layout has no layers");
    layout.Z = static_cast<int>(structure.Layers.front().Rows.size());
  }
  if (layout.X < 0 || layout.Z < 0) throw LevelBuildError(name + ": the layout has a negative size");
  // Still needed when X and Y are both given, because the tests for empty layers above run only
  // when one of them is missing.
  if (layout.Y == 0) throw LevelBuildError(name + ": the layout has no layers");
  for (int l = 0; l < layout.Y; ++l) {
    const auto& rows = structure.Layers[static_cast<size_t>(l)].Rows;
    if (static_cast<int>(rows.size()) < layout.Z) {
      throw LevelBuildError(fmt::format("{}: layer {} has {} rows, {} are needed", name, l + 1, rows.size(), layout.Z));
    }
    for (int r = 0; r < layout.Z; ++r) {
      const std::string& row = rows[static_cast<size_t>(r)];
      if (static_cast<int>(row.size()) < layout.X) {
        throw LevelBuildError(fmt::format("{}: row {} of layer {} is \"{}\", shorter than {} characters", name, r + 1,
                                          l + 1, row, layout.X));
      }
      for (int c = 0; c < layout.X; ++c) layout.codedCells += row[static_cast<size_t>(c)] != '0' ? 1 : 0;
      if (layout.codedCells > kMaxTiles) {
        throw LevelBuildError(fmt::format("{}: the layout has more than {} coded cells, the most a board can hold", name,
                                          kMaxTiles));
      }
    }
  }
  long total = 0;
  for (size_t i = 0; i < level.TileImages.Tile.size(); ++i) {
    const auto& info = level.TileImages.Tile[i];
    if (info.Count <= 0) {
      throw LevelBuildError(fmt::format("{}: tile entry {} (url '{}') has the count {}", name, i + 1,
                                        info.Url.value_or(""), info.Count));
    }
    total += info.Count;
    if (total > kMaxTiles) {
      throw LevelBuildError(fmt::format("{}: the tile entries ask for more than {} tiles, the most a board can hold", name,
                                        kMaxTiles));
    }
  }
  layout.tiles = static_cast<int>(total);
  // Each coded cell uses up one tile, so this keeps BuildLevelFromInfo from drawing out of an
  // empty reserve. Spare tiles are allowed.
  if (layout.codedCells > layout.tiles) {
    throw LevelBuildError(fmt::format("{}: the layout has {} coded cells but the tile entries give only {} tiles", name,
                                      layout.codedCells, layout.tiles));
  }
  return layout;
}

std::unique_ptr<TilesGroup> TilesBuilder::BuildLevel(float buildOffset, const Xml::Level* level,
                                                     const SavedBoard* saved) {
  buildOffset_ = buildOffset;
  if (!RootNode) throw std::logic_error("TilesBuilder: the root node is gone");
  if (!StyleSet) throw std::logic_error("TilesBuilder: the style set is gone");
  // A save with tiles takes precedence over the level; an empty one counts as no save.
  if (saved && !saved->Tiles.empty()) return BuildSavedBoard(*saved);
  if (!level) throw LevelBuildError("No level to build");
  return BuildLevelFromInfo(*level);
}

std::unique_ptr<TilesGroup> TilesBuilder::BuildLevelFromInfo(const Xml::Level& level) {
  const LevelLayout layout = ReadLayout(level);
  platform::Engine& engine = RootNode->Graph().OwnerEngine();
  auto board = std::make_unique<TilesGroup>(StyleSet.Get(), ReservedMaterials, &engine.Physics());

  TileGuard reserveGuard;
  std::vector<Tile*> made = CreateReserve(level);
  for (Tile* t : made) reserveGuard.tiles.emplace_back(t);
  // The shuffled order decides which of several tiles with the same code is placed first.
  VelontiExtension::Shuffle(made, engine.Rng().Stream(VelontiExtension::kShuffleStream));
  ReserveDeck reserve(std::move(made));

  auto& global = engine.Rng().Stream("global");
  const auto& layers = level.TileStructure.Layers;
  for (int l = 0; l < layout.Y; ++l) {
    for (int r = 0; r < layout.Z; ++r) {
      const std::string& row = layers[static_cast<size_t>(l)].Rows[static_cast<size_t>(r)];
      for (int c = 0; c < layout.X; ++c) {
        const char code = row[static_cast<size_t>(c)];
        if (code == '0') continue;
        Tile* taken = reserve.TakeFirstWithCode(code);
        // With no tile of this code left, the cell takes a random one of the rest, whatever its
        // code. That may use up a tile whose code a later cell asks for, so the order of the cells
        // matters.
        if (!taken) taken = reserve.TakeAt(static_cast<size_t>(global.Range(0, static_cast<int>(reserve.Size()))));
        Tile& tile = *taken;
        // Centres the grid on the root: with X = 4 the columns lie at -1.5, -0.5, 0.5 and 1.5,
        // with X = 3 at -1, 0 and 1.
        tile.Object().SetLocalPosition({static_cast<float>(c) - layout.X / 2.0f + 0.5f,
                                        static_cast<float>(l) - layout.Y / 2.0f + 0.5f + buildOffset_,
                                        static_cast<float>(r) - layout.Z / 2.0f + 0.5f});
        tile.Object().SetLocalScale(glm::vec3(1.0f));
        board->AddTile(tile);
      }
    }
  }
  // What the layout left unplaced goes back to the pools; the placed tiles belong to the board.
  const std::vector<Tile*> left = reserve.Left();
  // Replacing the list takes the placed tiles out of the guard; its destructor then releases just
  // the leftovers.
  reserveGuard.tiles.assign(left.begin(), left.end());
  if (!left.empty()) {
    platform::log::Warning("Level {}: {} tiles were left over by the layout", LevelName(level), left.size());
  }
  // Widened first: a catalogue may give any 32-bit rotation.
  // The build animation drops the tiles by the build offset into their cells.
  board->ShiftGrid({0.0f, -buildOffset_, 0.0f});
  // A level rotation of 0 gives a board turned by 45 degrees, 90 gives 135.
  board->InitialRotation = static_cast<float>(static_cast<long long>(level.Rotation) + 45);
  board->CurrentRotation = board->InitialRotation;
  board->Faces = Faces;
  return board;
}

namespace {

// The suits the main style's faces come in, when its atlas holds all of their faces.
FaceSuits SuitsOf(const TileStyle* style) {
  const auto* imaged = dynamic_cast<const TileImagedStyle*>(style);
  if (!imaged || !imaged->faceSuits.InSuits()) return {};
  const size_t faces = imaged->Legacy() ? size_t{TileImagedStyle::kAtlasFaces} : imaged->typeSprites.size();
  // The suits are used whole or not at all: if they name more faces than the atlas holds, the
  // result is the empty set of suits.
  return static_cast<size_t>(imaged->faceSuits.Faces()) <= faces ? imaged->faceSuits : FaceSuits{};
}

}  // namespace

// Works in two passes, because the face mix needs the values of all simple entries before the
// first tile is dressed. The tiles come back in entry order, Count of each, and the caller must
// guard them from then on.
std::vector<Tile*> TilesBuilder::CreateReserve(const Xml::Level& level) {
  struct Entry {
    const Xml::TileInfo* info;
    int value;
    TileType kind;
    float seconds;
  };
  std::vector<Entry> entries;
  std::vector<int32_t> simpleValues;
  for (const auto& info : level.TileImages.Tile) {
    const std::string url = info.Url.value_or("");
    const auto face = Xml::ParseDecimalInt(url);
    // A url that is not a number gives the value 0. Unless it marks a time tile in collection
    // mode, such an entry becomes simple tiles of value 0.
    Entry entry{&info, face.value_or(0), TileType::Simple, 0.0f};
    if (!face && url == kTimeTileUrl && isCollectionMode_) {
      entry.kind = TileType::SpecialTime;
      // The catalogue gives milliseconds: 45000 becomes 45 seconds, and a time that does not parse
      // becomes 0.
      entry.seconds = static_cast<float>(Xml::ParseDecimalInt(info.Time.value_or("")).value_or(0)) / 1000.0f;
    } else {
      simpleValues.push_back(entry.value);
    }
    entries.push_back(entry);
  }
  // The kinds are dressed from every suit of the atlas.
  Faces = BoardFaces::Mix(simpleValues, SuitsOf(StyleSet ? StyleSet->MainStyle.Get() : nullptr));

  std::vector<Tile*> reserve;
  TileGuard guard;
  for (const Entry& entry : entries) {
    const Xml::TileInfo& info = *entry.info;
    const TileType kind = entry.kind;
    const float seconds = entry.seconds;
    const int value = entry.value;
    for (int i = 0; i < info.Count; ++i) {
      Tile& tile = CreateTileByType(value, kind);
      guard.tiles.emplace_back(&tile);
      if (auto* time = dynamic_cast<TimeTile*>(&tile)) time->SetTime(seconds);
      tile.Init();
      tile.Code = info.Code.value_or("");
      // The value stays the catalogue's number even when Faces dresses the tile in another face;
      // the search for possible pairs groups tiles by this value.
      tile.Value = value;
      reserve.push_back(&tile);
    }
  }
  // Success: emptying the guard keeps its destructor from releasing the tiles being returned.
  guard.tiles.clear();
  return reserve;
}

// Returns null when the set lacks the style, which CreateTileByType turns into an error. For
// simple tiles the result is the one shared main style with its TargetID set to this face, so it
// describes the face only until the next such call.
TileStyle* TilesBuilder::StyleFor(int faceValue, TileType kind) {
  TileStyleSet& set = *StyleSet;
  switch (kind) {
    case TileType::SpecialTime:
    case TileType::SpecialWild:
    case TileType::SpecialGem:
      return set.GetSpecialTileInfo(kind);
    case TileType::SpecialGemReplaced: {
      // The replacement style hangs on the gem's info, so a set without a gem style has none for
      // replaced gems either.
      GemTileInfo* gem = set.SpecialGemTileInfo.Get();
      return gem ? gem->GemReplacementTileStyle.Get() : nullptr;
    }
    case TileType::Simple:
      break;
  }
  return set.GetStyleById(faceValue);
}

Tile& TilesBuilder::CreateTileByType(int faceValue, TileType kind) {
  // Only simple tiles go through the face mapping; StyleFor ignores the face value for special
  // kinds.
  TileStyle* style = StyleFor(kind == TileType::Simple ? Faces.Of(faceValue) : faceValue, kind);
  if (!style) throw LevelBuildError(fmt::format("The style set has no style for tiles of kind {}", static_cast<int>(kind)));
  return MakeTile(RootNode->Graph(), *style, RootNode.Get(), ReservedMaterials);
}

// Takes a tile from the template's pool, creating the pool on first use, and resets its parent,
// turn and scale. The position, Init, Code and Value are left to the caller.
Tile& TilesBuilder::MakeTile(platform::SceneGraph& world, TileStyle& style, platform::SceneObject* parent,
                            const ReservedMaterialsMap& prepared) {
  const platform::ObjectTemplate* tmpl = style.Template();
  if (!tmpl) throw LevelBuildError(fmt::format("The style '{}' has no tile template", style.Name()));
  ObjectPooler& pools = ObjectPooler::Of(world);
  if (!pools.HasObjectPool(tmpl)) pools.CreatePoolFromTemplate(tmpl, 2, true, false);
  platform::ObjectHandle object = pools.GetObjectFromPool(tmpl);
  if (!object) throw LevelBuildError(fmt::format("The pool of '{}' gave no tile", tmpl->Name()));
  object->SetActive(true);
  object->SetParent(parent, false);
  // A pooled tile keeps the turn it had under the board it last served: it must line up with
  // its new board, whose axes the free-tile rule measures along.
  object->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  object->SetLocalScale(glm::vec3(1.0f));
  Tile* tile = object->GetComponent<Tile>();
  if (!tile) {
    // No guard knows this object yet, so it has to go back to its pool before the throw.
    pools.ReleaseObject(tmpl, *object);
    throw LevelBuildError(fmt::format("The template '{}' makes no tile", tmpl->Name()));
  }
  // Must happen before another simple tile is styled, because it reads the face from the TargetID
  // of the shared style.
  ApplyPreparedMaterials(*tile, style, prepared);
  tile->Style = &style;
  return *tile;
}

// Picks the tile's materials from the list prepared for its style; with no list or an empty one
// the tile is left as it is. A legacy special style keeps its body at 0 and its top at 1. A legacy
// main style has one body per face, with the shared top at index kAtlasFaces.
void TilesBuilder::ApplyPreparedMaterials(Tile& tile, TileStyle& style, const ReservedMaterialsMap& prepared) {
  const auto found = prepared.find(StyleKey(style));
  if (found == prepared.end() || found->second.empty()) return;
  const auto& list = found->second;
  // An index outside the list gives null rather than reading past its end.
  auto entry = [&](long index) -> platform::MaterialPtr {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
  };
  auto* imaged = dynamic_cast<TileImaged*>(&tile);
  const bool special = dynamic_cast<TimeTileInfo*>(&style) || dynamic_cast<WildTileInfo*>(&style) ||
                       dynamic_cast<GemTileInfo*>(&style);
  if (style.Legacy()) {
    if (special) {
      tile.InitMaterial = entry(0);
      if (imaged) imaged->TopMaterial = entry(1);
    } else if (style.TargetID) {
      tile.InitMaterial = entry(*style.TargetID);
      if (imaged && dynamic_cast<TileImagedStyle*>(&style)) imaged->TopMaterial = entry(TileImagedStyle::kAtlasFaces);
    }
    return;
  }
  // Here each face owns a run of n entries, one per material slot: face 3 on a two-slot renderer
  // uses entries 6 and 7, and InitMaterial is entry 6.
  const long k = style.TargetID.value_or(0);
  const long n = tile.CachedRender() ? tile.CachedRender()->SlotCount() : 1;
  tile.InitMaterial = entry(k * n);
  // A pooled tile may still hold the materials of its last use, so the list is emptied before it
  // is filled.
  tile.InitMaterials.clear();
  for (long i = 0; i < n; ++i) {
    if (auto m = entry(k * n + i)) tile.InitMaterials.push_back(std::move(m));
  }
}

// Restores the turn first, then the faces, then the tiles. Each step relies on the one before it.
std::unique_ptr<TilesGroup> TilesBuilder::BuildSavedBoard(const SavedBoard& progress) {
  auto board = std::make_unique<TilesGroup>(StyleSet.Get(), ReservedMaterials, &RootNode->Graph().OwnerEngine().Physics());
  board->InitialRotation = progress.InitialRotation;
  board->CurrentRotation = progress.CurrentRotation;
  // The saved positions are set in world space below, so the root must be turned before the tiles
  // are placed; turning it afterwards would swing them away from those positions.
  RootNode->SetLocalRotation(glm::angleAxis(glm::radians(progress.CurrentRotation), glm::vec3(0, 1, 0)));
  // The faces the board showed when it was saved (older saves: every value its own face).
  Faces = BoardFaces();
  // A separate pass, so that the mapping is complete before any tile is dressed. A replaced gem
  // records its face under ParentValue, not under its own value.
  for (const auto& saved : progress.Tiles) {
    if (saved.Face < 0) continue;
    if (saved.Type == TileType::Simple) Faces.Set(saved.Value, saved.Face);
    if (saved.Type == TileType::SpecialGemReplaced) Faces.Set(saved.ParentValue, saved.Face);
  }
  board->Faces = Faces;
  TileGuard guard;
  for (const auto& saved : progress.Tiles) {
    Tile& tile = CreateTileByType(saved.Value, saved.Type);
    guard.tiles.emplace_back(&tile);
    if (auto* time = dynamic_cast<TimeTile*>(&tile)) time->SetTime(saved.TimeLeft);
    if (auto* gem = dynamic_cast<GemReplacementTile*>(&tile)) gem->ParentValue = saved.ParentValue;
    tile.Init();
    tile.Value = saved.Value;
    // With an offset of 10, a tile saved at height 0.5 starts at 10.5, and the grid shift below
    // brings its cell back to 0.5.
    tile.Object().SetPosition(saved.Position + glm::vec3(0.0f, buildOffset_, 0.0f));
    board->AddTile(tile);
  }
  // The tiles now belong to the board, so the guard must not release them.
  guard.tiles.clear();
  board->ShiftGrid({0.0f, -buildOffset_, 0.0f});
  return board;
}

}  // namespace Velonti::Mosaro
