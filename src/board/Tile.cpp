/*
 * Drives a tile from pointer events, the board's calls and its animator. State decides who may
 * change the look: hover, cue and hint act only on a Normal tile, while Select, Deselect and
 * Explode set the state themselves. Lighting goes through targetEmission and setEmission, and
 * going dark through SetInitMaterial, after which RestAtCue brings the cue back. A tile leaves
 * through Explode, the delayed trigger and OnAnimationDestroyDone, which hands it to the pool;
 * Init readies it for its next life.
 */
#include "board/Tile.h"

#include "board/TilesBlockerProcessor.h"
#include "board/TilesGroup.h"
#include "core/ObjectPooler.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {

bool IsDestroyClip(const std::string& state) { return state == "Destroy" || state == "destroy"; }

}  // namespace

void Tile::OnPointerEnter(const platform::PointerEventData&) {
  if (State != TileState::Normal) return;
  targetEmission = kHoverEmission;
  setEmission();
  OnHighlight.Invoke(*this, true);
}

void Tile::OnPointerDown(const platform::PointerEventData&) {
  if (State == TileState::Highlighted) return;
  OnTilePressed.Invoke(*this);
}

void Tile::OnPointerExit(const platform::PointerEventData&) {
  if (State != TileState::Normal) return;
  targetEmission = 0.0f;
  // The order matters: the initial materials wipe the hover light, and only then can RestAtCue
  // write the cue's level, which would otherwise be lost.
  SetInitMaterial();
  currentEmission = 0.0f;
  RestAtCue();
  OnHighlight.Invoke(*this, false);
}

void Tile::SetCueEmission(float emission) {
  if (cueEmission == emission) return;
  // Stored even when the tile is not Normal, so that a selected tile takes the new cue once
  // Deselect calls RestAtCue.
  cueEmission = emission;
  if (State != TileState::Normal) return;
  if (emission != 0.0f) {
    RestAtCue();
  } else {
    // Back on the shared materials: a board without the cue costs nothing.
    targetEmission = 0.0f;
    SetInitMaterial();
    currentEmission = 0.0f;
  }
}

// With a cue of -0.22, a hint of 0.25 writes 0.25 to the materials; the following 0 restores the
// initial materials, and RestAtCue writes -0.22 again.
void Tile::SetHintEmission(float emission) {
  if (State != TileState::Normal) {
    // Only the flag is dropped here, because the look now belongs to the new state.
    hintLit_ = false;
    return;
  }
  if (emission > 0.0f) {
    hintLit_ = true;
    targetEmission = emission;
    setEmission();
    return;
  }
  // A 0 for a tile that no hint has lit changes nothing, so a hover light on it survives.
  if (!hintLit_) return;
  hintLit_ = false;
  targetEmission = 0.0f;
  SetInitMaterial();
  currentEmission = 0.0f;
  RestAtCue();
}

void Tile::RestAtCue() {
  // A cue of 0 returns before setEmission, which leaves the materials just restored by the caller
  // in place.
  if (cueEmission == 0.0f || State != TileState::Normal) return;
  targetEmission = cueEmission;
  setEmission();
}

void Tile::OnPointerUp(const platform::PointerEventData&) {}

int32_t Tile::ScoreCost() const {
  const TileStyle* style = Style.Get();
  return style ? style->ScoreCost : 0;
}

Tile::ReservedFlag& Tile::ReservedFlag::operator=(bool reserved) {
  // Only real changes reach the board: assigning true twice reports one reservation, which keeps
  // its count of held tiles right.
  if (reserved_ == reserved) return *this;
  reserved_ = reserved;
  tile_.OnReservedChanged(reserved);
  return *this;
}

void Tile::OnReservedChanged(bool reserved) {
  if (TilesGroup* board = board_.Get()) board->OnTileReservedChanged(reserved);
}

void Tile::OnLocalTransformChanged() {
  if (TilesGroup* board = board_.Get()) board->OnTileMoved(*this);
}

void Tile::OnCreate() {
  platform::SceneObject& object = Object();
  object.SetTransformWatcher(this);
  cachedRender = object.GetComponentInChildren<platform::Renderer>(true);
  animationController = object.GetComponent<platform::AnimationController>();
  hitVolume = object.GetComponent<platform::BoxHitVolume>();
  soundSource = object.GetComponentInChildren<platform::AudioSource>(true);
  if (!cachedRender) platform::log::Error("Tile '{}' has no renderer", object.Name());
  if (!animationController) platform::log::Error("Tile '{}' has no animation controller", object.Name());
  if (!hitVolume) platform::log::Error("Tile '{}' has no hit volume", object.Name());
  if (!soundSource) platform::log::Error("Tile '{}' has no sound source", object.Name());
  // This subscription closes the removal: DelayedDestroy sets the trigger, and the end of the
  // destroy clip leads to OnAnimationDestroyDone.
  if (auto* animator = animationController.Get()) {
    clipEndedToken_ = animator->ClipEnded.Subscribe([this](const std::string& state) {
      if (IsDestroyClip(state)) OnAnimationDestroyDone();
    });
  }
}

Tile* Tile::Present(const platform::Handle<Tile>& handle) {
  Tile* tile = handle.Get();
  if (!tile || tile->IsBeingDestroyed()) return nullptr;
  const platform::SceneObject& object = tile->Object();
  // ActiveSelf looks at the tile's own switch, so a tile under an inactive parent still counts as
  // present.
  if (object.IsBeingDestroyed() || !object.ActiveSelf()) return nullptr;
  return tile;
}

void Tile::OnStart() {
  if (auto* source = soundSource.Get()) {
    if (auto* group = Object().Graph().OwnerEngine().Audio().FindGroup("Tiles")) source->outputGroup = group;
  }
  // The state is left as it is: a tile made this frame may already be selected or matched
  // before its first frame (Init made it Normal).
}

void Tile::Init() {
  // A pooled tile starts a new life here, and its removal may be raised once more.
  removedRaised_ = false;
  SetInitMaterial();
  if (auto* volume = hitVolume.Get()) volume->SetEnabled(true);
  targetEmission = 0.0f;
  cueEmission = 0.0f;
  // This goes through ReservedFlag's assignment, so a tile that was still held is also reported to
  // its board as released.
  IsReservedBySpecial = false;
  State = TileState::Normal;
}

void Tile::SetInitMaterial() {
  platform::Renderer* renderer = cachedRender.Get();
  if (!renderer) return;
  // The full set goes first and the single face material is applied over it. With neither
  // prepared, the renderer's own materials are only put back to unlit.
  if (!InitMaterials.empty()) renderer->SetSharedMaterials(InitMaterials);
  if (InitMaterial) {
    renderer->SetSharedMaterial(InitMaterial);
  } else if (InitMaterials.empty()) {
    ClearOwnEmission();
  }
}

void Tile::ClearOwnEmission() {
  platform::Renderer* renderer = cachedRender.Get();
  if (!renderer || !renderer->OwnsMaterials()) return;
  for (const auto& material : renderer->Materials()) {
    if (material && material->HasFloat("_Bloom")) material->SetFloat("_Bloom", 0.0f);
  }
}

void Tile::setEmission() {
  if (platform::Renderer* renderer = cachedRender.Get()) {
    for (const auto& material : renderer->Materials()) {
      if (material) material->SetFloat("_Bloom", targetEmission);
    }
  }
  currentEmission = targetEmission;
}

void Tile::OnDestroy() {
  // The watcher is cleared only if it is still this tile, so one set by somebody else stays.
  if (Object().GetTransformWatcher() == this) Object().SetTransformWatcher(nullptr);
  if (TilesGroup* board = board_.Get()) board->OnTileGone(*this);
  mainMaterial.reset();
  // A tile that already went back to its pool has raised the event in OnAnimationDestroyDone, and
  // its listeners must not hear of the same removal twice.
  if (!removedRaised_) {
    removedRaised_ = true;
    OnRemovedEvent.Invoke(*this);
  }
}

void Tile::OnAnimationDestroyDone() {
  const TileStyle* style = Style.Get();
  // The pool is given the style's template along with the object, or null when the style is gone.
  ObjectPooler::Of(Object().Graph()).ReleaseObject(style ? style->Template() : nullptr, Object());
  targetEmission = 0.0f;
  currentEmission = 0.0f;
  State = TileState::Normal;
  SetInitMaterial();
  // Set before the event, so that if a handler destroys the tile, OnDestroy does not raise it
  // again.
  removedRaised_ = true;
  OnRemovedEvent.Invoke(*this);
}

void Tile::ClearAllEvents() {
  OnTilePressed.UnsubscribeAll();
  OnDisappear.UnsubscribeAll();
  OnRemovedEvent.UnsubscribeAll();
  OnHighlight.UnsubscribeAll();
}

void Tile::Select() {
  State = TileState::Selected;
  targetEmission = kSelectedEmission;
  setEmission();
}

void Tile::Deselect() {
  targetEmission = 0.0f;
  currentEmission = 0.0f;
  State = TileState::Normal;
  // State is already Normal at this point, which RestAtCue requires before it applies the cue.
  SetInitMaterial();
  RestAtCue();
}

void Tile::SetHighlight(bool highlighted) {
  State = highlighted ? TileState::Highlighted : TileState::Normal;
  targetEmission = highlighted ? kHighlightedEmission : 0.0f;
}

void Tile::SetMaterialColor(const platform::Color& color) {
  platform::Renderer* renderer = cachedRender.Get();
  if (!renderer) return;
  for (const auto& material : renderer->Materials()) {
    if (material) material->SetColor("_Color", color);
  }
}

void Tile::Shake() {
  if (auto* animator = animationController.Get()) animator->SetTrigger("shake");
}

void Tile::Explode(float delay) {
  State = TileState::Destroying;
  // Out of the free-tile rule's sight before anyone hears of it: the board judges what is left
  // (a stuck board, a reshuffle) from within OnDisappear.
  if (auto* volume = hitVolume.Get()) volume->SetEnabled(false);
  OnDisappear.Invoke(*this);
  targetEmission = kSelectedEmission;
  if (Object().ActiveInHierarchy()) StartRoutine(DelayedDestroy(delay));
}

// Waits out the delay, then only sets the trigger; the release itself follows when the clip ends.
platform::Routine Tile::DelayedDestroy(float delay) {
  co_await platform::WaitSeconds{delay};
  if (auto* animator = animationController.Get()) {
    animator->SetTrigger("destroy");
  } else {
    // Without a destroy animation there is nothing to wait for: the tile is done now.
    OnAnimationDestroyDone();
  }
}

void Tile::SilentExplode() {
  State = TileState::Destroying;
  // OnDisappear is not raised, and whoever had subscribed before this call hears nothing of a
  // later removal either.
  ClearAllEvents();
}

bool Tile::IsBlocked() const { return TilesBlockerProcessor::IsTileBlocked(*this); }

}  // namespace Velonti::Mosaro
