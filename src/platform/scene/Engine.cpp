#include "platform/scene/Engine.h"

#include <stdexcept>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Log.h"
#include "platform/base/Memory.h"

namespace platform {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineSettings settings)
    : net_(std::make_unique<HttpClient>(settings.http)),
      addressHost_(settings.contentHost.empty() ? nullptr
                                                : std::make_unique<AddressContentHost>(*net_, settings.contentHost)),
      timeSource_(settings.timeSource ? std::move(settings.timeSource) : std::make_unique<RealTimeSource>()),
      backend_(settings.backend ? std::move(settings.backend) : std::make_unique<HeadlessBackend>()),
      random_(settings.seed) {
  if (current) throw std::logic_error("Only one engine may exist at a time");
  data_ = std::make_unique<DataFolder>(settings.dataDir);
  preferences_ = settings.inMemoryPreferences ? Preferences::OpenInMemory()
                                              : Preferences::OpenFile(data_->Root() / "preferences.sqlite");
  // The saves asked for in a frame (or before the first) are committed together at its end.
  preferences_->SetGatherSaves(true);
  resources_ = std::make_unique<Resources>(settings.contentDir);
  if (resources_->Exists(QualityLevels::kPresetsPath)) quality_.Load(*resources_);
  routines_ = std::make_unique<RoutineScheduler>(clock_);
  world_ = std::make_unique<SceneGraph>(*routines_, clock_, this);
  startSourceTime_ = lastSourceTime_ = timeSource_->Now();
  pointer_.SetBlocker([this](const glm::vec2& screen) { return widgets_.BlocksPointAfterProcess(screen); });
  sceneLoadedToken_ = world_->SceneLoaded.Subscribe([this](const std::string& scene) { sceneToAnnounce_ = scene; });
  current = this;
}

Engine::~Engine() {
  // Quit hooks need the world, so this comes before the teardown. The world goes before the
  // scheduler it was given by reference, and current is cleared after both, so code run meanwhile
  // can still call Current().
  Shutdown();
  world_->DestroyEverything();
  routines_->StopEverything();
  world_.reset();
  routines_.reset();
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Frame() {
  if (clock_.FrameCount() == 0 && dynamic_cast<RealTimeSource*>(timeSource_.get())) {
    secondsBeforeFirstFrame_ = SecondsSinceProcessStart();
  }
  const double now = timeSource_->Now();
  clock_.BeginFrame(now - lastSourceTime_, now - startSourceTime_);
  lastSourceTime_ = now;

  world_->SetInFrame(true);
  input_.BeginFrame();
  backend_->PollInput(*this);
  input_.RunScripted(clock_.FrameCount());
  widgets_.Process(*this);
  pointer_.Dispatch(*this);
  world_->RunStarts();
  world_->RunUpdates();
  net_->Poll();
  routines_->ResumeFrameWaits();
  for (int steps = clock_.TakeFixedSteps(); steps > 0; --steps) {
    clock_.SetInFixedStep(true);
    world_->RunFixedUpdates();
    routines_->ResumeFixedStepWaits();
    clock_.SetInFixedStep(false);
  }
  world_->RunLateUpdates();
  physics_.UpdateTriggers();
  backend_->Render(*this);
  if (!sceneToAnnounce_.empty()) {
    // The first frame of a scene: it has been drawn and its input is live (start-up scripts
    // time the way to the main menu by this line).
    log::Info("Scene '{}' shown (frame {})", sceneToAnnounce_, clock_.FrameCount());
    sceneToAnnounce_.clear();
  }
  routines_->ResumeEndOfFrameWaits();
  world_->EndOfFrame();
  world_->SetInFrame(false);
  preferences_->FlushSaves();
  // About once a minute at 60 frames a second, what was freed goes back to the system.
  constexpr uint64_t kFramesBetweenReturns = 3600;
  if (clock_.FrameCount() % kFramesBetweenReturns == 0) ReturnFreedMemory();
}

void Engine::Run(std::optional<uint64_t> maxFrames) {
  uint64_t frames = 0;
  // Checked between frames only: a quit requested during a frame lets that frame finish.
  while (!QuitRequested() && (!maxFrames || frames < *maxFrames)) {
    Frame();
    ++frames;
  }
}

void Engine::NotifyApplicationPause(bool paused) {
  world_->BroadcastApplicationPause(paused);
  ApplicationPaused.Invoke(paused);
  // What the player changed must not be lost if the system ends the app in the background.
  if (paused) {
    preferences_->Save();
    preferences_->FlushSaves();
  }
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  world_->BroadcastApplicationQuit();
  preferences_->Save();
  preferences_->FlushSaves();
  log::Info("Engine stopped after {} frames", clock_.FrameCount());
}

}  // namespace platform
