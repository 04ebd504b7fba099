#pragma once
// A board on the test engine: the built-in tile templates, pooled tiles placed one unit apart
// under a root node (column along +x, layer along +y, row along +z), a style set made in code
// with prepared materials and named sound clips, and a record of everything the board says.
//
//   auto& board = MakeBoard({{0, 0, 0, 1, "A"}, {1, 0, 0, 2, "B"}});
//   Press("A");
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "board/GemReplacementTile.h"
#include "board/GemTile.h"
#include "board/TileAudioClips.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TileTemplates.h"
#include "board/TilesGroup.h"
#include "board/TimeTile.h"
#include "board/WildTile.h"
#include "core/ObjectPooler.h"
#include "support/EngineFixture.h"

namespace testsupport {

struct TileCell {
  TileCell(int c, int l, int r, int v = 0, std::string n = {},
           Velonti::Mosaro::TileType t = Velonti::Mosaro::TileType::Simple)
      : column(c), layer(l), row(r), value(v), name(std::move(n)), type(t) {}

  int column = 0;
  int layer = 0;
  int row = 0;
  int value = 0;
  std::string name;  // the tile object's name (for finding it again); empty: "c,l,r"
  Velonti::Mosaro::TileType type = Velonti::Mosaro::TileType::Simple;
};

class BoardTest : public EngineTest {
 protected:
  using Tile = Velonti::Mosaro::Tile;
  using TileType = Velonti::Mosaro::TileType;

  BoardTest() {
    namespace M = Velonti::Mosaro;
    auto& content = Engine().Content();
    M::RegisterTileTemplates(content);
    atlas = std::make_shared<platform::Texture>("atlas", 1024, 896);

    mainStyle = &Adopt<M::TileImagedStyle>("test/MainStyle");
    mainStyle->tileTexture.Set(atlas);
    timeStyle = &Adopt<M::TimeTileInfo>("test/TimeStyle");
    wildStyle = &Adopt<M::WildTileInfo>("test/WildStyle");
    gemStyle = &Adopt<M::GemTileInfo>("test/GemStyle");
    gemReplacementStyle = &Adopt<M::GemReplacementTileStyle>("test/GemReplacementStyle");
    gemStyle->GemReplacementTileStyle.Set(gemReplacementStyle);
    for (M::TileImagedStyle* special : {static_cast<M::TileImagedStyle*>(timeStyle),
                                        static_cast<M::TileImagedStyle*>(wildStyle),
                                        static_cast<M::TileImagedStyle*>(gemStyle)}) {
      special->tileTexture.Set(atlas);
    }

    clips = &Adopt<M::TileAudioClips>("test/Clips");
    clips->SelectClip.Set(std::make_shared<platform::AudioClip>("select"));
    clips->BlockedClip.Set(std::make_shared<platform::AudioClip>("blocked"));

    styleSet = &Adopt<M::TileStyleSet>("test/StyleSet");
    styleSet->MainStyle.Set(mainStyle);
    styleSet->SpecialTimeTileInfo.Set(timeStyle);
    styleSet->SpecialWildTileInfo.Set(wildStyle);
    styleSet->SpecialGemTileInfo.Set(gemStyle);
    styleSet->AudioClips.Set(clips);

    for (M::TileStyle* style : {static_cast<M::TileStyle*>(mainStyle), static_cast<M::TileStyle*>(timeStyle),
                                static_cast<M::TileStyle*>(wildStyle), static_cast<M::TileStyle*>(gemStyle)}) {
      prepared[M::StyleKey(*style)] = style->GetStyleMaterials(World());
    }
    root = &World().CreateObject("TilesRoot");
  }

  template <typename T>
  T& Adopt(const std::string& path) {
    return static_cast<T&>(Engine().Content().Adopt(path, std::make_unique<T>()));
  }

  // A new board of the cells (the previous one is discarded). Interaction is enabled and one
  // frame has run, so the tiles have had their first frame; the sound history is cleared.
  Velonti::Mosaro::TilesGroup& MakeBoard(const std::vector<TileCell>& cells) {
    if (board) board->Destroy();
    board = std::make_unique<Velonti::Mosaro::TilesGroup>(styleSet, prepared, &Engine().Physics());
    for (const TileCell& cell : cells) board->AddTile(MakeTile(cell));
    board->InteractionBlocked = false;
    Step();
    Engine().Audio().ClearHistory();
    return *board;
  }

  // A pooled tile of the cell's kind, placed and initialised (not added to a board).
  Tile& MakeTile(const TileCell& cell) {
    namespace M = Velonti::Mosaro;
    M::TileStyle* style = cell.type == TileType::Simple ? styleSet->GetStyleById(cell.value)
                          : cell.type == TileType::SpecialGemReplaced
                              ? static_cast<M::TileStyle*>(gemReplacementStyle)
                              : styleSet->GetSpecialTileInfo(cell.type);
    const platform::ObjectTemplate* objectTemplate = style->Template();
    if (!M::ObjectPooler::Of(World()).HasObjectPool(objectTemplate)) M::ObjectPooler::Of(World()).CreatePoolFromTemplate(objectTemplate, 2, true, false);
    platform::SceneObject& object = *M::ObjectPooler::Of(World()).GetObjectFromPool(objectTemplate);
    object.SetActive(true);
    object.SetParent(root, false);
    object.SetLocalPosition(glm::vec3(cell.column, cell.layer, cell.row));
    object.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.SetName(cell.name.empty() ? std::to_string(cell.column) + "," + std::to_string(cell.layer) + "," +
                                           std::to_string(cell.row)
                                     : cell.name);
    Tile& tile = *object.GetComponent<Tile>();
    const auto list = prepared.find(M::StyleKey(*style));
    if (list != prepared.end() && !list->second.empty()) {
      auto* imaged = dynamic_cast<M::TileImaged*>(&tile);
      // Entries the list does not have stay empty (a face id beyond the atlas, say).
      auto entry = [&](size_t i) { return i < list->second.size() ? list->second[i] : platform::MaterialPtr(); };
      if (cell.type != TileType::Simple) {
        tile.InitMaterial = entry(0);
        if (imaged) imaged->TopMaterial = entry(1);
      } else {
        tile.InitMaterial = entry(static_cast<size_t>(cell.value));
        if (imaged) imaged->TopMaterial = entry(48);
      }
    }
    tile.Style = style;
    tile.Init();
    tile.Value = cell.value;
    return tile;
  }

  // The tile whose object has the name (on the current board).
  Tile& T(const std::string& name) {
    for (const auto& handle : board->Tiles) {
      if (handle && handle->Object().Name() == name) return *handle;
    }
    for (Tile* tile : World().FindObjectsOfType<Tile>(true)) {
      if (tile->Object().Name() == name) return *tile;
    }
    throw std::runtime_error("no tile named " + name);
  }

  void Press(const std::string& name) { T(name).OnPointerDown(platform::PointerEventData{}); }

  // The clips played since the board was made, as "name@volume".
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& sound : Engine().Audio().History()) out.push_back(sound.clip + "@" + Volume(sound.volume));
    return out;
  }

  static std::string Volume(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
  }

  std::shared_ptr<platform::Texture> atlas;
  Velonti::Mosaro::TileImagedStyle* mainStyle = nullptr;
  Velonti::Mosaro::TimeTileInfo* timeStyle = nullptr;
  Velonti::Mosaro::WildTileInfo* wildStyle = nullptr;
  Velonti::Mosaro::GemTileInfo* gemStyle = nullptr;
  Velonti::Mosaro::GemReplacementTileStyle* gemReplacementStyle = nullptr;
  Velonti::Mosaro::TileAudioClips* clips = nullptr;
  Velonti::Mosaro::TileStyleSet* styleSet = nullptr;
  Velonti::Mosaro::ReservedMaterialsMap prepared;
  platform::SceneObject* root = nullptr;
  std::unique_ptr<Velonti::Mosaro::TilesGroup> board;
};

}  // namespace testsupport
