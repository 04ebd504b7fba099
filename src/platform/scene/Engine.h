#pragma once
// The engine: owns the clock, the scene graph, the routines, the content, the storage and the
// random service, and runs the frame loop. One engine exists at a time; Engine::Current() is it.
//
// A frame: input is polled; components due to start get OnStart; per-frame hooks run in creation
// order; the network requests move on; routines waiting for the next frame (or seconds, a predicate, an operation) resume; the
// fixed steps the elapsed time asks for run, each resuming the routines waiting for a fixed step;
// late per-frame hooks run; trigger volumes report the volumes entering them; the frame is
// rendered; end-of-frame routines resume; deferred
// destructions and scene changes happen.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/net/ContentHost.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/content/Resources.h"
#include "platform/device/QualityLevels.h"
#include "platform/scene/Backend.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Event.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"
#include "platform/widgets/WidgetEvents.h"

namespace platform {

struct EngineSettings {
  std::filesystem::path contentDir = "content";
  std::filesystem::path dataDir = DataFolder::DefaultRoot();
  std::optional<uint64_t> seed;
  bool inMemoryPreferences = false;
  std::unique_ptr<TimeSource> timeSource;  // the wall clock when empty
  std::unique_ptr<Backend> backend;        // headless when empty
  // The content host's address (http, https or file); empty for the built-in host.
  std::string contentHost;
  HttpSettings http;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Clock& Time() { return clock_; }
  SceneGraph& World() { return *world_; }
  RoutineScheduler& Routines() { return *routines_; }
  Resources& Content() { return *resources_; }
  Preferences& Prefs() { return *preferences_; }
  DataFolder& Data() { return *data_; }
  RandomService& Rng() { return random_; }
  PhysicsWorld& Physics() { return physics_; }
  AudioService& Audio() { return audio_; }
  InputService& Input() { return input_; }
  PointerDispatcher& Pointer() { return pointer_; }
  // The interface toolkit's events (runs before the scene's pointer dispatch and blocks it
  // where a widget lies under the pointer).
  WidgetSystem& Widgets() { return widgets_; }
  // The graphics quality presets (read from the content when the engine starts).
  QualityLevels& Quality() { return quality_; }
  Backend& GetBackend() { return *backend_; }
  TimeSource& Source() { return *timeSource_; }
  // HTTP requests, polled once per frame before the routines resume.
  HttpClient& Net() { return *net_; }
  // The content host in use: the address given in the settings, else the built-in one.
  ContentHost& Host() { return addressHost_ ? static_cast<ContentHost&>(*addressHost_) : builtInHost_; }
  // The built-in host, which the game fills with its providers whichever host is in use.
  BuiltInContentHost& BuiltInHost() { return builtInHost_; }

  // On the wall clock, how long the process ran before this engine's first frame began (the
  // window, the set-up); 0 on a manual clock, or before the first frame.
  double SecondsBeforeFirstFrame() const { return secondsBeforeFirstFrame_; }

  // One frame, with the time elapsed on the time source since the last one.
  void Frame();
  // Frames until quit is asked for (or the window closes, or maxFrames have run).
  void Run(std::optional<uint64_t> maxFrames = std::nullopt);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_ || backend_->CloseRequested(); }

  // The application went to the background (true) or came back (false).
  void NotifyApplicationPause(bool paused);
  Event<bool> ApplicationPaused;
  // Quit hooks and a final save of the preferences; runs once (also from the destructor).
  void Shutdown();

 private:
  std::unique_ptr<HttpClient> net_;
  BuiltInContentHost builtInHost_;
  std::unique_ptr<AddressContentHost> addressHost_;
  std::unique_ptr<TimeSource> timeSource_;
  std::unique_ptr<Backend> backend_;
  Clock clock_;
  RandomService random_;
  PhysicsWorld physics_;
  AudioService audio_;
  InputService input_;
  PointerDispatcher pointer_;
  WidgetSystem widgets_;
  QualityLevels quality_;
  std::unique_ptr<DataFolder> data_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneGraph> world_;
  std::string sceneToAnnounce_;  // loaded since the last frame: logged once it has been drawn
  EventToken sceneLoadedToken_;
  double lastSourceTime_ = 0.0;
  double secondsBeforeFirstFrame_ = 0.0;
  double startSourceTime_ = 0.0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace platform
