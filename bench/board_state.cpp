// A press with its possible-pairs test answered from the board's state (BoardState), on boards
// of 100, 1,000 and 10,000 tiles, against the same press on the same board answered by overlap
// queries (a board whose tiles share no grid: one stray tile half a unit off it), and the
// state's possible-pairs test alone. Full square layers: only the corners are free, and each
// corner has a face of its own, so no pair is free and the test visits every tile.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "core/ObjectPooler.h"
#include "BenchBoards.h"
#include "BenchEngine.h"

namespace {

using namespace Velonti::Mosaro;

struct StateBench {
  StateBench(int tiles, bool offGrid) {
    engine = bench::MakeEngine();
    RegisterTileTemplates(engine->Content());
    auto& root = engine->World().CreateObject("TilesRoot");
    board = std::make_unique<TilesGroup>(&look.styles, ReservedMaterialsMap{}, &engine->Physics());
    board->ReshuffleRequest = [] {};
    TilesBuilder builder(root, look.styles, false);
    const int side = tiles <= 100 ? 5 : tiles <= 1000 ? 10 : 20;
    const int layers = tiles / (side * side);
    int inner = 0;
    int corners = 0;
    auto place = [&](int value, const glm::vec3& at) -> Tile& {
      Tile& tile = builder.CreateTileByType(value, TileType::Simple);
      tile.Init();
      tile.Value = value;
      tile.Object().SetLocalPosition(at);
      board->AddTile(tile);
      return tile;
    };
    for (int l = 0; l < layers; ++l) {
      for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
          const bool corner = (r == 0 || r == side - 1) && (c == 0 || c == side - 1);
          const int value = corner ? 100000 + corners++ : inner++ / 2;
          Tile& tile = place(value, {static_cast<float>(c), static_cast<float>(l), static_cast<float>(r)});
          if (!pressed) pressed = &tile;
        }
      }
    }
    if (offGrid) place(200000, {-10.5f, 0.0f, -10.0f});
    board->InteractionBlocked = false;
  }
  ~StateBench() {
    board->Destroy();
    board.reset();
    ObjectPooler::Of(engine->World()).Clear();
  }

  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  std::unique_ptr<TilesGroup> board;
  Tile* pressed = nullptr;
};

void PerTile(benchmark::State& state) {
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PressAnsweredFromState(benchmark::State& state) {
  StateBench bench(static_cast<int>(state.range(0)), false);
  if (!bench.board->StateInStep()) state.SkipWithError("the board's state is not in step");
  for (auto _ : state) {
    // Pressing the selected corner again: unlight, select, light, then the stuck test.
    bench.board->OnTilePressed(*bench.pressed);
  }
  PerTile(state);
}
BENCHMARK(BM_PressAnsweredFromState)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PressAnsweredByOverlapQueries(benchmark::State& state) {
  StateBench bench(static_cast<int>(state.range(0)), true);
  if (bench.board->HasGrid()) state.SkipWithError("the board still has a grid");
  for (auto _ : state) bench.board->OnTilePressed(*bench.pressed);
  PerTile(state);
}
BENCHMARK(BM_PressAnsweredByOverlapQueries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StatePossiblePairsAlone(benchmark::State& state) {
  StateBench bench(static_cast<int>(state.range(0)), false);
  const BoardState value = bench.board->State();
  for (auto _ : state) benchmark::DoNotOptimize(value.HasPosibleMatchPairs());
  PerTile(state);
}
BENCHMARK(BM_StatePossiblePairsAlone)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
