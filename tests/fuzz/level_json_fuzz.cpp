// The JSON level form a daily challenge carries: an array of level objects, each read as the
// catalogue load reads it (the load itself keeps every catalogue for the whole run, which a
// fuzz run cannot afford), then every level built.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "LevelFuzzing.h"
#include "board/Xml/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro::Xml;
  const nlohmann::json levels = nlohmann::json::parse(fuzzsupport::Text(data, size), nullptr, false);
  if (!levels.is_array()) return 0;
  LevelsInfo catalogue;
  for (const nlohmann::json& level : levels) catalogue.Levels.emplace_back(level);
  fuzzsupport::BuildEveryLevel(catalogue);
  return 0;
}
