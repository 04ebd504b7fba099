#include "board/TileTemplates.h"

#include <memory>
#include <vector>

#include "board/GemReplacementTile.h"
#include "board/GemTile.h"
#include "board/TileColored.h"
#include "board/TileImaged.h"
#include "board/TileStyle.h"
#include "board/TimeTile.h"
#include "board/WildTile.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {
namespace {

constexpr float kHitVolumeSize = 0.95f;
constexpr const char* kSparkleEffect = "Effects/SpecialSparkle";
constexpr const char* kGemReplacementTexture = "textures/tiles/gem_replacement";

platform::AnimationGraph TileAnimations() {
  // The tile's clips are content; without them (an empty content folder) the states only last
  // their time and nothing moves.
  if (auto fromContent = platform::LoadAnimationGraph("Animations/Tile")) return std::move(*fromContent);
  platform::AnimationGraph graph;
  graph.states = {
      {"Idle", 0.0f, true, ""},
      {"Shake", 0.3f, false, "Idle"},
      // Back to idle once the end-of-clip hook has run, so that a pooled tile starts afresh.
      {"Destroy", 0.35f, false, "Idle"},
  };
  graph.transitions = {
      {"Idle", "Shake", "shake", "", std::nullopt, std::nullopt},
      {"Shake", "Shake", "shake", "", std::nullopt, std::nullopt},
      {"", "Destroy", "destroy", "", std::nullopt, std::nullopt},
  };
  return graph;
}

std::vector<platform::MaterialPtr> SharedMaterials(int slots) {
  std::vector<platform::MaterialPtr> materials;
  for (int i = 0; i < slots; ++i) {
    auto material = std::make_shared<platform::Material>(kTileShader);
    material->SetFloat("_Bloom", 0.0f);
    material->SetColor("_Color", platform::Color(1.0f));
    materials.push_back(std::move(material));
  }
  return materials;
}

// The parts every tile has; the tile component itself is added by the caller.
void BuildTileParts(platform::SceneObject& root, const std::vector<platform::MaterialPtr>& materials) {
  auto& volume = root.AddComponent<platform::BoxHitVolume>();
  volume.size = glm::vec3(kHitVolumeSize);
  root.AddComponent<platform::AnimationController>().SetGraph(TileAnimations());

  auto& graph = root.Graph();
  platform::SceneObject& mesh = graph.CreateObject("Mesh", &root);
  auto& renderer = mesh.AddComponent<platform::MeshRenderer>();
  renderer.mesh = "tile";
  renderer.SetSlotCount(static_cast<int>(materials.size()));
  renderer.SetSharedMaterials(materials);

  platform::SceneObject& sound = graph.CreateObject("Sound", &root);
  sound.AddComponent<platform::AudioSource>();
}

template <typename TileClass>
platform::ObjectTemplate::Builder TileBuilder(int slots, bool withParticles) {
  auto materials = SharedMaterials(slots);
  return [materials, withParticles](platform::SceneObject& root, const nlohmann::json&) {
    root.AddComponent<TileClass>();
    BuildTileParts(root, materials);
    if (withParticles) {
      // The special tiles glitter: the sparkle effect of the content when there is one.
      platform::Resources& content = platform::Resources::Current();
      const platform::ObjectTemplate* sparkle = content.Exists(kSparkleEffect) ? content.LoadTemplate(kSparkleEffect) : nullptr;
      platform::SceneObject& particles = sparkle ? sparkle->Instantiate(root.Graph(), &root) : root.Graph().CreateObject("Particles", &root);
      particles.SetName("Particles");
    }
  };
}

}  // namespace

void RegisterTileTemplates(platform::Resources& content) {
  content.RegisterBuilder("Tiles/TileImaged", TileBuilder<TileImaged>(2, false));
  content.RegisterBuilder("Tiles/TileColored", TileBuilder<TileColored>(1, false));
  content.RegisterBuilder("Tiles/TimeTile", [base = TileBuilder<TimeTile>(2, true)](platform::SceneObject& root,
                                                                                const nlohmann::json& data) {
    base(root, data);
    // The remaining time, shown on the face just in front of the tile.
    platform::SceneObject& label = root.Graph().CreateObject("TimeLabel", &root);
    label.SetLocalPosition({0.0f, 0.0f, -0.51f});
    auto& text = label.AddComponent<platform::TextLabel>();
    text.size = 0.3f;
    text.color = {0.16f, 0.22f, 0.33f, 1.0f};  // a deep blue-grey, readable on the light face
  });
  content.RegisterBuilder("Tiles/WildTile", TileBuilder<WildTile>(2, true));
  content.RegisterBuilder("Tiles/GemTile", TileBuilder<GemTile>(2, true));

  auto gemMaterials = SharedMaterials(1);
  auto gemMain = std::make_shared<platform::Material>(kTileShader);
  gemMain->SetName("GemReplacement");
  gemMain->SetFloat("_Bloom", 0.0f);
  content.RegisterBuilder("Tiles/GemReplacementTile",
                          [gemMaterials, gemMain](platform::SceneObject& root, const nlohmann::json&) {
                            // The gem face of the content, taken when the first such tile is made.
                            if (!gemMain->GetTexture("_MainTex")) {
                              platform::Resources& resources = platform::Resources::Current();
                              if (resources.Exists(std::string(kGemReplacementTexture) + ".png")) {
                                gemMain->SetTexture("_MainTex", resources.LoadTexture(kGemReplacementTexture));
                              }
                            }
                            root.AddComponent<GemReplacementTile>().MainMaterial = gemMain;
                            BuildTileParts(root, gemMaterials);
                          });
}

}  // namespace Velonti::Mosaro
