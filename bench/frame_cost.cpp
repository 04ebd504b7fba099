// One engine frame of a game: the endless mode's game scene with its whole interface (the
// heads-up display, the buttons, the backdrop) and its own board, plus a board of 500, 1,000 or
// 2,000 tiles (layers of 10 x 10) in the middle of it.
//   BM_GameFrame         update and render (the real renderer, offscreen, 1280 x 720)
//   BM_GameFrameUpdate   update only (the frame of the headless game, tools and tests)
// The figure that matters is the game's own CPU: run it with Mesa's no-op driver so that the
// driver's rasterising does not count:
//   GALLIUM_NOOP=1 xvfb-run -a build/release/bench/bench_frame_cost
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchBoards.h"
#include "BenchGl.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "app/ToolRun.h"
#include "board/TilesBuilder.h"
#include "board/Xml/LevelInfoParser.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Velonti::Mosaro;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct GameFrameBench {
  explicit GameFrameBench(int tiles, bool render) {
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    options.contentDir = MOSARO_BENCH_CONTENT_DIR;
    options.seed = 1;
    data = std::make_unique<App::RunDataFolder>(options, "bench");
    engine = App::MakeSimulatedEngine(options, *data, time, {kWidth, kHeight}, true);
    App::SetUpGame(*engine);
    if (!App::OpenScene(*engine, options.contentDir, App::kGameSceneName, "endless")) {
      throw std::runtime_error("the endless game cannot be opened");
    }
    // Five seconds: the game's own board has landed.
    for (int frame = 0; frame < 150; ++frame) Step(1.0 / 30.0);

    main.tileTexture.Set(std::make_shared<platform::Texture>("atlas", 1024, 896));
    ReservedMaterialsMap prepared;
    prepared[StyleKey(main)] = main.GetStyleMaterials(engine->World());
    auto& root = engine->World().CreateObject("BenchTilesRoot");
    root.SetLocalScale(glm::vec3(0.25f));
    // Layers of 10 x 10, as many as the size asks for.
    catalogue = Xml::LevelInfoParser::ParseLevelsInfo(bench::SquareLayersLevelXml(10, tiles / 100));
    TilesBuilder builder(root, styles, prepared, false);
    board = builder.BuildLevel(0.0f, &catalogue.Levels.at(0), nullptr);
    if (render) renderer = std::make_unique<platform::GlRenderer>();
    Frame();  // meshes made, textures loaded and layouts settled outside the measurement
  }
  ~GameFrameBench() {
    renderer.reset();
    board->Destroy();
    board.reset();
    engine->Shutdown();
    App::TearDownGame(*engine);
  }

  void Step(double seconds) {
    time->Advance(seconds);
    engine->Frame();
  }
  void Frame() {
    Step(1.0 / 60.0);
    if (renderer) {
      renderer->RenderOffscreen(*engine, kWidth, kHeight);
      benchmark::DoNotOptimize(renderer->ReadPixels(1, 1));
    }
  }
  size_t SceneTiles() const { return engine->World().FindObjectsOfType<Tile>().size(); }

  App::Options options;
  std::unique_ptr<App::RunDataFolder> data;
  platform::ManualTimeSource* time = nullptr;
  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  TileImagedStyle& main = look.main;
  TileStyleSet& styles = look.styles;
  Xml::LevelsInfo catalogue;
  std::unique_ptr<TilesGroup> board;
  std::unique_ptr<platform::GlRenderer> renderer;
};

void Run(benchmark::State& state, bool render) {
  if (render) {
    if (!bench::GlBenchContext()) {
      state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run -a)");
      return;
    }
    bench::GlBenchContext()->MakeCurrent();
  }
  GameFrameBench bench(static_cast<int>(state.range(0)), render);
  for (auto _ : state) bench.Frame();
  const double tiles = static_cast<double>(bench.SceneTiles());
  state.counters["tiles"] = tiles;
  state.counters["ns_per_tile"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * tiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = static_cast<double>(bench.engine->World().ObjectCount());
}

void BM_GameFrame(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_GameFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GameFrameUpdate(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_GameFrameUpdate)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
