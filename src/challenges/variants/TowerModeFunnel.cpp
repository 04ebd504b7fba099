/*
 * Builds the funnel from a JSON layout and reports when a tile enters its mouth. BuildFunnel
 * assembles walls, rim, spout and trigger volume under the template's root, then adds the
 * component that watches the trigger. A tile's entry switches the trigger off and raises
 * OnTileCollided, and Reset switches it on for the next game. MouthBottom reads the same volume,
 * so the height it gives follows the trigger's real place in the scene.
 */
#include "challenges/variants/TowerModeFunnel.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <memory>

#include "board/Tile.h"
#include "board/TileStyle.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {

void TowerModeFunnel::OnCreate() {
  // A collider assigned beforehand is kept; otherwise the box volume on the same object is used.
  if (!FunnelCollider) FunnelCollider = Object().GetComponent<platform::BoxHitVolume>();
  if (platform::BoxHitVolume* collider = FunnelCollider.Get()) {
    collider->SetTrigger(true);
    entered_ = collider->OnTriggerEnter.Subscribe([this](platform::BoxHitVolume& volume) { OnEntered(volume); });
  }
  audio_ = Object().GetComponent<platform::AudioSource>();
  if (!audio_) audio_ = &Object().AddComponent<platform::AudioSource>();
}

void TowerModeFunnel::OnDestroy() {
  // The handler captures this, so it must not stay subscribed after the component is gone.
  if (platform::BoxHitVolume* collider = FunnelCollider.Get()) collider->OnTriggerEnter.Unsubscribe(entered_);
}

void TowerModeFunnel::Reset() {
  if (platform::BoxHitVolume* collider = FunnelCollider.Get()) collider->SetEnabled(true);
}

float TowerModeFunnel::MouthBottom() const {
  const platform::BoxHitVolume* collider = FunnelCollider.Get();
  // Without a collider the object's own height stands in for the mouth.
  if (!collider) return Object().Position().y;
  const auto box = collider->ComputeWorldBox();
  float reach = 0.0f;
  // Adds up how far each half extent reaches vertically, so a tilted box is measured correctly
  // too. For an upright box only the y axis counts: a centre at 4.8 with a half height of 0.3
  // gives 4.5.
  for (int a = 0; a < 3; ++a) reach += std::abs(box.axes[a].y) * box.halfExtents[a];
  return box.center.y - reach;
}

void TowerModeFunnel::OnEntered(platform::BoxHitVolume& volume) {
  if (!volume.Object().GetComponent<Tile>()) return;
  // Reported once: the trigger stays off until Reset.
  if (platform::BoxHitVolume* collider = FunnelCollider.Get()) collider->SetEnabled(false);
  OnTileCollided.Invoke();
}

namespace {

glm::vec3 ReadVec3(const nlohmann::json& layout, const char* key, glm::vec3 fallback) {
  const auto it = layout.find(key);
  // A missing key or a wrong length gives the whole fallback, while a single entry that is no
  // number keeps only its own fallback component. With a fallback of (0, 4.5, 0), [1, "x", 3]
  // reads as (1, 4.5, 3).
  if (it == layout.end() || !it->is_array() || it->size() != 3) return fallback;
  glm::vec3 out = fallback;
  for (int i = 0; i < 3; ++i) {
    if ((*it)[static_cast<size_t>(i)].is_number()) out[i] = (*it)[static_cast<size_t>(i)].get<float>();
  }
  return out;
}

platform::Color ReadColor(const nlohmann::json& layout, const char* key, platform::Color fallback) {
  const auto it = layout.find(key);
  // Three entries are enough; alpha then comes from the fallback.
  if (it == layout.end() || !it->is_array() || (it->size() != 3 && it->size() != 4)) return fallback;
  platform::Color out = fallback;
  for (size_t i = 0; i < it->size(); ++i) {
    if ((*it)[i].is_number()) out[static_cast<int>(i)] = (*it)[i].get<float>();
  }
  return out;
}

float ReadPositive(const nlohmann::json& layout, const char* key, float fallback) {
  const auto it = layout.find(key);
  if (it == layout.end() || !it->is_number()) return fallback;
  const float value = it->get<float>();
  // Zero, negative and non-finite sizes are refused, as they would give flat or inverted blocks.
  return std::isfinite(value) && value > 0.0f ? value : fallback;
}

platform::MaterialPtr Coloured(const platform::Color& color, float bloom) {
  auto material = std::make_shared<platform::Material>(kTileShader);
  material->SetColor("_Color", color);
  material->SetFloat("_Bloom", bloom);
  return material;
}

// Position and turn are relative to the parent, so the parts follow the root wherever it is
// placed. The material is shared between blocks, not copied.
void AddBlock(platform::SceneObject& parent, const char* name, const glm::vec3& at, const glm::quat& turn, const glm::vec3& size,
              const platform::MaterialPtr& material) {
  platform::SceneObject& block = parent.Graph().CreateObject(name, &parent);
  block.SetLocalPosition(at);
  block.SetLocalRotation(turn);
  block.SetLocalScale(size);
  auto& renderer = block.AddComponent<platform::MeshRenderer>();
  renderer.mesh = "cube";
  renderer.SetSharedMaterial(material);
}

// The hopper: four slanted walls from the wide mouth up to the neck, a glowing rim round the
// mouth, and a short spout above the neck.
void BuildFunnel(platform::SceneObject& root, const nlohmann::json& layout) {
  const float mouth = ReadPositive(layout, "mouth", 4.5f);
  // A neck wider than the mouth is cut to the mouth's width, so the walls stand upright at most
  // and never lean outwards.
  const float neck = std::min(ReadPositive(layout, "neck", 1.0f), mouth);
  const float height = ReadPositive(layout, "height", 2.4f);
  const float depth = ReadPositive(layout, "trigger", 0.6f);
  const auto wall = Coloured(ReadColor(layout, "color", {0.23f, 0.25f, 0.30f, 1.0f}), 0.0f);
  const auto rim = Coloured(ReadColor(layout, "rimColor", {1.0f, 0.55f, 0.2f, 1.0f}), 0.6f);
  root.SetLocalPosition(ReadVec3(layout, "position", {0.0f, 4.5f, 0.0f}));

  constexpr float kThickness = 0.14f;
  // The wall's length along its slope. With the defaults the inset is 3.5 over a height of 2.4,
  // giving about 4.24 and a tilt of about 56 degrees.
  const float slant = std::sqrt(height * height + (mouth - neck) * (mouth - neck));
  const float tilt = std::atan2(mouth - neck, height);  // from upright, leaning inwards
  for (int side = 0; side < 4; ++side) {
    const glm::quat around = glm::angleAxis(glm::radians(90.0f * static_cast<float>(side)), glm::vec3(0, 1, 0));
    // The wall on the +z side, leaning in towards the neck, then turned to its side.
    const glm::quat lean = glm::angleAxis(-tilt, glm::vec3(1, 0, 0));
    // Halfway up and halfway between the mouth's edge and the neck's: (0, 1.2, 2.75) with the
    // defaults.
    const glm::vec3 middle(0.0f, height * 0.5f, (mouth + neck) * 0.5f);
    // The product applies the lean first and the turn to its side second; the other order would
    // tilt all four walls about the same axis.
    AddBlock(root, "Wall", around * middle, around * lean, {2.0f * mouth, slant, kThickness}, wall);
    // The extra 0.2 equals the bar's thickness, so neighbouring bars meet at the corners.
    AddBlock(root, "Rim", around * glm::vec3(0.0f, 0.0f, mouth), around, {2.0f * mouth + 0.2f, 0.16f, 0.2f}, rim);
  }
  // One unit tall and centred half a unit above the neck, so its lower face sits on the neck.
  AddBlock(root, "Spout", {0.0f, height + 0.5f, 0.0f}, glm::quat(1, 0, 0, 0), {2.0f * neck, 1.0f, 2.0f * neck}, wall);

  // The trigger fills the mouth, from its rim up into the hopper.
  auto& trigger = root.AddComponent<platform::BoxHitVolume>();
  // Raised by half its depth, so its lower face lies at the root's own height, level with the rim.
  trigger.center = {0.0f, depth * 0.5f, 0.0f};
  trigger.size = {2.0f * mouth, depth, 2.0f * mouth};
  trigger.SetTrigger(true);
  root.AddComponent<platform::AudioSource>();
  // Added last: OnCreate searches this object for a box volume and an audio source, and would add
  // another source if none were there yet.
  root.AddComponent<TowerModeFunnel>().FunnelCollider = &trigger;
}

}  // namespace

// BuildFunnel is local to this unit, so templates reach it through this registered name.
void RegisterTowerFunnelTemplate(platform::Resources& content) { content.RegisterBuilder(TowerModeFunnel::kBuilderName, BuildFunnel); }

}  // namespace Velonti::Mosaro
