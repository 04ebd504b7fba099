/*
 * Reads a catalogue of levels and either checks each level in it or builds one and prints its
 * tiles as JSON. A check reads the layout, looks for softer problems, builds the board and, if
 * asked, solves a number of deals, gathering the reports for a closing summary. Both paths build
 * through a workshop made from the same options. Results go to the standard output, and the exit
 * status is 1 when the file, the chosen level or a build fails.
 */
#include "app/LevelsCommand.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <set>

#include "board/LevelDeals.h"
#include "board/LevelWorkshop.h"
#include "board/TilesBuilder.h"
#include "board/Xml/LevelInfoParser.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace Velonti::Mosaro::App {
namespace {

// The engine the level tools build on, quiet but for errors.
std::unique_ptr<LevelWorkshop> MakeWorkshop(const Options& options) {
  // Set before the workshop exists, so that messages from its construction are held back too.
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
  // Counts are summed by face over the entries: a face listed with 2 tiles and again with 1 has 3,
  // which is odd and gets reported. Entries whose Url is not a number are passed over.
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
  // A level whose entries carry no one-character code skips this check, or else each code in its
  // layout would be reported.
  if (!codes.empty()) {
    std::set<char> orphans;
    const auto& layers = level.TileStructure.Layers;
    for (int l = 0; l < layout.Y; ++l) {
      for (int r = 0; r < layout.Z; ++r) {
        // The rows are indexed without a bounds check, so the layout must have been read from this
        // same level.
        const auto& row = layers[static_cast<size_t>(l)].Rows[static_cast<size_t>(r)];
        for (int c = 0; c < layout.X; ++c) {
          const char code = row[static_cast<size_t>(c)];
          // '0' needs no tile entry. The set makes a code used in many cells one problem, not one
          // per cell.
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

// A count as a rounded share of the deals.
int Percent(int count, int deals) { return deals > 0 ? (count * 100 + deals / 2) / deals : 0; }

std::string SolveLine(const std::string& name, const LevelDealsReport& report) {
  // The shares are rounded separately and need not add up to 100: with 8 deals, 7 solvable and 1
  // stuck print as 88% and 13%.
  return fmt::format("Level {}: {} of {} deals can be cleared without a reshuffle ({}%), {} get stuck ({}%), {} unknown\n",
                     name, report.solvable, report.deals, Percent(report.solvable, report.deals), report.stuck,
                     Percent(report.stuck, report.deals), report.unknown);
}

std::string SolveSummary(const std::vector<std::pair<std::string, LevelDealsReport>>& levels) {
  LevelDealsReport total;
  for (const auto& [name, report] : levels) {
    total.deals += report.deals;
    total.solvable += report.solvable;
    total.stuck += report.stuck;
    total.unknown += report.unknown;
  }
  std::vector<std::pair<std::string, LevelDealsReport>> stuck;
  for (const auto& entry : levels) {
    if (entry.second.stuck > 0) stuck.push_back(entry);
  }
  // Sorts by share of stuck deals, highest first, cross-multiplying to avoid division: 2 of 5
  // comes before 3 of 10 because 2 * 10 is more than 3 * 5. Equal shares keep the catalogue's
  // order.
  std::stable_sort(stuck.begin(), stuck.end(), [](const auto& a, const auto& b) {
    return a.second.stuck * b.second.deals > b.second.stuck * a.second.deals;
  });
  std::string most = "no level got stuck";
  if (!stuck.empty()) {
    most = "stuck most often:";
    for (size_t i = 0; i < stuck.size() && i < 5; ++i) {
      most += fmt::format("{} Level {} ({} of {})", i ? "," : "", stuck[i].first, stuck[i].second.stuck, stuck[i].second.deals);
    }
  }
  return fmt::format("{} levels solved, {} deals: {} can be cleared without a reshuffle ({}%), {} get stuck ({}%), {} unknown; {}\n",
                     levels.size(), total.deals, total.solvable, Percent(total.solvable, total.deals), total.stuck,
                     Percent(total.stuck, total.deals), total.unknown, most);
}

int Check(const Xml::LevelsInfo& catalogue, const Options& options) {
  const auto workshop = MakeWorkshop(options);
  // With --json the standard output holds the JSON lines alone; the check's own lines go aside.
  std::ostream& text = options.solve && options.json ? std::cerr : std::cout;
  const BoardSolver solver;
  std::vector<std::pair<std::string, LevelDealsReport>> solved;
  int failed = 0;
  int warnings = 0;
  for (const auto& level : catalogue.Levels) {
    const std::string name = TilesBuilder::LevelName(level);
    // The try block is inside the loop, so a level that throws is counted and the next one is
    // still checked. An error while solving counts as a failure as well.
    try {
      const LevelLayout layout = TilesBuilder::ReadLayout(level);
      for (const auto& problem : Problems(level, layout)) {
        text << "Level " << name << ": " << problem << "\n";
        ++warnings;
      }
      // The board is built only to find out whether building throws, and is destroyed before the
      // deals are solved.
      auto board = workshop->Build(level, options.collection);
      board->Destroy();
      if (options.solve) {
        const LevelDealsReport report = SolveLevelDeals(*workshop, level, options.deals, options.collection, solver);
        // Only levels that got through the solver are stored, so the summary can cover fewer
        // levels than the catalogue has.
        solved.emplace_back(name, report);
        if (options.json) {
          nlohmann::ordered_json line;
          line["id"] = level.Id.value_or("");
          line["deals"] = report.deals;
          line["solvable"] = report.solvable;
          line["stuck"] = report.stuck;
          line["unknown"] = report.unknown;
          std::cout << line.dump() << "\n";
        } else {
          std::cout << SolveLine(name, report);
        }
      }
    } catch (const std::exception& e) {
      text << e.what() << "\n";
      ++failed;
    }
  }
  text << fmt::format("{} levels checked: {} cannot be built, {} other problems\n", catalogue.Levels.size(), failed,
                      warnings);
  if (options.solve && !options.json) std::cout << SolveSummary(solved);
  // Warnings leave the status at 0; only levels that threw make it 1.
  return failed > 0 ? 1 : 0;
}

int Build(const Xml::LevelsInfo& catalogue, const Options& options) {
  // Looked up before the workshop is made, so an unknown id ends the command without starting an
  // engine.
  const Xml::Level* level = catalogue.GetLevel(options.levelId);
  if (!level) {
    std::cerr << "mosaro: " << options.levelsFile.string() << " has no level with the id '" << options.levelId << "'\n";
    return 1;
  }
  const auto workshop = MakeWorkshop(options);
  // Declared after the workshop, so that on every return the board is released first.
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
  // This reference points into the storage of out, which ordered_json keeps in a vector: adding
  // another key to out while tiles is in use could leave it dangling.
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
    // A parse error ends the command here, so neither path sees a half-read catalogue.
    catalogue = Xml::LevelInfoParser::ParseLevelsInfo(*text);
  } catch (const std::exception& e) {
    std::cout << options.levelsFile.string() << ": " << e.what() << "\n";
    return 1;
  }
  return options.command == Command::LevelsCheck ? Check(catalogue, options) : Build(catalogue, options);
}

}  // namespace Velonti::Mosaro::App
