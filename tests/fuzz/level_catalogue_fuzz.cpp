// The level catalogue (XML) as a mode and `mosaro levels check` read it: parsed, then every
// level built.
#include "FuzzSupport.h"
#include "LevelFuzzing.h"
#include "board/Xml/LevelInfoParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro::Xml;
  LevelsInfo catalogue;
  try {
    catalogue = LevelInfoParser::ParseLevelsInfo(fuzzsupport::Text(data, size));
  } catch (const LevelsInfoError&) {
    return 0;
  }
  fuzzsupport::BuildEveryLevel(catalogue);
  return 0;
}
