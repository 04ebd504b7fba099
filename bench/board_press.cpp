// One press on a board, with the possible-pairs test that follows it, on boards of 100, 1,000
// and 10,000 tiles; next to a reference that answers the same test with an overlap query that
// scans every hit volume. The board's own query uses the spatial hash, so its cost per tile
// should stay flat as the board grows while the reference grows with the board.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroupExtension.h"
#include "core/ObjectPooler.h"
#include "platform/physics/PhysicsWorld.h"
#include "BenchBoards.h"
#include "BenchEngine.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Velonti::Mosaro;

// A stack of full square layers of the same make-up at every size (100 = 4 layers of 5 x 5,
// 1,000 = 10 of 10 x 10, 10,000 = 25 of 20 x 20), so every tile has as many neighbours whatever
// the size. Only the corners of a full layer are free; every corner gets a value of its own whose
// partner sits inside, so no pair is free and the test visits every tile.
struct PressBench {
  explicit PressBench(int tiles) {
    engine = bench::MakeEngine();
    RegisterTileTemplates(engine->Content());
    auto& root = engine->World().CreateObject("TilesRoot");
    board = std::make_unique<TilesGroup>(&styles, ReservedMaterialsMap{}, &engine->Physics());
    board->ReshuffleRequest = [] {};
    TilesBuilder builder(root, styles, false);

    const int side = tiles <= 100 ? 5 : tiles <= 1000 ? 10 : 20;
    const int layers = tiles / (side * side);
    std::vector<glm::ivec3> corners, inner;
    for (int l = 0; l < layers; ++l) {
      for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
          const bool corner = (r == 0 || r == side - 1) && (c == 0 || c == side - 1);
          (corner ? corners : inner).push_back({c, l, r});
        }
      }
    }
    const float half = (side - 1) / 2.0f;
    std::map<std::tuple<int, int, int>, int> values;
    int next = 0;
    size_t innerAt = 0;
    for (const auto& cell : corners) {
      values[{cell.x, cell.y, cell.z}] = next;
      const auto& partner = inner[innerAt++];
      values[{partner.x, partner.y, partner.z}] = next++;
    }
    for (; innerAt + 1 < inner.size(); innerAt += 2, ++next) {
      values[{inner[innerAt].x, inner[innerAt].y, inner[innerAt].z}] = next;
      values[{inner[innerAt + 1].x, inner[innerAt + 1].y, inner[innerAt + 1].z}] = next;
    }
    for (const auto& [cell, value] : values) {
      Tile& tile = builder.CreateTileByType(value, TileType::Simple);
      tile.Init();
      tile.Value = value;
      tile.Object().SetLocalPosition({std::get<0>(cell) - half, std::get<1>(cell), std::get<2>(cell) - half});
      board->AddTile(tile);
      if (corners.front() == glm::ivec3(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell))) {
        corner = &tile;
      }
      volumes.push_back(tile.GetHitVolume());
    }
    board->InteractionBlocked = false;
  }
  ~PressBench() {
    board->Destroy();
    board.reset();
    ObjectPooler::Of(engine->World()).Clear();
  }

  // The free-tile rule with an overlap query that looks at every volume.
  bool BruteBlocked(const Tile& tile) const {
    const glm::vec3 center = tile.Object().Position();
    const glm::vec3 forward = glm::normalize(tile.Object().TransformDirection({0, 0, 1}));
    const glm::vec3 right = glm::normalize(tile.Object().TransformDirection({1, 0, 0}));
    int onForward = 0, onRight = 0;
    for (platform::BoxHitVolume* v : volumes) {
      if (!v->IsQueryable() || v == tile.GetHitVolume()) continue;
      if (!platform::PhysicsWorld::SphereIntersectsBox(center, 1.2f, v->ComputeWorldBox())) continue;
      const glm::vec3 d = glm::normalize(v->Object().Position() - center);
      const float f = glm::dot(d, forward);
      if (f >= 0.9f || -f >= 0.9f) {
        ++onForward;
      } else {
        const float r = glm::dot(d, right);
        if (r >= 0.9f || -r >= 0.9f) ++onRight;
      }
    }
    return onForward == 2 || onRight == 2;
  }
  bool BruteHasPairs() const {
    for (const auto& [value, tiles] : TilesGroupExtension::GetSortedTilesByValue(*board)) {
      int free = 0;
      for (const Tile* t : tiles) {
        if (!BruteBlocked(*t) && ++free >= 2) return true;
      }
    }
    return false;
  }

  std::unique_ptr<platform::Engine> engine;
  bench::BenchStyles look;
  TileStyleSet& styles = look.styles;
  std::unique_ptr<TilesGroup> board;
  Tile* corner = nullptr;
  std::vector<platform::BoxHitVolume*> volumes;
};

void BM_PressWithPossiblePairsTest(benchmark::State& state) {
  PressBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Pressing the selected corner again: unlight, select, light, then the stuck test.
    bench.board->OnTilePressed(*bench.corner);
  }
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressWithPossiblePairsTest)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ReferenceScanEveryVolume(benchmark::State& state) {
  PressBench bench(static_cast<int>(state.range(0)));
  bool pairs = false;
  for (auto _ : state) {
    pairs = bench.BruteHasPairs();
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceScanEveryVolume)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The overlap query alone, once around every tile.
void BM_OverlapQueryPerTile(benchmark::State& state) {
  PressBench bench(static_cast<int>(state.range(0)));
  std::vector<platform::BoxHitVolume*> out;
  std::vector<glm::vec3> centers;
  for (const auto& t : bench.board->Tiles) centers.push_back(t->Object().Position());
  for (auto _ : state) {
    size_t n = 0;
    for (const auto& c : centers) { bench.engine->Physics().OverlapSphere(c, 1.2f, out); n += out.size(); }
    benchmark::DoNotOptimize(n);
  }
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlapQueryPerTile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
