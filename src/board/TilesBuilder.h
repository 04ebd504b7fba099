#pragma once
// Turns a level, or a saved board, into a board: one tile per tile of the level, taken from the
// object pools, given its style and prepared materials, placed on the unit grid centred on the
// board's root node. One builder is made per level load.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/TileSerializationInfo.h"
#include "board/TileStyle.h"
#include "board/TileStyleSet.h"
#include "board/TileType.h"
#include "board/TilesGroup.h"
#include "board/Xml/Level.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

// A level that cannot be built; the message names the level and the fault.
class LevelBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layout of a level as the builder reads it: X columns, Z rows, Y layers.
struct LevelLayout {
  int X = 0;
  int Z = 0;
  int Y = 0;
  int codedCells = 0;
  int tiles = 0;  // the sum of the tile entries' counts
};

class TilesBuilder {
 public:
  static constexpr const char* kTimeTileUrl = "TimeTile-0";
  // The most tiles a board holds (a level's tile entries, a saved board): far above any layout
  // the game ships, and low enough that building and playing such a board stays quick.
  static constexpr int kMaxTiles = 2000;

  // isCollectionMode: whether the building mode is the collection mode (only then do
  // "TimeTile-0" entries make time tiles).
  TilesBuilder(platform::SceneObject& rootNode, TileStyleSet& styleSet, bool isCollectionMode);
  TilesBuilder(platform::SceneObject& rootNode, TileStyleSet& styleSet, ReservedMaterialsMap reservedMaterials,
               bool isCollectionMode);

  platform::ObjectHandle RootNode;
  platform::Handle<TileStyleSet> StyleSet;
  ReservedMaterialsMap ReservedMaterials;
  // The faces of the board being built (set by BuildLevel, handed to the board); tiles made by
  // CreateTileByType show the face of their value. A builder that makes tiles for a board that
  // exists takes that board's.
  BoardFaces Faces;

  // Builds the saved board when one is given (and holds tiles), otherwise the level. Throws
  // LevelBuildError when the level cannot be built; no board is left behind.
  std::unique_ptr<TilesGroup> BuildLevel(float buildOffset, const Xml::Level* level, const SavedBoard* saved);

  // Reads and checks the layout of a level; throws LevelBuildError as the build would.
  static LevelLayout ReadLayout(const Xml::Level& level);
  // The id a message names a level by.
  static std::string LevelName(const Xml::Level& level);

  // Makes a tile of a kind and face value from the pools, parented under the root, with its
  // style and the prepared materials of the value's face (Faces); Init is left to the caller.
  Tile& CreateTileByType(int faceValue, TileType kind);

  // The tile making shared with the board's substitutions: takes an object of the style's
  // template from its pool (making the pool when needed), activates it, parents it under
  // `parent`, gives it the materials prepared for the style and the style; the pools are the
  // world's. Init is left to the caller. Throws LevelBuildError when the style cannot make a tile.
  static Tile& MakeTile(platform::SceneGraph& world, TileStyle& style, platform::SceneObject* parent,
                        const ReservedMaterialsMap& prepared);

 private:
  std::unique_ptr<TilesGroup> BuildLevelFromInfo(const Xml::Level& level);
  std::unique_ptr<TilesGroup> BuildSavedBoard(const SavedBoard& saved);
  std::vector<Tile*> CreateReserve(const Xml::Level& level);
  TileStyle* StyleFor(int faceValue, TileType kind);
  static void ApplyPreparedMaterials(Tile& tile, TileStyle& style, const ReservedMaterialsMap& prepared);

  float buildOffset_ = 0.0f;
  bool isCollectionMode_;
};

}  // namespace Velonti::Mosaro
