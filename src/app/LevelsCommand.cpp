#include "app/LevelsCommand.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <iostream>
#include <map>
#include <set>

#include "board/AssetReference.h"
#include "board/GemTileInfo.h"
#include "board/TileImagedStyle.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "board/Xml/LevelInfoParser.h"
#include "core/ObjectPooler.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace Velonti::Mosaro::App {
namespace {

// A headless engine with the built-in tile templates and a plain picture style set: enough to
// build any level the way the game does, without touching the player's data.
class Workshop {
 public:
  explicit Workshop(const Options& options) : data_(MakeTempDir()) {
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    platform::EngineSettings settings;
    settings.contentDir = options.contentDir;
    settings.dataDir = data_;
    settings.seed = options.seed;
    settings.inMemoryPreferences = true;
    engine_ = std::make_unique<platform::Engine>(std::move(settings));
    RegisterTileTemplates(engine_->Content());
    RegisterBoardAssetTypes(engine_->Content());
    styleSet_.MainStyle.Set(&mainStyle_);
    styleSet_.SpecialTimeTileInfo.Set(&timeStyle_);
    styleSet_.SpecialWildTileInfo.Set(&wildStyle_);
    styleSet_.SpecialGemTileInfo.Set(&gemStyle_);
    root_ = &engine_->World().CreateObject("TilesRoot");
  }
  ~Workshop() {
    ObjectPooler::Clear();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  std::unique_ptr<TilesGroup> Build(const Xml::Level& level, bool collection) {
    TilesBuilder builder(*root_, styleSet_, collection);
    return builder.BuildLevel(0.0f, &level, nullptr);
  }
  platform::SceneObject& Root() { return *root_; }

 private:
  static std::filesystem::path MakeTempDir() {
    auto dir = std::filesystem::temp_directory_path() / fmt::format("mosaro-levels-{}", ::getpid());
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::filesystem::path data_;
  std::unique_ptr<platform::Engine> engine_;
  TileImagedStyle mainStyle_;
  TimeTileInfo timeStyle_;
  WildTileInfo wildStyle_;
  GemTileInfo gemStyle_;
  TileStyleSet styleSet_;
  platform::SceneObject* root_ = nullptr;
};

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
  Workshop workshop(options);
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
      auto board = workshop.Build(level, options.collection);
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
  Workshop workshop(options);
  std::unique_ptr<TilesGroup> board;
  try {
    board = workshop.Build(*level, options.collection);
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
