#include "support/GameHarness.h"

#include "board/TileCursor.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/AssetReference.h"
#include "board/TileAudioClips.h"
#include "board/TileTemplates.h"
#include "modes/GameModesController.h"
#include "modes/ModeAssetTypes.h"
#include "platform/scene/SceneGraph.h"

namespace testsupport {

namespace M = Velonti::Mosaro;

void RecordingServices::ReportGameStart(const M::BasicGameModeInfo* info) {
  lines_.push_back("analytics GameStart " + (info ? info->Name() : std::string("none")));
}

void RecordingServices::ReportGameEnd(const M::BasicGameMode* /*mode*/, M::Enums::GameEndReason reason) {
  lines_.push_back(std::string("analytics GameEnd ") + M::Enums::ToString(reason));
}

void RecordingServices::SetBackgroungMusic(const platform::AudioClipPtr& clip) {
  lines_.push_back("music " + (clip ? clip->Name() : std::string("none")));
}

void RecordingDialogs::ShowTimeInBottle(M::BasicGameMode& mode, const std::string& messageKey, Answer onClosed) {
  lines_.push_back("dialog TimeInBottle " + messageKey);
  // Read once, so that the callback and the added time below go by the same answer.
  const bool granted = answer_;
  if (onClosed) onClosed(granted);
  // The time comes after the callback has returned, and only for a mode that has both a timer and
  // a configuration.
  if (granted && mode.Timer && mode.GameInfo) {
    mode.Timer->AddTime(mode.GameInfo->TimeInBottle, M::GameTimer::TIME_ADD_REASON_AD);
  }
}

void RecordingDialogs::ShowRewardForAd(M::BasicGameMode& /*mode*/, Answer onClosed) {
  lines_.push_back("dialog RewardForAd");
  if (onClosed) onClosed(answer_);
}

GameHarness::GameHarness() {
  Engine().Input().SetScreenSize({1000, 800});
  MakeContent();
}

GameHarness::~GameHarness() {
  // The engine goes after this object: what its teardown raises must not reach these records.
  *recording_ = false;
}

// Has to run for each new engine, since the registrations and assets go into that engine's
// content. The names "test/StyleSet" and "test/ModeClips" are the ones the mode configurations
// below refer to by default.
void GameHarness::MakeContent() {
  auto& content = Engine().Content();
  M::RegisterTileTemplates(content);
  M::RegisterBoardAssetTypes(content);
  M::RegisterModeAssetTypes(content);
  auto atlas = std::make_shared<platform::Texture>("atlas", 1024, 896);
  auto clip = [](const char* name) { return std::make_shared<platform::AudioClip>(name); };

  auto& mainStyle = Adopt<M::TileImagedStyle>("test/MainStyle");
  mainStyle.tileTexture.Set(atlas);
  auto& tileClips = Adopt<M::TileAudioClips>("test/TileClips");
  tileClips.ImpactClips.emplace_back(clip("impact"));
  tileClips.MatchClips.emplace_back(clip("match"));
  styleSet = &Adopt<M::TileStyleSet>("test/StyleSet");
  styleSet->MainStyle.Set(&mainStyle);
  styleSet->AudioClips.Set(&tileClips);
  timeStyle = &Adopt<M::TimeTileInfo>("test/TimeStyle");
  timeStyle->tileTexture.Set(atlas);
  timeStyle->BonusTime = 10;
  wildStyle = &Adopt<M::WildTileInfo>("test/WildStyle");
  wildStyle->tileTexture.Set(atlas);
  gemStyle = &Adopt<M::GemTileInfo>("test/GemStyle");
  gemStyle->tileTexture.Set(atlas);
  gemStyle->GemReplacementTileStyle.Set(&Adopt<M::GemReplacementTileStyle>("test/GemReplacementStyle"));
  styleSet->SpecialTimeTileInfo.Set(timeStyle);
  styleSet->SpecialWildTileInfo.Set(wildStyle);
  styleSet->SpecialGemTileInfo.Set(gemStyle);

  commonClips = &Adopt<M::CommonAudioClips>("test/CommonClips");
  commonClips->GamePause.Set(clip("pause"));
  commonClips->GameResume.Set(clip("resume"));
  commonClips->Reshuffle.Set(clip("reshuffle"));
  commonClips->TimerCountdownAudioClip.Set(clip("countdown"));
  commonClips->TimeAnimationLoopClip.Set(clip("timeadded"));
  commonClips->RotationAudioClip.Set(clip("rotate"));
  modeClips = &Adopt<M::GameModesAudioClips>("test/ModeClips");
  modeClips->Common.Set(commonClips);
  modeClips->BackgroundMusic.Set(clip("music"));
  modeClips->TimeIsUpAudioClip.Set(clip("timeup"));

  WriteCatalogue(kCatalogue, {{"1", 1, {"11"}}, {"2", 1, {"11", "11"}}, {"3", 2, {"11"}}, {"4", 2, {"11"}}});
}

// Each string becomes a layer of its own with a single row, and each '1' in it is a cell. Level
// "2" with {"11", "11"} gets two layers and a tile count of 4. The text goes into the XML as it
// is, so it must hold no markup characters.
void GameHarness::WriteCatalogue(const std::string& path,
                                 const std::vector<std::tuple<std::string, int, std::vector<std::string>>>& levels) {
  std::string text = "<LevelsInfo>\n";
  for (const auto& [id, grade, rows] : levels) {
    int cells = 0;
    std::string layers;
    for (const std::string& row : rows) {
      layers += "<Layers><Rows>" + row + "</Rows></Layers>";
      cells += static_cast<int>(std::count(row.begin(), row.end(), '1'));
    }
    text += fmt::format(
        "  <Levels Id=\"{}\" Rotation=\"0\" Difficulty=\"{}\"><TileStructure>{}</TileStructure>"
        "<TileImages><Tile Count=\"{}\" Url=\"{}\"/></TileImages></Levels>\n",
        id, grade, layers, cells, 3);
  }
  text += "</LevelsInfo>\n";
  WriteContent(path + ".xml", text);
}

// Writes the configuration as a file and loads it through the content service, as the game would.
// It throws when loading fails, so the reference returned is good.
M::PlainGameModeInfo& GameHarness::Configuration(const std::string& name, const nlohmann::json& fields) {
  nlohmann::json data = {{"type", M::PlainGameModeInfo::kTypeName},
                         {"LevelsSource", kCatalogue},
                         {"StyleSetPath", "test/StyleSet"},
                         {"AudioClipsPath", "test/ModeClips"}};
  // Given fields win over the defaults, and a nested value is replaced as a whole, not merged. The
  // check lets a null value stand for no fields, as update() throws on anything but an object.
  if (fields.is_object()) data.update(fields);
  WriteContent("Modes/" + name + ".json", data.dump());
  M::PlainGameModeInfo* info = Engine().Content().Load<M::PlainGameModeInfo>("Modes/" + name);
  if (!info) throw std::runtime_error("configuration " + name + " did not load");
  return *info;
}

// Like Configuration, but the caller names the type, and the result comes back as the common base
// class.
M::BasicGameModeInfo& GameHarness::ModeConfiguration(const std::string& type, const std::string& name,
                                                    const nlohmann::json& fields) {
  nlohmann::json data = {{"type", type},
                         {"LevelsSource", kCatalogue},
                         {"StyleSetPath", "test/StyleSet"},
                         {"AudioClipsPath", "test/ModeClips"}};
  if (fields.is_object()) data.update(fields);
  WriteContent("Modes/" + name + ".json", data.dump());
  M::BasicGameModeInfo* info = Engine().Content().Load<M::BasicGameModeInfo>("Modes/" + name);
  if (!info) throw std::runtime_error("configuration " + name + " did not load");
  return *info;
}

void GameHarness::BuildScene(M::BasicGameModeInfo* info, bool recordServices) {
  platform::SceneObject& cameraObject = World().CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetPosition({0.0f, 0.0f, -10.0f});
  camera = &cameraObject.AddComponent<platform::Camera>();

  input = &World().CreateObject("Input").AddComponent<M::InputManager>();

  platform::SceneObject& root = World().CreateObject("TilesRoot");
  root.SetTag("TilesRoot");
  World().CreateObject("Sound", &root).AddComponent<platform::AudioSource>();
  tilesController = &root.AddComponent<M::TilesGroupController>();
  root.AddComponent<M::TileCursor>();

  platform::SceneObject& gameObject = World().CreateObject("GameController");
  // Forgets the last scene's mode: a new one could be created at the same address and would then
  // be taken for one already watched.
  watchedMode_ = nullptr;
  controller = &gameObject.AddComponent<GameController>();
  controller->GameModeInfo = info;
  if (recordServices) {
    controller->SetServices(std::make_shared<RecordingServices>(events, rewardedReady));
    controller->SetDialogs(std::make_shared<RecordingDialogs>(events, dialogAnswer));
  }
  RecordHub();
  // Counts instead of searching, because the list may still hold the start of an earlier scene.
  // With one there already, the wait ends at the second.
  const auto initDone = [&] { return std::ranges::count(events, std::string("OnInitDone")); };
  const auto before = initDone();
  RunUntil([&] { return initDone() > before; }, 10);
}

// Must run after the controller is added, whose hub it uses, and before the first frame, or the
// early events would be missed.
void GameHarness::RecordHub() {
  auto& hub = *controller->EventsBroadcaster;
  const std::vector<std::pair<platform::Event<>*, std::string>> all = {
      {&hub.OnInitDone, "OnInitDone"},         {&hub.OnGameStarted, "OnGameStarted"},
      {&hub.OnGamePaused, "OnGamePaused"},     {&hub.OnGameResumed, "OnGameResumed"},
      {&hub.OnGameRestarted, "OnGameRestarted"}, {&hub.OnGameEnd, "OnGameEnd"},
      {&hub.OnLevelLoaded, "OnLevelLoaded"},   {&hub.OnLevelBuilt, "OnLevelBuilt"},
      {&hub.OnLevelStarted, "OnLevelStarted"}, {&hub.OnLevelPassed, "OnLevelPassed"}};
  for (const auto& [event, name] : all) {
    // The lambda keeps its own copy of the name, since the list goes at the end of this method,
    // and shares the flag, which therefore outlives the harness. The flag is tested before
    // anything is reached through `this`.
    event->Subscribe([this, name = name, recording = recording_] {
      if (!*recording) return;
      events.push_back(name);
      // The mode's own game-over event, once per mode object.
      if (controller && controller->GameMode && controller->GameMode.get() != watchedMode_) {
        watchedMode_ = controller->GameMode.get();
        controller->GameMode->OnGameOverAction.Subscribe([this, recording](const std::shared_ptr<M::GameOverInfo>& result) {
          if (!*recording) return;
          // A missing result counts as lost.
          events.push_back(std::string("GameOver ") + (result && result->IsSuccess ? "won" : "lost"));
        });
      }
    });
  }
}

// Shutdown comes first, while the harness still records, so the events of quitting end up in the
// list. The scene pointers are then cleared because their objects go with the old engine; a test
// calls BuildScene again before it plays on.
void GameHarness::QuitAndRestartEngine() {
  Engine().Shutdown();
  controller = nullptr;
  tilesController = nullptr;
  input = nullptr;
  camera = nullptr;
  Restart();
  Engine().Input().SetScreenSize({1000, 800});
  MakeContent();
}

// Tests the condition before each frame and once more after the last. If it holds already, no
// frame is run.
bool GameHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Step();
  }
  return predicate();
}

bool GameHarness::RunUntilLevelStarted(int maxFrames) {
  // Earlier starts are taken out of the list so that only a new one ends the wait; the other
  // events stay.
  events.erase(std::remove(events.begin(), events.end(), "OnLevelStarted"), events.end());
  return RunUntil([&] { return std::ranges::find(events, "OnLevelStarted") != events.end(); }, maxFrames);
}

// Clicks the first two free tiles of equal value in board order. True means that a pair was found
// and clicked, not that it was seen to disappear.
bool GameHarness::PlayPair() {
  TilesGroup* board = Board();
  if (!board) return false;
  std::vector<Tile*> free;
  for (const auto& handle : board->Tiles) {
    if (handle && !handle->IsBlocked() && handle->State == M::TileState::Normal) free.push_back(handle.Get());
  }
  for (size_t i = 0; i < free.size(); ++i) {
    for (size_t j = i + 1; j < free.size(); ++j) {
      if (free[i]->Value != free[j]->Value) continue;
      for (Tile* tile : {free[i], free[j]}) {
        // The position is worked out just before each click, so the second tile is hit where it
        // stands after the first click's frames. The click is due in the next frame, and Step(2)
        // runs one more after it.
        Engine().Input().ScheduleClick(NextFrame(), glm::vec2(camera->WorldToScreenPoint(tile->Object().Position())));
        Step(2);
      }
      return true;
    }
  }
  return false;
}

// Plays at most 100 pairs and gives up when none is free. A missing board counts as cleared, the
// same as an empty one.
bool GameHarness::ClearBoard() {
  for (int i = 0; i < 100; ++i) {
    TilesGroup* board = Board();
    if (!board || board->Tiles.empty()) return true;
    if (!PlayPair()) return false;
  }
  return false;
}

std::vector<int> GameHarness::BoardValues() const {
  std::vector<int> values;
  if (TilesGroup* board = Board()) {
    // A tile that is gone gives -1 instead of being skipped, so the indexes match the board's and
    // those of BoardPositions, which gives the origin for it.
    for (const auto& handle : board->Tiles) values.push_back(handle ? handle->Value : -1);
  }
  return values;
}

std::vector<glm::vec3> GameHarness::BoardPositions() const {
  std::vector<glm::vec3> positions;
  if (TilesGroup* board = Board()) {
    for (const auto& handle : board->Tiles) positions.push_back(handle ? handle->Object().Position() : glm::vec3(0.0f));
  }
  return positions;
}

// Leaves the list empty, so the next call returns only what happened since.
std::vector<std::string> GameHarness::TakeEvents() { return std::exchange(events, {}); }

std::vector<std::string> GameHarness::TakeSounds() {
  std::vector<std::string> names;
  for (const auto& sound : Engine().Audio().History()) names.push_back(sound.clip);
  Engine().Audio().ClearHistory();
  return names;
}

}  // namespace testsupport
