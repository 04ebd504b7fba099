/*
 * Turns a board's node about the vertical axis and replaces, empties and lights up the board held
 * there. Drags, rotation steps and ForceRotation write the target angle Rotation, which
 * OnLateUpdate eases the node towards; a new board and ForceRotation jump to it instead. Tiles are
 * discarded under the discarding_ flag, so that calls made from their handlers can be turned away.
 * A hint is a routine that shares its two tile handles with EndHint.
 */
#include "board/TilesGroupController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <stdexcept>

#include "board/InputManager.h"
#include "board/TilesGroupExtension.h"
#include "platform/base/Log.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {

constexpr glm::vec3 kVertical{0.0f, 1.0f, 0.0f};
constexpr float kStep = 90.0f;
// A target that sits on a snap may come back a hair below it from float rounding (a board
// whose InitialRotation is not a whole number of degrees); it still counts as on the snap.
constexpr float kSnapTolerance = 1e-4f;

}  // namespace

TilesGroupController::TilesGroupController() = default;

TilesGroupController::~TilesGroupController() = default;

glm::quat TilesGroupController::VerticalRotation(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kVertical);
}

void TilesGroupController::OnCreate() {
  soundSource_ = Object().GetComponentInChildren<platform::AudioSource>(true);
  if (!soundSource_) platform::log::Warning("TilesGroupController '{}' has no sound source", Object().Name());
}

void TilesGroupController::OnStart() {
  InputManager* manager = InputManager::Instance();
  if (!manager) {
    platform::log::Warning("TilesGroupController: there is no input manager, the stack takes no rotation input");
    return;
  }
  inputManager_ = manager;
  dragToken_ = manager->OnDragEvent.Subscribe([this](glm::vec2 drag) { OnDrag(drag); });
  rotationToken_ = manager->OnRotationRequestEvent.Subscribe([this](glm::vec2 direction) { OnRotationRequest(direction); });
}

void TilesGroupController::UnsubscribeInput() {
  if (InputManager* manager = inputManager_.Get()) {
    manager->OnDragEvent.Unsubscribe(dragToken_);
    manager->OnRotationRequestEvent.Unsubscribe(rotationToken_);
  }
  inputManager_.Reset();
  dragToken_ = {};
  rotationToken_ = {};
}

void TilesGroupController::OnLateUpdate() {
  // With interaction off the node stands still, but a rotation step may still change Rotation; the
  // turn is made up once interaction is back.
  if (!IsInteractionEnabled) return;
  platform::SceneObject& node = Object();
  if (FixedRotation != 0.0f) {
    // The spin does not touch Rotation, so when FixedRotation returns to 0 the node eases back to
    // the old target.
    node.Rotate(kVertical, FixedRotation * Object().Graph().GetClock().DeltaTime());
  } else {
    // The fraction is per frame, not per second: a gap of 90 degrees shrinks to 63, then to 44.1.
    // slerp takes the shorter way round, so a target 270 degrees ahead is reached by turning 90
    // back.
    node.SetLocalRotation(glm::slerp(node.LocalRotation(), VerticalRotation(Rotation), kTurnFactor));
  }
}

void TilesGroupController::OnDisable() {
  // The engine ends the controller's routines with it: a reshuffle cannot go on.
  AbandonReshuffle();
}

void TilesGroupController::OnDestroy() {
  AbandonReshuffle();
  UnsubscribeInput();
  // The board goes with the controller; its tiles go with the node they hang under.
  if (TilesGroup) TilesGroup->ReshuffleRequest = nullptr;
}

void TilesGroupController::TurnAtOnce() { Object().SetLocalRotation(VerticalRotation(Rotation)); }

void TilesGroupController::DiscardTiles(Mosaro::TilesGroup& board) {
  // Tiles raise OnRemovedEvent while they are discarded; whatever their handlers ask of the
  // controller must not discard the same board a second time.
  discarding_ = true;
  try {
    board.Destroy();
  } catch (...) {
    // Left set, the flag would make each later InsertTilesGroup throw and DestroyGroup return
    // without discarding.
    discarding_ = false;
    throw;
  }
  discarding_ = false;
}

void TilesGroupController::InsertTilesGroup(std::unique_ptr<Mosaro::TilesGroup> board) {
  if (!board) throw std::invalid_argument("InsertTilesGroup needs a board");
  if (discarding_) throw std::logic_error("InsertTilesGroup: a board is being discarded");
  // The reshuffle routine holds a reference to the old board, so it is given up before the tiles
  // and then the board itself go.
  AbandonReshuffle();
  EndHint();
  if (TilesGroup) {
    if (!TilesGroup->Tiles.empty()) DiscardTiles(*TilesGroup);
    TilesGroup->ReshuffleRequest = nullptr;
  }
  TilesGroup = std::move(board);
  Rotation = TilesGroup->CurrentRotation;
  TurnAtOnce();
  // A stuck board asks this controller for its reshuffle.
  TilesGroup->ReshuffleRequest = [this] { ReshuffleGroup(); };
}

void TilesGroupController::DestroyGroup() {
  EndHint();
  if (!TilesGroup || discarding_) return;
  AbandonReshuffle();
  DiscardTiles(*TilesGroup);
}

void TilesGroupController::SetInteractionEnabled(bool enabled) {
  IsInteractionEnabled = enabled;
  // InsertTilesGroup does not pass the flag on to a new board, so this is called after it.
  if (TilesGroup) TilesGroup->InteractionBlocked = !enabled;
}

void TilesGroupController::ShowHint(Mosaro::Tile& first, Mosaro::Tile& second) {
  // The old pair must go dark before its handles are overwritten, or those tiles would keep their
  // light.
  EndHint();
  hintFirst_ = &first;
  hintSecond_ = &second;
  hintRoutine_ = StartRoutine(HintLight());
}

void TilesGroupController::EndHint() {
  // A stopped routine does not reach its own clean-up, so the light is put out here as well.
  if (hintRoutine_.IsRunning()) StopRoutine(hintRoutine_);
  hintRoutine_ = {};
  for (Mosaro::Tile* tile : {hintFirst_.Get(), hintSecond_.Get()}) {
    if (tile) tile->SetHintEmission(0.0f);
  }
  hintFirst_.Reset();
  hintSecond_.Reset();
}

platform::Routine TilesGroupController::HintLight() {
  float shown = 0.0f;
  // With kHintPulse at 2 a breath lasts half a second: the factor is 1 at 0 s, 0.5 at 0.25 s and 1
  // again at 0.5 s, which makes four breaths per hint.
  while (shown < kHintSeconds) {
    // Breathes between half and the whole hint light, starting at its brightest.
    const float breath = 0.75f + 0.25f * std::cos(shown * kHintPulse * 2.0f * glm::pi<float>());
    for (Mosaro::Tile* tile : {hintFirst_.Get(), hintSecond_.Get()}) {
      if (tile) tile->SetHintEmission(Mosaro::Tile::kHintEmission * breath);
    }
    co_await platform::NextFrame{};
    shown += Object().Graph().GetClock().DeltaTime();
  }
  for (Mosaro::Tile* tile : {hintFirst_.Get(), hintSecond_.Get()}) {
    if (tile) tile->SetHintEmission(0.0f);
  }
  hintFirst_.Reset();
  hintSecond_.Reset();
}

void TilesGroupController::SetHighlightingBlocked(bool blocked) {
  if (!TilesGroup) return;
  for (const TileHandle& handle : TilesGroup->Tiles) {
    Tile* tile = handle.Get();
    if (!tile) continue;
    tile->SetHighlight(blocked && tile->IsBlocked());
  }
}

void TilesGroupController::ForceRotation(float angle) {
  Rotation = angle;
  TurnAtOnce();
  OnGroupRotationByUser.Invoke();
}

void TilesGroupController::OnDrag(const glm::vec2& drag) {
  if (FixedRotation != 0.0f || !IsInteractionEnabled) return;
  // A drag of 0.5 moves the target by 10 degrees; one of 3 would give 60 and is held to 20.
  Rotation += std::clamp(drag.x * ROTATION_SCALER, -ROTATION_SCALER, ROTATION_SCALER);
  OnGroupRotationByUser.Invoke();
}

void TilesGroupController::OnRotationRequest(const glm::vec2& direction) {
  if (!TilesGroup) return;
  // fmod keeps the sign of InitialRotation.
  const float offset = std::fmod(TilesGroup->InitialRotation, kStep);
  // With InitialRotation 30 the offset is 30 and a target of 120 is snap 1: x = -1 leads to 210, x
  // = +1 to 30. The tolerance is counted in steps, about 0.009 degrees; without it 119.999 would
  // count as snap 0 and a step up would end at 120, hardly moving.
  const float snaps = std::floor((Rotation - offset) / kStep + kSnapTolerance);
  Rotation = offset + (snaps - direction.x) * kStep;
  OnGroupRotationByUser.Invoke();
  if (platform::AudioSource* source = soundSource_.Get(); source && RotationAudioClip) {
    source->PlayOneShot(RotationAudioClip, 1.0f);
  }
}

void TilesGroupController::GenerateSpecialTiles(TileType kind, TileStyle* style, bool& moveToNextLevel) {
  Mosaro::TilesGroup* board = Board();
  if (!board || !TilesGroupExtension::ReplaceToSpecialTiles(*board, style)) {
    platform::log::Info("There is no option to place special tile");
    moveToNextLevel = true;
    return;
  }
  moveToNextLevel = false;
  const TileAudioClips* clips = board->AudioClips.Get();
  // The board's own clips come first, those of its style set second. The pair is already placed by
  // now, so missing clips or a missing source just mean silence.
  if (!clips && board->StyleSet) clips = board->StyleSet->AudioClips.Get();
  platform::AudioSource* source = SoundSource();
  if (!clips || !source) return;
  const ClipReference* insert = nullptr;
  switch (kind) {
    case TileType::SpecialGem:
      insert = &clips->SpecialInsertGemTile;
      break;
    case TileType::SpecialWild:
      insert = &clips->SpecialInsertWildTile;
      break;
    case TileType::SpecialTime:
      insert = &clips->SpecialInsertTimeTile;
      break;
    default:
      break;
  }
  if (insert) {
    if (platform::AudioClipPtr clip = insert->Get()) source->PlayOneShot(clip, 1.0f);
  }
}

}  // namespace Velonti::Mosaro
