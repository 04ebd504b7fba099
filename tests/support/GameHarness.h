#pragma once
// A headless game scene for tests: the board controller on "TilesRoot" (with its sound source),
// a main camera looking at the board, the game's input manager and the game controller, with a
// style set and clip sets made in code and level catalogues written as content. Presses go
// through the real pointer path (a click scheduled at the tile's screen point).
//
//   auto& info = Configuration("Endless", {{"TimerEnabled", true}, {"TimeLimit", 60}});
//   BuildScene(&info);         // runs until the game controller has announced OnInitDone
//   controller->StartGame();
//   RunUntilLevelStarted();
//   PlayPair();                // clicks a free matching pair
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/InputManager.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/BasicGameMode.h"
#include "modes/CommonAudioClips.h"
#include "modes/GameController.h"
#include "modes/GameModesAudioClips.h"
#include "modes/PlainGameModeInfo.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace testsupport {

// Records what the game flow asks of sound, analytics and ads, into a shared list of lines.
class RecordingServices : public Velonti::Mosaro::GameSceneServices {
 public:
  RecordingServices(std::vector<std::string>& lines, const bool& rewardedReady)
      : lines_(lines), rewardedReady_(rewardedReady) {}
  void ReportGameStart(const Velonti::Mosaro::BasicGameModeInfo* info) override;
  void ReportGameEnd(const Velonti::Mosaro::BasicGameMode* mode, Velonti::Mosaro::Enums::GameEndReason reason) override;
  void SetBackgroungMusic(const platform::AudioClipPtr& clip) override;
  void PauseSound() override { lines_.push_back("sound paused"); }
  void UnpauseSound() override { lines_.push_back("sound unpaused"); }
  void DestroyBanner() override { lines_.push_back("banner destroyed"); }
  void RequestBanner(const std::string& placement) override { lines_.push_back("banner " + placement); }
  bool RewardedAdsReady() const override { return rewardedReady_; }
  void ReportRelaxRewardProposed() override { lines_.push_back("analytics RelaxRewardProposed"); }
  void ReportRelaxRewardAccepted() override { lines_.push_back("analytics RelaxRewardAccepted"); }
  void ReportRelaxRewardDeclined() override { lines_.push_back("analytics RelaxRewardDeclined"); }
  void ReportDailyRewardProposed() override { lines_.push_back("analytics DailyRewardProposed"); }
  void ReportDailyRewardAccepted() override { lines_.push_back("analytics DailyRewardAccepted"); }
  void ReportDailyRewardDeclined() override { lines_.push_back("analytics DailyRewardDeclined"); }
  void ReportHintUsed(const Velonti::Mosaro::BasicGameMode* /*mode*/, float timeCost) override {
    lines_.push_back("analytics HintUsed " + std::to_string(static_cast<int>(timeCost)));
  }

 private:
  std::vector<std::string>& lines_;
  const bool& rewardedReady_;
};

// Stands in for the game screen's dialogs: records each one ("dialog TimeInBottle <key>",
// "dialog RewardForAd") and answers with the harness's dialogAnswer at once; granted extra
// time is added to the mode's clock as the real dialog does.
class RecordingDialogs : public Velonti::Mosaro::GameScreenDialogs {
 public:
  RecordingDialogs(std::vector<std::string>& lines, const bool& answer) : lines_(lines), answer_(answer) {}
  void ShowTimeInBottle(Velonti::Mosaro::BasicGameMode& mode, const std::string& messageKey, Answer onClosed) override;
  void ShowRewardForAd(Velonti::Mosaro::BasicGameMode& mode, Answer onClosed) override;
  void ShowNotice(const std::string& titleKey, const std::string& messageKey) override {
    lines_.push_back("dialog Notice " + titleKey + " " + messageKey);
  }

 private:
  std::vector<std::string>& lines_;
  const bool& answer_;
};

class GameHarness : public EngineTest {
 protected:
  using BasicGameMode = Velonti::Mosaro::BasicGameMode;
  using GameController = Velonti::Mosaro::GameController;
  using Tile = Velonti::Mosaro::Tile;
  using TilesGroup = Velonti::Mosaro::TilesGroup;

  // Level catalogue "Levels/Harness": ids 1 to 4 with the grades 1, 1, 2, 2, each of tiles of
  // one face in rows of two facing the camera: level "2" has two layers (two matches clear it),
  // the others one.
  static constexpr const char* kCatalogue = "Levels/Harness";

  GameHarness();
  ~GameHarness() override;

  // The content the scene needs (templates, styles, clips, types, catalogue). Called by the
  // constructor and again after RestartEngine.
  void MakeContent();
  // A plain mode configuration written as content "Modes/<name>.json" and loaded; fields
  // given override the harness defaults (catalogue, style set, clip set).
  Velonti::Mosaro::PlainGameModeInfo& Configuration(const std::string& name, const nlohmann::json& fields = {});
  // Writes a catalogue: levels as (id, grade, layers of one row each, lowest first).
  void WriteCatalogue(const std::string& path, const std::vector<std::tuple<std::string, int, std::vector<std::string>>>& levels);

  // The game scene for a configuration; runs frames until OnInitDone. The configuration may
  // be none (then the holder's ModeInfo, if any, is used). With recordServices the controller
  // talks to a RecordingServices, else to the built-in services.
  void BuildScene(Velonti::Mosaro::BasicGameModeInfo* info, bool recordServices = true);
  // The application quits (quit hooks run), and a new engine starts on the same data folder.
  void QuitAndRestartEngine();

  // Frames until the predicate holds (false when it did not within maxFrames).
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 1200);
  bool RunUntilLevelStarted(int maxFrames = 1200);
  // Clicks a free pair of equal tiles through the pointer path; false when there is none.
  bool PlayPair();
  // Matches pairs until the board is empty.
  bool ClearBoard();
  // The board's tile values, in board order, and their resting scene positions.
  std::vector<int> BoardValues() const;
  std::vector<glm::vec3> BoardPositions() const;
  // Events recorded since the last call, and cleared.
  std::vector<std::string> TakeEvents();
  // The clips played since the last call, by name, and cleared.
  std::vector<std::string> TakeSounds();
  BasicGameMode& Mode() const { return *controller->GameMode; }
  TilesGroup* Board() const { return tilesController ? tilesController->Board() : nullptr; }
  uint64_t NextFrame() { return Time().FrameCount() + 1; }

  Velonti::Mosaro::TileStyleSet* styleSet = nullptr;
  Velonti::Mosaro::GameModesAudioClips* modeClips = nullptr;
  Velonti::Mosaro::CommonAudioClips* commonClips = nullptr;
  platform::Camera* camera = nullptr;
  Velonti::Mosaro::InputManager* input = nullptr;
  Velonti::Mosaro::TilesGroupController* tilesController = nullptr;
  GameController* controller = nullptr;
  // Hub events ("OnInitDone", ...), the mode's game over ("GameOver won|lost") and the
  // service requests of RecordingServices and RecordingDialogs, in order.
  std::vector<std::string> events;
  // What RecordingServices answers when asked for a rewarded video, and what RecordingDialogs
  // answer (true: the reward was granted).
  bool rewardedReady = false;
  bool dialogAnswer = false;
  // The special styles of the harness's style set ("test/TimeStyle", BonusTime 10; "test/WildStyle";
  // "test/GemStyle" with "test/GemReplacementStyle").
  Velonti::Mosaro::TimeTileInfo* timeStyle = nullptr;
  Velonti::Mosaro::WildTileInfo* wildStyle = nullptr;
  Velonti::Mosaro::GemTileInfo* gemStyle = nullptr;

  // A mode configuration of any registered configuration class ("OriginsGameModeInfo"), written
  // as content "Modes/<name>.json" with the harness defaults (catalogue, style set, clip set)
  // and the fields given, and loaded.
  Velonti::Mosaro::BasicGameModeInfo& ModeConfiguration(const std::string& type, const std::string& name,
                                                        const nlohmann::json& fields = {});

 private:
  void RecordHub();
  // Cleared when the harness goes, before the engine's teardown raises its last events.
  std::shared_ptr<bool> recording_ = std::make_shared<bool>(true);
  const BasicGameMode* watchedMode_ = nullptr;
  template <typename T>
  T& Adopt(const std::string& path) {
    return static_cast<T&>(Engine().Content().Adopt(path, std::make_unique<T>()));
  }
};

}  // namespace testsupport
