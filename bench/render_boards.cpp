// Drawing a board of picture tiles offscreen (640 x 480), with boards of 100, 500 and 2,000
// tiles: instanced, where the draw calls stay the same whatever the size, next to the reference
// that draws one renderer at a time. CPU time is the time of the thread that submits the frame
// (with a software driver the rasterising threads come on top); each frame ends with a read of
// one pixel, so every frame is finished before the next one starts.
//
// Needs a display: run it under `xvfb-run -a` (LIBGL_ALWAYS_SOFTWARE=1 for the software driver).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/Xml/LevelInfoParser.h"
#include "core/ObjectPooler.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "BenchBoards.h"
#include "BenchGl.h"
#include "BenchEngine.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Velonti::Mosaro;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A level of full square layers: 100 = 4 layers of 5 x 5, 500 = 5 of 10 x 10, 2,000 = 5 of 20 x 20.
std::string LevelXml(int tiles) {
  const int side = tiles <= 100 ? 5 : tiles <= 500 ? 10 : 20;
  return bench::SquareLayersLevelXml(side, tiles / (side * side));
}

struct RenderBench {
  explicit RenderBench(int tiles) {
    engine = bench::MakeEngine();
    engine->Input().SetScreenSize({kWidth, kHeight});
    RegisterTileTemplates(engine->Content());

    main.tileTexture.Set(std::make_shared<platform::Texture>("atlas", 1024, 896));
    ReservedMaterialsMap prepared;
    prepared[StyleKey(main)] = main.GetStyleMaterials(engine->World());
    auto& root = engine->World().CreateObject("TilesRoot");
    const auto catalogue = Xml::LevelInfoParser::ParseLevelsInfo(LevelXml(tiles));
    TilesBuilder builder(root, styles, prepared, false);
    board = builder.BuildLevel(0.0f, &catalogue.Levels.at(0), nullptr);

    auto& eye = engine->World().CreateObject("Camera");
    const glm::vec3 at{0.0f, 16.0f, -26.0f};
    eye.SetPosition(at);
    eye.SetRotation(glm::quatLookAtLH(glm::normalize(-at), glm::vec3(0, 1, 0)));
    eye.AddComponent<platform::Camera>().fieldOfView = 50.0f;
    renderer = std::make_unique<platform::GlRenderer>();
  }
  ~RenderBench() {
    renderer.reset();
    board->Destroy();
    board.reset();
    ObjectPooler::Of(engine->World()).Clear();
  }

  void Frame() {
    renderer->RenderOffscreen(*engine, kWidth, kHeight);
    benchmark::DoNotOptimize(renderer->ReadPixels(1, 1));
  }

  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  TileImagedStyle& main = look.main;
  TileStyleSet& styles = look.styles;
  std::unique_ptr<TilesGroup> board;
  std::unique_ptr<platform::GlRenderer> renderer;
};

void Run(benchmark::State& state, bool instancing) {
  if (!bench::GlBenchContext()) {
    state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run -a)");
    return;
  }
  bench::GlBenchContext()->MakeCurrent();
  const int tiles = static_cast<int>(state.range(0));
  RenderBench bench(tiles);
  bench.renderer->SetInstancing(instancing);
  bench.Frame();  // meshes made and textures loaded outside the measurement
  for (auto _ : state) bench.Frame();
  const auto& stats = bench.renderer->LastFrameStats();
  state.counters["tiles"] = static_cast<double>(bench.board->Tiles.size());
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
}

void BM_RenderBoardInstanced(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_RenderBoardInstanced)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RenderBoardOneRendererAtATime(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_RenderBoardOneRendererAtATime)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
