#include "app/AutoplayBot.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AutoplayMenus.h"
#include "app/GameScene.h"
#include "app/GameSetup.h"
#include "board/InputManager.h"
#include "board/SpecialTile.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvents.h"
#include "ui/GameOverView.h"
#include "ui/GameView.h"
#include "ui/NotificationDialog.h"
#include "ui/RewardOfferDialog.h"
#include "ui/ScenesController.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TutorialComponent.h"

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
// Simulated seconds the way through the menus to a game may take.
constexpr float kWalkSeconds = 120.0f;
// Simulated seconds a dialog is given to show before the bot clicks it (again).
constexpr float kDialogSettleSeconds = 0.5f;
// A drag across the screen: frames the pointer moves while held, and pixels per frame (slow
// enough to turn the stack a little rather than swipe it a quarter turn).
constexpr uint64_t kDragFrames = 6;
constexpr float kDragStepPixels = 8.0f;
// Where a drag may begin, as fractions of the screen: points beside and below the stack.
constexpr glm::vec2 kDragStarts[] = {{0.5f, 0.1f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.2f, 0.15f}, {0.8f, 0.15f}, {0.5f, 0.9f}};

}  // namespace

// The state of one game being played.
class AutoplayBot::Game {
 public:
  // onTheWay: a tutorial the game put before the mode chosen; its boards are not the run's.
  Game(AutoplayBot& bot, bool onTheWay = false)
      : bot_(bot), viaMenus_(bot.settings_.throughMenus), onTheWay_(onTheWay) {
    if (viaMenus_) return;
    // The answer of the tutorial's end dialog ends the game (there is no menu to go to).
    leaveTutorial_ = UI::TutorialComponent::LeaveTutorial;
    UI::TutorialComponent::LeaveTutorial = [this](BasicGameModeInfo*) { End(true, true); };
  }
  ~Game() {
    if (!viaMenus_) UI::TutorialComponent::LeaveTutorial = std::move(leaveTutorial_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The first game in a newly loaded game scene (through the menus: the game scene shown).
  GameReport Play(std::optional<int> levelsToPlay) {
    levelsToPlay_ = levelsToPlay;
    if (!viaMenus_) bot_.engine_.World().LoadScene(kGameSceneName);
    Attach();
    return Run();
  }

  // The next game in the same scene, begun with the game-over view's "play again" button; none
  // when the last game did not end on a game-over view that offers it.
  std::optional<GameReport> PlayAgain(std::optional<int> levelsToPlay) {
    if (!ended_ || !report_.gameOver || !controller_) return std::nullopt;
    // The view comes after the win or time-up sequence.
    GameReport next;
    platform::Button* again = nullptr;
    const float deadline = Now() + kInitSeconds;
    for (float settled = -1.0f; !again || Now() < settled;) {
      if (Now() > deadline) return std::nullopt;
      if (!again && (again = PlayAgainButton())) settled = Now() + kDialogSettleSeconds;
      bot_.Step();
      ++next.frames;
    }
    report_ = next;
    levelsToPlay_ = levelsToPlay;
    ended_ = false;
    restarted_ = false;
    stuckSince_.reset();
    busySince_.reset();
    offerSeenAt_.reset();
    ClickWidget(again->Object());
    ++bot_.totals_.playedAgain;
    // A mode with the time offer asks first; the bot declines, and the game restarts either way.
    const float restartDeadline = Now() + kInitSeconds;
    while (!restarted_ || !controller_->GameStarted) {
      if (Now() > restartDeadline) throw AutoplayError("the game did not restart after \"play again\"");
      DeclineOffers();
      bot_.Step();
      ++report_.frames;
    }
    WatchMode();
    return Run();
  }

  // Leaves the game as a player does: the game is saved.
  void Leave() {
    if (!ended_ && controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
      report_.score = controller_->GameMode->ScoreController->Score();
    }
    if (viaMenus_) {
      LeaveToMenu();
      return;
    }
    if (controller_) controller_->ExitGame();
    bot_.engine_.World().LoadScene(kLobbyScene);
    bot_.Step();
  }

 private:
  GameReport Run() {
    while (true) {
      bot_.Step();
      ++report_.frames;
      Watch();
      if (ended_) {
        if (Now() - endedAt_ >= kGameOverPause) break;
        continue;
      }
      if (levelsToPlay_ && report_.levelsPassed >= *levelsToPlay_) break;
      DeclineOffers();
      if (FollowTutorial()) {
        if (!busySince_) busySince_ = Now();
        if (Now() - *busySince_ > kStuckSeconds) {
          throw AutoplayError("the tutorial overlay kept the board from play for 60 seconds");
        }
        continue;
      }
      busySince_.reset();
      Press();
    }
    if (!ended_ && controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
      report_.score = controller_->GameMode->ScoreController->Score();
    }
    return report_;
  }

  float Now() const { return bot_.engine_.Time().Time(); }
  uint64_t Frame() const { return bot_.engine_.Time().FrameCount(); }

  // Takes the game of the game scene shown, once its mode is made.
  void Attach() {
    platform::SceneGraph& world = bot_.engine_.World();
    sceneId_ = world.ActiveSceneId();
    controller_ = GameController::Instance;
    if (!controller_) throw AutoplayError("the game scene has no game controller");
    bool ready = controller_->GameMode != nullptr;
    const platform::EventToken initToken = controller_->EventsBroadcaster->OnInitDone.Subscribe([&ready] { ready = true; });
    controller_->EventsBroadcaster->OnGameRestarted.Subscribe([this] { restarted_ = true; });
    const float deadline = Now() + kInitSeconds;
    while (!ready) {
      if (Now() > deadline) throw AutoplayError("the game scene did not become ready");
      bot_.Step();
      ++report_.frames;
    }
    if (controller_) controller_->EventsBroadcaster->OnInitDone.Unsubscribe(initToken);
    if (platform::SceneObject* root = world.FindWithTag(BasicGameMode::kTilesRootTag)) {
      tiles_ = root->GetComponent<TilesGroupController>();
    }
    if (!tiles_) throw AutoplayError("the game scene has no board controller");
    tiles_->OnReshuffleStarted.Subscribe([this] { ++bot_.totals_.reshuffles; });

    BeginThroughScreen();
    WatchMode();
  }

  // Hears the game over of the mode in play (once per mode object).
  void WatchMode() {
    BasicGameMode* mode = controller_->GameMode.get();
    if (!mode) throw AutoplayError("the configuration made no game mode");
    if (mode == watchedMode_) return;
    watchedMode_ = mode;
    mode->OnGameOverAction.Subscribe([this](const std::shared_ptr<GameOverInfo>& result) {
      End(true, result && result->IsSuccess);
    });
  }

  // A button of the game-over view, once it shows and can be pressed.
  platform::Button* GameOverButton(const char* path) const {
    auto* view = bot_.engine_.World().FindObjectOfType<UI::GameOverView>();
    platform::SceneObject* holder = view ? view->Object().FindChild(path) : nullptr;
    auto* button = holder ? holder->GetComponent<platform::Button>() : nullptr;
    return button && holder->ActiveInHierarchy() && button->IsInteractable() ? button : nullptr;
  }
  platform::Button* PlayAgainButton() const { return GameOverButton("ButtonsHolder/PlayAgainButton"); }

  // The game screen begins the game: a new game starts by itself, the continue question is
  // answered "continue" by a click on its button.
  void BeginThroughScreen() {
    UI::GameView* screen = bot_.engine_.World().FindObjectOfType<UI::GameView>();
    if (!screen) throw AutoplayError("the game scene has no game screen");
    screen_ = screen;
    // The tutorial's overlay starts the game after its introduction.
    if (UI::TutorialComponent* overlay = screen->TutorialComponent.Get(); overlay && overlay->GameMode) overlay_ = overlay;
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
    if (platform::SceneObject* cancel = offer->Object().FindDescendant("CancelButton")) {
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
        if (!onTheWay_) ++bot_.totals_.levels;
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

  // Plays along with the tutorial overlay as a player does: waits while it talks, confirms its
  // notes with their buttons, closes the note without button with a drag, and answers the end
  // dialog. True while the board is not the bot's to play.
  bool FollowTutorial() {
    UI::TutorialComponent* overlay = overlay_.Get();
    if (!overlay) return false;
    if (Frame() < dragEndsAt_) return true;
    if (UI::SimpleQuestionDialog* end = overlay->EndDialog()) {
      if (Settled(end->Object()) && end->PositiveButton) {
        ClickWidget(end->PositiveButton->Object());
        ++bot_.totals_.tutorialEndAnswers;
        // The answer leads on through the scene flow: the game is over.
        if (viaMenus_) End(true, true);
      }
      return true;
    }
    bool noteOpen = false;
    for (UI::NotificationDialog* note : bot_.engine_.World().FindObjectsOfType<UI::NotificationDialog>()) {
      if (note->Object().IsBeingDestroyed() || !note->IsVisible()) continue;
      noteOpen = true;
      if (!Settled(note->Object())) continue;
      platform::Button* ok = note->Button.Get();
      if (ok && ok->Object().ActiveInHierarchy()) {
        ClickWidget(ok->Object());
        ++bot_.totals_.tutorialNotesConfirmed;
      } else {
        Drag();
        ++bot_.totals_.tutorialNotesDragged;
      }
      break;
    }
    return noteOpen || overlay->SequenceRunning();
  }

  // Whether a dialog has been open long enough to be clicked (again): each click waits for it.
  bool Settled(platform::SceneObject& dialog) {
    if (seenDialog_.Get() != &dialog) {
      seenDialog_ = &dialog;
      seenDialogAt_ = Now();
      return false;
    }
    if (Now() - seenDialogAt_ < kDialogSettleSeconds) return false;
    seenDialogAt_ = Now();
    return true;
  }

  // A slow drag beside the stack, starting where the pointer meets neither the interface nor a
  // tile.
  void Drag() {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) throw AutoplayError("the game scene has no camera");
    const glm::vec2 screen(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
    std::optional<glm::vec2> start;
    for (const glm::vec2& fraction : kDragStarts) {
      const glm::vec2 at = fraction * screen;
      if (bot_.engine_.Widgets().BlocksPoint(at)) continue;
      const platform::Ray ray = camera->ScreenPointToRay(at);
      platform::RayHit hit;
      if (bot_.engine_.Physics().Raycast(ray.origin, ray.direction, camera->farClip, hit)) continue;
      start = at;
      break;
    }
    if (!start) throw AutoplayError("no free place on the screen to begin a drag");
    platform::InputService& input = bot_.engine_.Input();
    const uint64_t first = Frame() + 1;
    const glm::vec2 from = *start;
    input.Schedule(first, [from](platform::InputService& in) {
      in.MovePointer(from);
      in.PressButton(0);
    });
    for (uint64_t step = 1; step <= kDragFrames; ++step) {
      const glm::vec2 at = from + glm::vec2(kDragStepPixels * static_cast<float>(step), 0.0f);
      input.Schedule(first + step, [at](platform::InputService& in) { in.MovePointer(at); });
    }
    input.Schedule(first + kDragFrames + 1, [](platform::InputService& in) { in.ReleaseButton(0); });
    dragEndsAt_ = first + kDragFrames + 2;
    turnSettlesAt_ = dragEndsAt_ + kTurnFrames;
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
    if (!point && !RotationAllowed()) {
      // The stack cannot be turned yet (the tutorial allows it later): wait as a player would.
      if (!stuckSince_) stuckSince_ = Now();
      if (Now() - *stuckSince_ > kStuckSeconds) {
        throw AutoplayError("a tile stayed out of sight for 60 seconds while the stack could not be turned");
      }
      return;
    }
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

  bool RotationAllowed() const {
    const InputManager* input = InputManager::Instance();
    return !input || input->RotationAllowed;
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

  // Back to the menu the game came from, as a player goes: the game-over view's exit button
  // after a game over, else the back button and "yes" to its question. Nothing when the game
  // scene has gone already (the tutorial's end leads on by itself).
  void LeaveToMenu() {
    platform::SceneGraph& world = bot_.engine_.World();
    const float deadline = Now() + AutoplayMenus::kSceneSeconds;
    float nextClickAt = Now() + kDialogSettleSeconds;
    while (world.ActiveSceneId() == sceneId_ && world.ActiveSceneName() == kGameSceneName) {
      if (Now() > deadline) throw AutoplayError("the bot could not leave the game for the menu");
      // After the tutorial's last answer the scene flow moves on by itself.
      const bool leadsOn = ended_ && overlay_;
      if (Now() >= nextClickAt && !leadsOn) {
        nextClickAt = Now() + kDialogSettleSeconds;
        if (UI::SimpleQuestionDialog* question = OpenQuestion(); question && question->PositiveButton) {
          ClickWidget(question->PositiveButton->Object());
        } else if (platform::Button* home = GameOverButton("ButtonsHolder/HomeButton")) {
          ClickWidget(home->Object());
        } else if (UI::GameView* screen = screen_.Get(); screen && (!ended_ || Now() - endedAt_ > kInitSeconds)) {
          // A game over waits for its view first.
          if (platform::Button* back = screen->BackButton.Get(); back && back->IsInteractable()) ClickWidget(back->Object());
        }
      }
      DeclineOffers();
      bot_.Step();
    }
  }

  // The question dialog shown, if any.
  UI::SimpleQuestionDialog* OpenQuestion() const {
    for (UI::SimpleQuestionDialog* dialog : bot_.engine_.World().FindObjectsOfType<UI::SimpleQuestionDialog>()) {
      if (!dialog->Object().IsBeingDestroyed() && dialog->IsVisible()) return dialog;
    }
    return nullptr;
  }

  AutoplayBot& bot_;
  const bool viaMenus_;
  const bool onTheWay_;
  int sceneId_ = -1;
  std::optional<int> levelsToPlay_;
  GameReport report_;
  platform::Handle<GameController> controller_;
  platform::Handle<TilesGroupController> tiles_;
  platform::Handle<UI::GameView> screen_;
  platform::Handle<UI::TutorialComponent> overlay_;
  std::function<void(BasicGameModeInfo*)> leaveTutorial_;
  // The dialog the bot is about to click, and when it first saw it or last clicked it.
  platform::ObjectHandle seenDialog_;
  float seenDialogAt_ = 0.0f;
  uint64_t dragEndsAt_ = 0;
  TilesGroup* watchedBoard_ = nullptr;
  bool ended_ = false;
  bool restarted_ = false;
  const BasicGameMode* watchedMode_ = nullptr;
  float endedAt_ = 0.0f;
  std::optional<float> stuckSince_;
  std::optional<float> busySince_;
  std::optional<float> offerSeenAt_;
  float nextPressAt_ = 0.0f;
  uint64_t turnSettlesAt_ = 0;
  int turns_ = 0;
};

AutoplayBot::AutoplayBot(platform::Engine& engine, platform::ManualTimeSource& time, AutoplaySettings settings)
    : engine_(engine), time_(time), settings_(settings) {
  if (settings_.fps <= 0) throw std::invalid_argument("AutoplayBot: frames per second must be positive");
  if (!(settings_.pressInterval >= 0.0f)) throw std::invalid_argument("AutoplayBot: the press interval must not be negative");
  platform::SceneGraph& world = engine_.World();
  if (!world.HasScene(kGameSceneName)) RegisterGameScene(world);
  if (!world.HasScene(kLobbyScene)) world.RegisterScene(kLobbyScene, [](platform::SceneGraph&) {});
  sceneToken_ = world.SceneLoaded.Subscribe([this](const std::string& scene) { totals_.scenes.push_back(scene); });
  if (settings_.throughMenus) {
    if (!world.HasScene(ScenesController::SCENE_LOADING)) throw AutoplayError("the game has no loading scene to start in");
    menus_ = std::make_unique<AutoplayMenus>(engine_, [this] { Step(); });
  } else {
    // What the loading screen and the main menu would have done before the first game.
    RunStartActions(engine_);
  }
}

float AutoplayBot::Now() const { return engine_.Time().Time(); }

void AutoplayBot::Step() {
  time_.Advance(1.0 / settings_.fps);
  engine_.Frame();
}

AutoplayBot::~AutoplayBot() {
  // The game scene holds handlers of the game the bot is on: leave it before they dangle.
  try {
    Finish();
  } catch (const std::exception& error) {
    platform::log::Warning("The autoplay bot could not leave its last game: {}", error.what());
  }
  engine_.World().SceneLoaded.Unsubscribe(sceneToken_);
}

GameReport AutoplayBot::PlayGame(BasicGameModeInfo& info, std::optional<int> levelsToPlay) {
  std::optional<GameReport> report;
  if (game_ && gameInfo_ == &info) report = game_->PlayAgain(levelsToPlay);
  if (!report) {
    Finish();
    if (menus_) {
      EnterGame(info);
    } else {
      GameModesController::Instance().ModeInfo = &info;
    }
    game_ = std::make_unique<Game>(*this);
    gameInfo_ = &info;
    report = game_->Play(levelsToPlay);
  }
  ++totals_.games;
  // Left after its boards: the player leaves the game, which is saved.
  if (!report->gameOver) Finish();
  return *report;
}

void AutoplayBot::Finish() {
  if (!game_) return;
  std::unique_ptr<Game> game = std::move(game_);
  gameInfo_ = nullptr;
  game->Leave();
  // Through the menus the player is back on the menu the game came from.
  if (menus_) menus_->WaitForScene();
}

void AutoplayBot::EnterGame(BasicGameModeInfo& info) {
  if (!menus_) throw std::logic_error("AutoplayBot::EnterGame: the bot does not go through the menus");
  if (!runStarted_) {
    // The run begins as the game does: in the loading scene, which opens the main menu.
    runStarted_ = true;
    engine_.World().LoadScene(ScenesController::SCENE_LOADING);
  }
  const float deadline = Now() + kWalkSeconds;
  while (true) {
    const AutoplayMenus::Shown shown = menus_->WaitForScene();
    if (shown.IsGame()) {
      BasicGameModeInfo* playing = GameController::Instance ? GameController::Instance->GameModeInfo.Get() : nullptr;
      if (playing == &info) return;
      if (!dynamic_cast<TutorialGameModeInfo*>(playing)) {
        throw AutoplayError(fmt::format("the menus led to a game of '{}' instead of '{}'", playing ? playing->Name() : "nothing",
                                        info.Name()));
      }
      // The tutorial comes first while it was never passed; its end leads on to the mode.
      Game tutorial(*this, /*onTheWay=*/true);
      tutorial.Play(std::nullopt);
      tutorial.Leave();
      ++totals_.tutorialsOnTheWay;
      continue;
    }
    if (Now() > deadline) throw AutoplayError(fmt::format("the bot found no way to a game of '{}' through the menus", info.Name()));
    menus_->ClickTowards(info);
  }
}

}  // namespace Velonti::Mosaro::App
