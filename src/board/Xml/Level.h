#pragma once
// Level records: one puzzle layout (a stack of layers of cells, each cell empty or holding a tile
// code) and the tile kinds that fill the coded cells, plus the level catalogue.
//
// These are plain value records. Text fields that a catalogue may leave out are optional (absent
// is not the same as empty); integer fields default to 0. The records carry several fields the
// game never interprets (NScale, Z, layer Id, Type, Value, Name): they are kept so that a mode can
// copy a level whole and change what it needs.
//
// Layout encoding: character c of row r of layer l describes the cell at column c, row r,
// height l; "0" is an empty cell, any other character is a tile code matched against the Code
// of the tile kinds. Layers run from the bottom of the stack upward.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class RandomGenerator;
}

namespace Velonti::Mosaro::Xml {

// The white space of XML text: space, tab, line feed, carriage return.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal integer as the level format writes them (X, Y, Url, Time, and the integer
// attributes of a catalogue): surrounding XML white space (space, tab, line feed, carriage
// return) is allowed, then an optional sign, then one or more ASCII digits and nothing else.
// Values outside the 32-bit range, empty text and any other character give no value.
std::optional<int> ParseDecimalInt(std::string_view text);

// One layer of the layout.
struct LayerInfo {
  std::vector<std::string> Rows;  // one row string per row, first row first
  std::optional<std::string> Id;  // carried, never interpreted

  friend bool operator==(const LayerInfo&, const LayerInfo&) = default;
};

// The cell layout.
struct TileStructure {
  std::vector<LayerInfo> Layers;  // the first layer is the lowest
  std::optional<std::string> X;   // columns read from each row; absent: length of the first row of the first layer
  std::optional<std::string> Y;   // rows read from each layer; absent: row count of the first layer
  std::optional<std::string> Z;   // carried, never interpreted (the layer count is Layers.size())

  friend bool operator==(const TileStructure&, const TileStructure&) = default;
};

// One tile kind of a level.
struct TileInfo {
  int Count = 0;                     // number of tiles of this kind
  std::optional<std::string> Type;   // carried, never interpreted
  std::optional<std::string> Url;    // face id as a decimal integer, or "TimeTile-0" for time tiles
  std::optional<std::string> Value;  // carried, never interpreted
  std::optional<std::string> Name;   // carried, never interpreted
  std::optional<std::string> Code;   // the layout character that places these tiles
  std::optional<std::string> Time;   // "TimeTile-0" entries: bonus time in milliseconds, decimal

  friend bool operator==(const TileInfo&, const TileInfo&) = default;
};

// The tile kinds that fill a layout.
struct TileImages {
  std::vector<TileInfo> Tile;

  friend bool operator==(const TileImages&, const TileImages&) = default;
};

// One puzzle.
class Level {
 public:
  // An empty level: every text absent, every integer 0.
  Level() = default;

  // A level from the JSON object a downloaded daily challenge carries:
  //   "id", "name"   (strings)  -> Id, Name
  //   "rotation", "difficulty" (numbers) -> Rotation, Difficulty
  //   "layers"  (array of layers, each an array of row strings) -> TileStructure.Layers
  //   "images"  (array of objects with "url", "code", "value" strings and "num" number)
  //             -> TileImages.Tile (Url, Code, Value, Count)
  // The JSON form has no NScale, X, Y, Z, layer Id or tile Type, Name, Time: those stay absent.
  // Outside data never throws here: an absent key, a null or a value of the wrong kind reads
  // as absent text or 0; a non-object level gives the empty level; "layers" or "images" that
  // are not arrays give empty lists; a layer that is not an array gives a layer without rows;
  // a row that is not a string gives an empty row (so the rows after it keep their positions);
  // an image entry that is not an object gives an entry with everything absent. Numbers are
  // taken when they fit a 32-bit integer; fractional numbers are truncated toward zero.
  explicit Level(const nlohmann::json& data);

  std::optional<std::string> NScale;  // carried and copied, never interpreted
  Xml::TileStructure TileStructure;
  Xml::TileImages TileImages;
  std::optional<std::string> Id;      // catalogue key, compared exactly
  int Rotation = 0;                   // base rotation about the vertical axis, degrees
  int Difficulty = 0;                 // difficulty grade
  std::optional<std::string> Name;    // carried and copied, never interpreted

  friend bool operator==(const Level&, const Level&) = default;
};

// The level catalogue: levels in file order.
struct LevelsInfo {
  std::vector<Level> Levels;

  // The first level, in catalogue order, whose Id equals the text exactly; nullptr when none.
  // The pointer is into this catalogue.
  const Level* GetLevel(std::string_view id) const;

  // The random stream of a game that seeds its draws by difficulty.
  static constexpr const char* kDrawSeedStream = "levels";
  // A level drawn uniformly among those whose Difficulty equals the grade, with a new generator
  // on every call, seeded from the next number of `seeds` (a game's kDrawSeedStream, so seeded
  // runs draw the same levels) or, without one, from the clock. The draw itself never disturbs
  // the game's streams. Logs the drawn level's position in the whole catalogue as a bare number
  // (warning level). nullptr, and no log line, when no level has the grade.
  const Level* GetLevelByDifficulty(int grade, platform::RandomGenerator* seeds = nullptr) const;

  friend bool operator==(const LevelsInfo&, const LevelsInfo&) = default;
};

}  // namespace Velonti::Mosaro::Xml
