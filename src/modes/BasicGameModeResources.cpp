// The game mode's resources: the style set, the backdrop template and the audio clips of its
// configuration, the materials reserved per tile style, the pools of tiles and effects, and the
// backdrop object in the scene.
#include "modes/BasicGameMode.h"

#include "modes/backdrops/BaseEnvironment.h"
#include "board/GemTileInfo.h"
#include "core/ObjectPooler.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {


void BasicGameMode::loadResources(BasicGameModeInfo& info) {
  environmentTemplate_ = info.GetEnvironmentTemplate();
  // The configuration keeps its style set: a later game made from it needs it again.
  TileStyleSet* set = info.StyleSet.Get();
  styleSet_ = set ? set : info.LoadStyleSet();
  if (!styleSet_) platform::log::Error("Mode configuration '{}' has no style set: no board can be built", info.Name());
  AudioClips = info.LoadAudioClips();
  poolObjectsForMode();
}

void BasicGameMode::poolObjectsForMode() {
  for (TileType type : {TileType::Simple, TileType::SpecialGem, TileType::SpecialTime, TileType::SpecialWild}) {
    reserveMaterialsForMode(getStyleFromSet(type));
  }
  auto pool = [this](const platform::ObjectTemplate* objectTemplate, int count) {
    if (!objectTemplate) return;
    if (!ObjectPooler::Of(World()).HasObjectPool(objectTemplate)) {
      ObjectPooler::Of(World()).CreatePoolFromTemplate(objectTemplate, count, true, false);
    }
  };
  if (TileStyle* main = getStyleFromSet(TileType::Simple)) pool(main->Template(), kTilePoolSize);
  if (styleSet_) pool(styleSet_->Particles.Get(), kParticlesPoolSize);
}

TileStyle* BasicGameMode::getStyleFromSet(TileType type) {
  TileStyleSet* set = styleSet_.Get();
  if (!set) return nullptr;
  switch (type) {
    case TileType::SpecialTime: return set->SpecialTimeTileInfo.Get();
    case TileType::SpecialWild: return set->SpecialWildTileInfo.Get();
    case TileType::SpecialGem: return set->SpecialGemTileInfo.Get();
    case TileType::SpecialGemReplaced: {
      GemTileInfo* gem = set->SpecialGemTileInfo.Get();
      return gem ? gem->GemReplacementTileStyle.Get() : nullptr;
    }
    case TileType::Simple:
    default: return set->MainStyle.Get();
  }
}

void BasicGameMode::reserveMaterialsForMode(TileStyle* style) {
  if (!style) return;
  const auto key = StyleKey(*style);
  if (reservedMaterials_.contains(key)) return;
  reservedMaterials_.emplace(key, style->GetStyleMaterials(World()));
}

void BasicGameMode::destroyPools() {
  for (TileType type : {TileType::Simple, TileType::SpecialTime, TileType::SpecialWild, TileType::SpecialGem,
                        TileType::SpecialGemReplaced}) {
    if (TileStyle* style = getStyleFromSet(type)) {
      if (const platform::ObjectTemplate* objectTemplate = style->Template()) ObjectPooler::Of(World()).DestroyPool(objectTemplate);
    }
  }
  if (styleSet_) {
    if (const platform::ObjectTemplate* particles = styleSet_->Particles.Get()) ObjectPooler::Of(World()).DestroyPool(particles);
  }
}

// The backdrop is made once, at the origin without rotation, and reused by later calls; each
// call initialises it for this mode.
void BasicGameMode::setEnvironmentOnScene(const platform::ObjectTemplate* environmentTemplate) {
  if (!environmentObject_ && environmentTemplate) {
    platform::SceneObject& made = environmentTemplate->Instantiate();
    made.SetPosition(glm::vec3(0.0f));
    made.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    environmentObject_ = &made;
  }
  if (platform::SceneObject* environmentObject = environmentObject_.Get()) {
    if (BaseEnvironment* environment = environmentObject->GetComponent<BaseEnvironment>()) environment->Init(*this);
  }
}

void BasicGameMode::DestroyGameMode() { destroyPools(); }

}  // namespace Velonti::Mosaro
