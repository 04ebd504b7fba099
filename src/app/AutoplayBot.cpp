#include "app/AutoplayBot.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include <vector>
#include <cmath>

#include "app/GameScene.h"
#include "board/SpecialTile.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "modes/TutorialGameMode.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvents.h"
#include "ui/GameView.h"
#include "ui/RewardOfferDialog.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::App {
namespace {

// The scene the bot waits in between two games.
constexpr const char* kLobbyScene = "autoplay_lobby";
// Frames a quarter turn of the stack needs to settle (each frame covers 0.3 of what is left).
constexpr uint64_t kTurnFrames = 25;
// Quarter turns tried before a tile counts as out of sight from every side.
constexpr int kMaxTurns = 4;
// Simulated seconds the bot watches the game-over animation before it leaves.
constexpr float kGameOverPause = 2.0f;
// Simulated seconds the scene may take to become ready, and the game to start.
constexpr float kInitSeconds = 10.0f;
// Simulated seconds a dialog is given to show before the bot clicks it (again).
constexpr float kDialogSettleSeconds = 0.5f;

}  // namespace

// The state of one game being played.
class AutoplayBot::Game {
 public:
  Game(AutoplayBot& bot, std::optional<int> levelsToPlay) : bot_(bot), levelsToPlay_(levelsToPlay) {}

  GameReport Play() {
    Start();
    while (true) {
      bot_.Step();
      ++report_.frames;
      Watch();
      if (ended_) {
        if (Now() - endedAt_ >= kGameOverPause) break;
        continue;
      }
      if (levelsToPlay_ && report_.levelsPassed >= *levelsToPlay_) break;
      MoveOnAfterLevel();
      DeclineOffers();
      Press();
    }
    Leave();
    return report_;
  }

 private:
  float Now() const { return bot_.engine_.Time().Time(); }
  uint64_t Frame() const { return bot_.engine_.Time().FrameCount(); }

  void Start() {
    platform::SceneGraph& world = bot_.engine_.World();
    world.LoadScene(kGameSceneName);
    controller_ = GameController::Instance;
    if (!controller_) throw AutoplayError("the game scene has no game controller");
    bool ready = false;
    controller_->EventsBroadcaster->OnInitDone.Subscribe([&ready] { ready = true; });
    const float deadline = Now() + kInitSeconds;
    while (!ready) {
      if (Now() > deadline) throw AutoplayError("the game scene did not become ready");
      bot_.Step();
      ++report_.frames;
    }
    if (platform::SceneObject* root = world.FindWithTag(BasicGameMode::kTilesRootTag)) {
      tiles_ = root->GetComponent<TilesGroupController>();
    }
    if (!tiles_) throw AutoplayError("the game scene has no board controller");
    tiles_->OnReshuffleStarted.Subscribe([this] { ++bot_.totals_.reshuffles; });
    controller_->EventsBroadcaster->OnLevelPassed.Subscribe([this] {
      if (controller_ && controller_->GameMode && controller_->GameMode->ManualNextLevelLoad) {
        continueAt_ = Now() + kLevelPassedPause;
      }
    });

    BeginThroughScreen();
    BasicGameMode* mode = controller_->GameMode.get();
    if (!mode) throw AutoplayError("the configuration made no game mode");
    mode->OnGameOverAction.Subscribe([this](const std::shared_ptr<GameOverInfo>& result) {
      End(true, result && result->IsSuccess);
    });
    if (auto* tutorial = dynamic_cast<TutorialGameMode*>(mode)) {
      // The last lesson ends the tutorial; its end dialog would follow.
      tutorial->OnTutorialEndAction.Subscribe([this] { End(true, true); });
    }
  }

  // The game screen begins the game: a new game starts by itself, the continue question is
  // answered "continue" by a click on its button.
  void BeginThroughScreen() {
    UI::GameView* screen = bot_.engine_.World().FindObjectOfType<UI::GameView>();
    if (!screen) throw AutoplayError("the game scene has no game screen");
    const float deadline = Now() + kInitSeconds;
    float nextClickAt = Now() + kDialogSettleSeconds;
    while (!controller_->GameStarted) {
      if (Now() > deadline) throw AutoplayError("the game did not start");
      if (UI::SimpleQuestionDialog* question = screen->ContinueDialog(); question && Now() >= nextClickAt) {
        if (platform::Button* keep = question->NegativeButton.Get()) ClickWidget(keep->Object());
        nextClickAt = Now() + kDialogSettleSeconds;
      }
      bot_.Step();
      ++report_.frames;
    }
  }

  // A click at the centre of a widget, through the pointer path.
  void ClickWidget(platform::SceneObject& widget) {
    bot_.engine_.Input().ScheduleClick(Frame() + 1, platform::RectTransform::Of(widget).ScreenRect().Center());
  }

  // A rewarded-video offer is declined with its cancel button once it has settled.
  void DeclineOffers() {
    UI::RewardOfferDialog* offer = bot_.engine_.World().FindObjectOfType<UI::RewardOfferDialog>();
    if (!offer) {
      offerSeenAt_.reset();
      return;
    }
    if (!offerSeenAt_) offerSeenAt_ = Now();
    if (Now() - *offerSeenAt_ < kDialogSettleSeconds) return;
    offerSeenAt_ = Now();
    if (platform::SceneObject* cancel = offer->Object().FindChild("CancelButton")) {
      ClickWidget(*cancel);
    } else if (auto* button = offer->Object().GetComponentInChildren<platform::Button>()) {
      ClickWidget(button->Object());
    }
  }

  void End(bool gameOver, bool success) {
    if (ended_) return;
    ended_ = true;
    endedAt_ = Now();
    report_.gameOver = gameOver;
    report_.success = success;
    if (controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
      report_.score = controller_->GameMode->ScoreController->Score();
    }
  }

  // Follows the board in play: counts cleared boards and special matches.
  void Watch() {
    TilesGroup* board = tiles_ ? tiles_->Board() : nullptr;
    if (board && board != watchedBoard_) {
      watchedBoard_ = board;
      board->OnTilesEmptyAction.Subscribe([this] {
        ++report_.levelsPassed;
        ++bot_.totals_.levels;
      });
      board->OnTilesMatched.Subscribe([this](const TilesMatchInfo& match) {
        if (match.IsSpecials()) ++bot_.totals_.specialMatches;
        if (match.FirstTile && match.FirstTile->Type() == TileType::SpecialGemReplaced) ++bot_.totals_.gemBonusMatches;
      });
    }
    if (Frame() % 30 == 0) {
      const size_t tiles = bot_.engine_.World().FindObjectsOfType<Tile>(true).size();
      if (tiles > bot_.totals_.mostTileObjects) bot_.totals_.mostTileObjects = tiles;
    }
  }

  // Stands in for the level-passed display and the tutorial overlay, which load the next puzzle
  // of a mode that waits for them.
  void MoveOnAfterLevel() {
    if (!continueAt_ || Now() < *continueAt_) return;
    continueAt_.reset();
    if (controller_ && controller_->GameMode) controller_->GameMode->ContinueLoadLevel();
  }

  void Press() {
    if (Frame() < turnSettlesAt_ || Now() < nextPressAt_) return;
    TilesGroup* board = tiles_->Board();
    if (!board || board->Tiles.empty()) {
      stuckSince_.reset();
      return;
    }
    // Waiting as a player must: for the build animation, a reshuffle, a pause.
    if (!tiles_->IsInteractionEnabled || board->InteractionBlocked || tiles_->ReshuffleInProgress ||
        controller_->GamePaused) {
      return;
    }
    const auto pair = TilesGroupExtension::GetMatchPair(*board);
    if (!pair) {
      if (!stuckSince_) stuckSince_ = Now();
      if (Now() - *stuckSince_ > kStuckSeconds) {
        throw AutoplayError("a board stayed without a possible pair for 60 seconds");
      }
      return;
    }
    stuckSince_.reset();
    Tile* target = board->SelectedTile() == pair->first ? pair->second : pair->first;
    const std::optional<glm::vec2> point = VisiblePoint(*target);
    if (!point) {
      if (turns_ >= kMaxTurns) {
        const glm::vec3 at = target->Object().Position();
        throw AutoplayError(fmt::format("a free tile of face {} at ({:.2f}, {:.2f}, {:.2f}) cannot be seen from any side of the stack",
                                        target->Value, at.x, at.y, at.z));
      }
      ++turns_;
      bot_.engine_.Input().ScheduleKey(Frame() + 1, platform::Key::Right);
      turnSettlesAt_ = Frame() + 1 + kTurnFrames;
      return;
    }
    turns_ = 0;
    bot_.engine_.Input().ScheduleClick(Frame() + 1, *point);
    ++bot_.totals_.presses;
    nextPressAt_ = Now() + bot_.settings_.pressInterval;
  }

  // A screen point at which the pointer meets the tile first, or none when every point tried
  // meets another tile (the tile faces away). It tries the top face and the side faces that
  // turn towards the camera, each at a few points (a tile under another may show only the
  // lower part of a side).
  std::optional<glm::vec2> VisiblePoint(Tile& tile) const {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) throw AutoplayError("the game scene has no camera");
    const glm::vec3 center = tile.Object().Position();
    const glm::quat turn = tile.Object().Rotation();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 towards = camera->Object().Position() - center;
    std::vector<glm::vec3> samples;
    const auto face = [&](const glm::vec3& normal, const glm::vec3& across, const glm::vec3& along) {
      for (float b : {0.0f, -0.3f, 0.3f}) {
        for (float a : {0.0f, -0.3f, 0.3f}) samples.push_back(center + normal * 0.48f + across * a + along * b);
      }
    };
    face(up, turn * glm::vec3(1, 0, 0), turn * glm::vec3(0, 0, 1));
    for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
      const glm::vec3 normal = turn * axis;
      if (glm::dot(normal, towards) <= 0.0f) continue;
      face(normal, glm::cross(up, normal), up);
    }
    const glm::vec2 screen(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
    for (const glm::vec3& sample : samples) {
      const glm::vec3 at = camera->WorldToScreenPoint(sample);
      if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) continue;
      // A point under a button or a label of the screen never reaches the board.
      if (bot_.engine_.Widgets().BlocksPoint(glm::vec2(at))) continue;
      const platform::Ray ray = camera->ScreenPointToRay(glm::vec2(at));
      platform::RayHit hit;
      if (!bot_.engine_.Physics().Raycast(ray.origin, ray.direction, camera->farClip, hit)) continue;
      if (hit.volume && &hit.volume->Object() == &tile.Object()) return glm::vec2(at);
    }
    return std::nullopt;
  }

  // Leaves as a player does: the game is saved (or, after a game over, forgotten), and the bot
  // waits in an empty scene.
  void Leave() {
    if (!ended_ && controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
      report_.score = controller_->GameMode->ScoreController->Score();
    }
    if (controller_) controller_->ExitGame();
    bot_.engine_.World().LoadScene(kLobbyScene);
    bot_.Step();
  }

  AutoplayBot& bot_;
  std::optional<int> levelsToPlay_;
  GameReport report_;
  platform::Handle<GameController> controller_;
  platform::Handle<TilesGroupController> tiles_;
  TilesGroup* watchedBoard_ = nullptr;
  bool ended_ = false;
  float endedAt_ = 0.0f;
  std::optional<float> continueAt_;
  std::optional<float> stuckSince_;
  std::optional<float> offerSeenAt_;
  float nextPressAt_ = 0.0f;
  uint64_t turnSettlesAt_ = 0;
  int turns_ = 0;
};

AutoplayBot::AutoplayBot(platform::Engine& engine, platform::ManualTimeSource& time, AutoplaySettings settings)
    : engine_(engine), time_(time), settings_(settings) {
  if (settings_.fps <= 0) throw std::invalid_argument("AutoplayBot: frames per second must be positive");
  if (!(settings_.pressInterval >= 0.0f)) throw std::invalid_argument("AutoplayBot: the press interval must not be negative");
  if (!engine_.World().HasScene(kGameSceneName)) RegisterGameScene(engine_.World());
  if (!engine_.World().HasScene(kLobbyScene)) engine_.World().RegisterScene(kLobbyScene, [](platform::SceneGraph&) {});
}

void AutoplayBot::Step() {
  time_.Advance(1.0 / settings_.fps);
  engine_.Frame();
}

GameReport AutoplayBot::PlayGame(BasicGameModeInfo& info, std::optional<int> levelsToPlay) {
  GameModesController::Instance().ModeInfo = &info;
  Game game(*this, levelsToPlay);
  GameReport report = game.Play();
  ++totals_.games;
  return report;
}

}  // namespace Velonti::Mosaro::App
