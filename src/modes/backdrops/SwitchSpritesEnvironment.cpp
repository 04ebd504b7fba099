#include "modes/backdrops/SwitchSpritesEnvironment.h"

#include <algorithm>

#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/base/Log.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

void SwitchSpritesEnvironment::Init(BasicGameMode& mode) {
  BaseEnvironment::Init(mode);
  // Init runs at every start and restart: one subscription each, whatever the number of calls.
  unsubscribe();
  if (GameController* controller = GameController::Instance.Get(); controller && controller->EventsBroadcaster) {
    GameEventsBroadcaster& hub = *controller->EventsBroadcaster;
    const platform::Handle<SwitchSpritesEnvironment> self(this);
    const auto check = [self] {
      if (SwitchSpritesEnvironment* environment = self.Get()) environment->checkMilestone();
    };
    restartedToken_ = hub.OnGameRestarted.Subscribe(check);
    levelPassedToken_ = hub.OnLevelPassed.Subscribe(check);
    hubOwner_ = controller;
    hub_ = &hub;
  }
  if (platform::SpriteRenderer* renderer = sRenderer.Get()) {
    screenHolder_ = renderer->Object().GetComponent<SpriteScreenPlaceHolder>();
  }
  checkMilestone();
}

void SwitchSpritesEnvironment::checkMilestone() {
  if (!gameMode) return;
  const int32_t step = levelMilestone == 0 ? 0 : (gameMode->CurrentLevel - 1) / levelMilestone;
  if (step == currentStep_) return;
  currentStep_ = step;
  platform::Sprite next;
  if (sprites.empty()) {
    platform::log::Error("Empty sprites array!");
  } else {
    const auto count = static_cast<int32_t>(sprites.size());
    next = sprites[static_cast<size_t>(((step % count) + count) % count)];
  }
  finishFade();
  fadeRoutine_ = StartRoutine(lerpSprite(std::move(next)));
}

// 1. A new object "sprite" under the environment, placed, turned and scaled as the current
//    picture, with a renderer and a screen holder copying the current one's, the same flips,
//    the current colour at alpha 0 and the new picture.
// 2. At the end of every frame: t grows by the frame's duration / changeSpriteDuration; the new
//    picture's alpha is t, the old one's 1 - t.
// 3. At t = 1 the old picture's object goes; the new picture and its holder are current.
platform::Routine SwitchSpritesEnvironment::lerpSprite(platform::Sprite next) {
  platform::SpriteRenderer* current = sRenderer.Get();
  platform::SceneObject& made = Object().Graph().CreateObject("sprite", &Object());
  if (current) {
    const platform::SceneObject& old = current->Object();
    made.SetPosition(old.Position());
    made.SetRotation(old.Rotation());
    made.SetLocalScale(old.LocalScale());
    made.SetLayer(old.Layer());
  }
  auto& renderer = made.AddComponent<platform::SpriteRenderer>();
  auto& holder = made.AddComponent<SpriteScreenPlaceHolder>();
  if (SpriteScreenPlaceHolder* currentHolder = screenHolder_.Get()) holder.CopyParameters(*currentHolder);
  if (current) {
    renderer.flipX = current->flipX;
    renderer.flipY = current->flipY;
    renderer.color = current->color;
  }
  renderer.color.a = 0.0f;
  renderer.sprite = std::move(next);
  fading_ = &renderer;

  const platform::Handle<platform::SpriteRenderer> incoming(&renderer);
  const platform::Handle<platform::SpriteRenderer> outgoing(current);
  const platform::Handle<SpriteScreenPlaceHolder> incomingHolder(&holder);
  const float duration = changeSpriteDuration;
  float t = 0.0f;
  while (t < 1.0f) {
    co_await platform::EndOfFrame{};
    const float frame = Object().Graph().GetClock().DeltaTime();
    t = duration > 0.0f ? std::clamp(t + frame / duration, 0.0f, 1.0f) : 1.0f;
    if (platform::SpriteRenderer* in = incoming.Get()) in->color.a = t;
    if (platform::SpriteRenderer* out = outgoing.Get()) out->color.a = 1.0f - t;
  }
  completeFade();
}

void SwitchSpritesEnvironment::finishFade() {
  if (fadeRoutine_.IsRunning()) StopRoutine(fadeRoutine_);
  completeFade();
}

void SwitchSpritesEnvironment::completeFade() {
  platform::SpriteRenderer* incoming = fading_.Get();
  if (!incoming) return;
  fading_.Reset();
  incoming->color.a = 1.0f;
  if (platform::SpriteRenderer* old = sRenderer.Get(); old && old != incoming) {
    Object().Graph().Destroy(old->Object());
  }
  sRenderer = incoming;
  screenHolder_ = incoming->Object().GetComponent<SpriteScreenPlaceHolder>();
}

void SwitchSpritesEnvironment::unsubscribe() {
  if (GameController* controller = hubOwner_.Get(); controller && hub_ && controller->EventsBroadcaster.get() == hub_) {
    controller->EventsBroadcaster->OnGameRestarted.Unsubscribe(restartedToken_);
    controller->EventsBroadcaster->OnLevelPassed.Unsubscribe(levelPassedToken_);
  }
  hubOwner_.Reset();
  hub_ = nullptr;
}

void SwitchSpritesEnvironment::OnDestroy() { unsubscribe(); }

}  // namespace Velonti::Mosaro
