// Building a board and taking it down again, with boards of 300, 3,000 and 30,000 tiles (layers
// of 10 x 10): the cost per tile should be the same at every size.
//   BM_BuildAndReleaseBoard   the game's way: tiles come from their pools and go back to them
//   BM_BuildAndDestroyBoard   every tile made anew and destroyed with its pools (the scene's own
//                             creation and teardown)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEngine.h"
#include "BenchBoards.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "core/ObjectPooler.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Velonti::Mosaro;

struct BuildBench {
  explicit BuildBench(int tiles) : tiles(tiles) {
    engine = bench::MakeEngine();
    RegisterTileTemplates(engine->Content());
    root = &engine->World().CreateObject("TilesRoot");
  }
  ~BuildBench() { ObjectPooler::Of(engine->World()).Clear(); }

  // A board of layers of 10 x 10, tile by tile as the builder makes a level (a level file holds
  // 2,000 tiles at most): each tile from its pool, placed, on the board.
  size_t Build() {
    TilesBuilder builder(*root, styles, false);
    board = std::make_unique<TilesGroup>(&styles, ReservedMaterialsMap{}, &engine->Physics());
    for (int i = 0; i < tiles; ++i) {
      const int value = (i / 4) % 48;
      Tile& tile = builder.CreateTileByType(value, TileType::Simple);
      tile.Init();
      tile.Value = value;
      tile.Object().SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)});
      board->AddTile(tile);
    }
    return board->Tiles.size();
  }
  void Release() {
    board->Destroy();
    board.reset();
  }
  // The pools and every tile in them go too.
  void DestroyAll() {
    Release();
    for (const auto& pool : ObjectPooler::Of(engine->World()).objectPools()) {
      if (platform::SceneObject* poolRoot = pool->PoolRoot.Get()) engine->World().Destroy(*poolRoot);
    }
    ObjectPooler::Of(engine->World()).Clear();
  }

  int tiles;
  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  TileStyleSet& styles = look.styles;
  platform::SceneObject* root = nullptr;
  std::unique_ptr<TilesGroup> board;
};

void PerTile(benchmark::State& state, size_t tiles) {
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(tiles),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildAndReleaseBoard(benchmark::State& state) {
  BuildBench bench(static_cast<int>(state.range(0)));
  size_t tiles = bench.Build();  // the pools filled outside the measurement
  bench.Release();
  for (auto _ : state) {
    tiles = bench.Build();
    bench.Release();
  }
  PerTile(state, tiles);
}
BENCHMARK(BM_BuildAndReleaseBoard)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_BuildAndDestroyBoard(benchmark::State& state) {
  BuildBench bench(static_cast<int>(state.range(0)));
  size_t tiles = 0;
  for (auto _ : state) {
    tiles = bench.Build();
    bench.DestroyAll();
  }
  PerTile(state, tiles);
}
BENCHMARK(BM_BuildAndDestroyBoard)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
