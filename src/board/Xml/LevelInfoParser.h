#pragma once
// The level catalogue holder: one process-wide catalogue, replaced whole by every load, asked for
// levels by id or by difficulty grade.
//
// XML catalogue format (UTF-8, with or without a byte order mark; no XML namespace):
//
//   <LevelsInfo>
//     <Levels Id="1" Rotation="0" Difficulty="2" Name="...">     one per level, in order
//       <NScale>...</NScale>                                      at most one, optional
//       <TileStructure X="4" Y="3" Z="2">                         X, Y, Z optional
//         <Layers Id="0">                                         one per layer, lowest first
//           <Rows>0110</Rows>                                     one per row, first row first
//         </Layers>
//       </TileStructure>
//       <TileImages>
//         <Tile Count="4" Url="12" Code="a" Type=".." Value=".." Name=".." Time=".."/>
//       </TileImages>
//     </Levels>
//   </LevelsInfo>
//
// Scalars are attributes except NScale, a child element. Lists are repeated elements directly in
// their parent. Unknown elements and attributes are ignored; an absent attribute leaves its text
// absent or its integer 0; of a single child (NScale, TileStructure, TileImages) given twice the
// first counts. Element text is the element's own character data (CDATA included) exactly as
// written. The integer attributes (Rotation, Difficulty, Count) must be decimal integers as
// ParseDecimalInt reads them.
//
// A load fails with LevelsInfoError, and the previous catalogue stays in place, when the text is
// not well-formed XML (checked beyond the XML parser: valid UTF-8 and XML characters only, one
// root element and no text outside it, the XML declaration only at the start, no attribute twice
// on an element, only the predefined entity references and character references of XML
// characters, no '<' in attribute values, no "]]>" in text), when the root element is not
// LevelsInfo, or when an integer attribute is not a valid integer. The message says what is
// wrong and where (level id when known, attribute, line number).
//
// Lifetime of the records handed out: every catalogue the holder has ever stored stays alive for
// the whole run, so a `const Level*` (and the `Infos()` catalogue) returned earlier stays valid
// and unchanged after later loads. Reloading a catalogue equal to one already held reuses that
// one, so loading the same few catalogues again and again (every game start) does not grow memory.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "board/Xml/Level.h"

namespace Velonti::Mosaro::Xml {

// A catalogue that cannot be read (malformed XML, wrong root, bad integer, JSON that is not an
// array of levels).
class LevelsInfoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LevelInfoParser {
 public:
  LevelInfoParser(const LevelInfoParser&) = delete;
  LevelInfoParser& operator=(const LevelInfoParser&) = delete;

  // Reads the bytes as an XML catalogue and makes it the current one. Logs
  // "LevelInfoParser.LoadLevelsInfo() -> Before serialization" before reading and
  // "LevelInfoParser.LoadLevelsInfo() -> After serialization" once stored. Throws LevelsInfoError
  // (without the second log line, keeping the previous catalogue) when the text cannot be read.
  static void LoadLevelsInfo(std::string_view bytes);

  // Makes a new catalogue with one Level per array element, in order (see Level's JSON
  // constructor). Throws LevelsInfoError, keeping the previous catalogue, when the value is not
  // an array.
  static void LoadLevelsInfoJSON(const nlohmann::json& levels);

  // The first level of the current catalogue whose Id is the number's decimal text (7 finds
  // "7", not "07"), or nullptr. Throws std::logic_error("Levels info wasn't loaded...") before
  // any load.
  static const Level* GetLevelInfo(int id);
  // The first level of the current catalogue whose Id equals the text exactly, or nullptr.
  // Throws std::logic_error("Levels info wasn't loaded...") before any load.
  static const Level* GetLevelInfo(std::string_view id);
  // LevelsInfo::GetLevelByDifficulty on the current catalogue (seeded from `seeds`, else from
  // the clock). Calling it before any load is a usage error: throws
  // std::logic_error("Levels info wasn't loaded...").
  static const Level* GetLevelByDifficulty(int grade, platform::RandomGenerator* seeds = nullptr);

  // The current catalogue; nullptr before any load.
  static std::shared_ptr<const LevelsInfo> Infos();
  // Whether a catalogue has been loaded.
  static bool HasInfos();

  // Reads an XML catalogue without storing it (for tools that check catalogues). Throws
  // LevelsInfoError as LoadLevelsInfo does; writes no log line.
  static LevelsInfo ParseLevelsInfo(std::string_view bytes);

 private:
  LevelInfoParser() = default;

  // The holder, made on first use by a load.
  static LevelInfoParser& Instance();
  // The holder when one exists, nullptr otherwise.
  static LevelInfoParser* Existing();
  // The current catalogue, or the "wasn't loaded" error.
  static const LevelsInfo& Current();

  void Store(LevelsInfo infos);

  std::shared_ptr<const LevelsInfo> infos_;
  std::vector<std::shared_ptr<const LevelsInfo>> stored_;  // every catalogue ever stored
};

}  // namespace Velonti::Mosaro::Xml
