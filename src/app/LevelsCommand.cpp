#include "app/LevelsCommand.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <set>

#include "board/LevelWorkshop.h"
#include "board/TilesBuilder.h"
#include "board/Xml/LevelInfoParser.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace Velonti::Mosaro::App {
namespace {

// The engine the level tools build on, quiet but for errors.
std::unique_ptr<LevelWorkshop> MakeWorkshop(const Options& options) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  return std::make_unique<LevelWorkshop>(options.contentDir, options.seed);
}

// What a buildable level may still get wrong.
std::vector<std::string> Problems(const Xml::Level& level, const LevelLayout& layout) {
  std::vector<std::string> problems;
  if (layout.codedCells < layout.tiles) {
    problems.push_back(fmt::format("the layout has {} coded cells for {} tiles: {} tiles are left over",
                                   layout.codedCells, layout.tiles, layout.tiles - layout.codedCells));
  }
  std::map<int, long> perFace;
  std::set<char> codes;
  for (const auto& info : level.TileImages.Tile) {
    if (info.Code && info.Code->size() == 1) codes.insert((*info.Code)[0]);
    const auto face = Xml::ParseDecimalInt(info.Url.value_or(""));
    if (face) perFace[*face] += info.Count;
  }
  for (const auto& [face, count] : perFace) {
    if (count % 2 != 0) problems.push_back(fmt::format("face {} has {} tiles: one of them can never be matched", face, count));
  }
  if (!codes.empty()) {
    std::set<char> orphans;
    const auto& layers = level.TileStructure.Layers;
    for (int l = 0; l < layout.Y; ++l) {
      for (int r = 0; r < layout.Z; ++r) {
        const auto& row = layers[static_cast<size_t>(l)].Rows[static_cast<size_t>(r)];
        for (int c = 0; c < layout.X; ++c) {
          const char code = row[static_cast<size_t>(c)];
          if (code != '0' && !codes.count(code)) orphans.insert(code);
        }
      }
    }
    for (char code : orphans) {
      problems.push_back(fmt::format("the code '{}' has no tile entry: its cells get random tiles", code));
    }
  }
  return problems;
}

int Check(const Xml::LevelsInfo& catalogue, const Options& options) {
  const auto workshop = MakeWorkshop(options);
  int failed = 0;
  int warnings = 0;
  for (const auto& level : catalogue.Levels) {
    const std::string name = TilesBuilder::LevelName(level);
    try {
      const LevelLayout layout = TilesBuilder::ReadLayout(level);
      for (const auto& problem : Problems(level, layout)) {
        std::cout << "Level " << name << ": " << problem << "\n";
        ++warnings;
      }
      auto board = workshop->Build(level, options.collection);
      board->Destroy();
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n";
      ++failed;
    }
  }
  std::cout << fmt::format("{} levels checked: {} cannot be built, {} other problems\n", catalogue.Levels.size(), failed,
                           warnings);
  return failed > 0 ? 1 : 0;
}

int Build(const Xml::LevelsInfo& catalogue, const Options& options) {
  const Xml::Level* level = catalogue.GetLevel(options.levelId);
  if (!level) {
    std::cerr << "mosaro: " << options.levelsFile.string() << " has no level with the id '" << options.levelId << "'\n";
    return 1;
  }
  const auto workshop = MakeWorkshop(options);
  std::unique_ptr<TilesGroup> board;
  try {
    board = workshop->Build(*level, options.collection);
  } catch (const std::exception& e) {
    std::cerr << "mosaro: " << e.what() << "\n";
    return 1;
  }
  nlohmann::ordered_json out;
  out["id"] = level->Id.value_or("");
  out["initial_rotation"] = board->InitialRotation;
  auto& tiles = out["tiles"] = nlohmann::ordered_json::array();
  for (const auto& handle : board->Tiles) {
    const Tile& tile = *handle;
    const glm::vec3 p = tile.Object().LocalPosition();
    nlohmann::ordered_json t;
    t["value"] = tile.Value;
    t["type"] = TileTypeName(tile.Type());
    t["code"] = tile.Code;
    t["position"] = {p.x, p.y, p.z};
    tiles.push_back(std::move(t));
  }
  std::cout << out.dump() << "\n";
  board->Destroy();
  return 0;
}

}  // namespace

int RunLevelsCommand(const Options& options) {
  const auto text = platform::ReadFile(options.levelsFile);
  if (!text) {
    std::cerr << "mosaro: cannot read " << options.levelsFile.string() << "\n";
    return 1;
  }
  Xml::LevelsInfo catalogue;
  try {
    catalogue = Xml::LevelInfoParser::ParseLevelsInfo(*text);
  } catch (const std::exception& e) {
    std::cout << options.levelsFile.string() << ": " << e.what() << "\n";
    return 1;
  }
  return options.command == Command::LevelsCheck ? Check(catalogue, options) : Build(catalogue, options);
}

}  // namespace Velonti::Mosaro::App
