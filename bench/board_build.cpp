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
#include "board/Xml/LevelInfoParser.h"
#include "core/ObjectPooler.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Velonti::Mosaro;

struct BuildBench {
  explicit BuildBench(int tiles) {
    engine = bench::MakeEngine();
    RegisterTileTemplates(engine->Content());
    catalogue = Xml::LevelInfoParser::ParseLevelsInfo(bench::SquareLayersLevelXml(10, tiles / 100));
    root = &engine->World().CreateObject("TilesRoot");
  }
  ~BuildBench() { ObjectPooler::Clear(); }

  size_t Build() {
    TilesBuilder builder(*root, styles, false);
    board = builder.BuildLevel(0.0f, &catalogue.Levels.at(0), nullptr);
    return board->Tiles.size();
  }
  void Release() {
    board->Destroy();
    board.reset();
  }
  // The pools and every tile in them go too.
  void DestroyAll() {
    Release();
    for (const auto& pool : ObjectPooler::objectPools()) {
      if (platform::SceneObject* poolRoot = pool->PoolRoot.Get()) engine->World().Destroy(*poolRoot);
    }
    ObjectPooler::Clear();
  }

  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  TileStyleSet& styles = look.styles;
  Xml::LevelsInfo catalogue;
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
