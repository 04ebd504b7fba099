// The solver on every level of every catalogue in content/Levels: one deal per level (seeded,
// so every run solves the same boards), its time, the search nodes it took and its answer
// (outcome: 0 solvable, 1 unsolvable, 2 unknown). BM_SolverDealsPerLevel/<catalogue> solves a
// whole catalogue's twenty deals per level, as `mosaro levels check --solve` does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelDeals.h"
#include "board/Xml/LevelInfoParser.h"
#include "platform/storage/AtomicFile.h"

namespace {

using namespace Velonti::Mosaro;

// The path is fixed at compile time through MOSARO_SOURCE_DIR, so the benchmark finds its levels
// whatever folder it is started from.
const std::filesystem::path kContent = std::filesystem::path(MOSARO_SOURCE_DIR) / "content";

struct Catalogue {
  std::string name;
  Xml::LevelsInfo levels;
};

std::vector<Catalogue> LoadCatalogues() {
  std::vector<Catalogue> catalogues;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Levels")) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting the paths keeps the benchmarks in the same
  // order on every run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const auto text = platform::ReadFile(file);
    // A file that cannot be read is left out, so its catalogue simply has no benchmarks.
    if (!text) continue;
    catalogues.push_back({file.stem().string(), Xml::LevelInfoParser::ParseLevelsInfo(*text)});
  }
  return catalogues;
}

// Loaded once, on the first call, and constant from then on. The registered benchmarks keep
// pointers to its elements, so the vector must not be changed or rebuilt while they can still run.
const std::vector<Catalogue>& Catalogues() {
  static const std::vector<Catalogue> catalogues = LoadCatalogues();
  return catalogues;
}

// Compares the file's stem exactly, so renaming one of these four files changes how its levels are
// dealt.
bool IsCollection(const std::string& catalogue) {
  return catalogue != "Endless" && catalogue != "Relaxation" && catalogue != "Tutorial" && catalogue != "Daily";
}

void SolveOneLevel(benchmark::State& state, const Catalogue* catalogue, size_t index) {
  LevelWorkshop workshop(kContent, 1);
  const Xml::Level& level = catalogue->levels.Levels[index];
  // Dealt before the timed loop, from a workshop made anew with the same seed on each call, so
  // only the solving is measured.
  const BoardState deal = DealLevel(workshop, level, IsCollection(catalogue->name));
  SolverResult result;
  for (auto _ : state) {
    result = BoardSolver().Solve(deal);
    benchmark::DoNotOptimize(result.nodes);
  }
  state.counters["tiles"] = deal.Count();
  state.counters["nodes"] = static_cast<double>(result.nodes);
  state.counters["outcome"] = static_cast<double>(static_cast<int>(result.outcome));
}

void SolveCatalogueDeals(benchmark::State& state, const Catalogue* catalogue) {
  LevelWorkshop workshop(kContent, 1);
  std::vector<BoardState> deals;
  for (const Xml::Level& level : catalogue->levels.Levels) {
    // All deals are made up front and kept in memory: 30 levels would give 600 boards.
    for (int deal = 0; deal < 20; ++deal) deals.push_back(DealLevel(workshop, level, IsCollection(catalogue->name)));
  }
  uint64_t nodes = 0;
  int unknown = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counters describe one pass over the deals and not the sum of all
    // passes.
    nodes = 0;
    unknown = 0;
    for (const BoardState& deal : deals) {
      const SolverResult result = BoardSolver().Solve(deal);
      nodes += result.nodes;
      unknown += result.outcome == SolverOutcome::Unknown ? 1 : 0;
    }
  }
  state.counters["deals"] = static_cast<double>(deals.size());
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["unknown"] = unknown;
}

// Initialising this constant registers the benchmarks before main runs, as their names depend on
// the files found.
const bool registered = [] {
  for (const Catalogue& catalogue : Catalogues()) {
    for (size_t i = 0; i < catalogue.levels.Levels.size(); ++i) {
      // A level without an Id is named by its zero-based index, so the third one ends in "/2".
      const std::string id = catalogue.levels.Levels[i].Id.value_or(std::to_string(i));
      benchmark::RegisterBenchmark(("BM_SolveLevel/" + catalogue.name + "/" + id).c_str(), SolveOneLevel, &catalogue, i)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("BM_SolverDealsPerLevel/" + catalogue.name).c_str(), SolveCatalogueDeals, &catalogue)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
