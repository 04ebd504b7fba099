#include "app/AutoplayBot.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "app/AutoplayDialogs.h"
#include "app/AutoplayGame.h"
#include "app/AutoplayMenus.h"
#include "app/GameScene.h"
#include "app/GameSetup.h"
#include "challenges/DailyGameModeInfo.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/base/Log.h"
#include "platform/widgets/RectTransform.h"
#include "ui/GameView.h"
#include "ui/HouseAds.h"
#include "ui/PushPermissionQuestion.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::App {
namespace {

// Simulated seconds the way through the menus to a game may take.
constexpr float kWalkSeconds = 120.0f;

}  // namespace

AutoplayBot::AutoplayBot(platform::Engine& engine, platform::ManualTimeSource& time, AutoplaySettings settings)
    : engine_(engine), time_(time), settings_(settings) {
  if (settings_.fps <= 0) throw std::invalid_argument("AutoplayBot: frames per second must be positive");
  if (!(settings_.pressInterval >= 0.0f)) throw std::invalid_argument("AutoplayBot: the press interval must not be negative");
  platform::SceneGraph& world = engine_.World();
  if (!world.HasScene(kGameSceneName)) RegisterGameScene(world);
  if (!world.HasScene(AutoplayGame::kLobbyScene)) world.RegisterScene(AutoplayGame::kLobbyScene, [](platform::SceneGraph&) {});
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
  if (settings_.stopOnError && settings_.stopOnError->CountAtLeast(platform::log::Level::Error) > 0) {
    for (const platform::log::CapturedLine& line : settings_.stopOnError->Lines()) {
      if (line.level >= platform::log::Level::Error) throw AutoplayError("an error was logged: " + line.text);
    }
  }
  CloseAdCards();
  // The question after a first finished game is answered (no) at once, without the frames a
  // click takes, so that a run on a new folder plays the same games as before it was asked.
  if (UI::SimpleQuestionDialog* push = UI::PushPermissionQuestion::Open()) push->OnNegativeClick();
  DeclineRating();
}

void AutoplayBot::DeclineRating() {
  UI::GameView* screen = engine_.World().FindObjectOfType<UI::GameView>();
  UI::SimpleQuestionDialog* question = screen ? screen->RatingQuestion() : nullptr;
  if (!question || !question->IsVisible() || !question->NegativeButton) {
    ratingSeenAt_.reset();
    return;
  }
  if (!ratingSeenAt_) ratingSeenAt_ = Now();
  if (Now() - *ratingSeenAt_ < AutoplayDialogs::kSettleSeconds) return;
  ratingSeenAt_ = Now() + 10.0f;  // one click
  engine_.Input().ScheduleClick(engine_.Time().FrameCount() + 1,
                                platform::RectTransform::Of(question->NegativeButton->Object()).ScreenRect().Center());
}

// An interstitial card that may be closed is closed with its button, through the pointer path;
// a rewarded video is watched to its end.
void AutoplayBot::CloseAdCards() {
  UI::HouseAdCard* card = engine_.World().FindObjectOfType<UI::HouseAdCard>();
  if (!card || card->Request().kind != platform::HouseAdKind::Interstitial || !card->CanClose()) {
    adCloseClickedAt_.reset();
    return;
  }
  if (adCloseClickedAt_ && Now() - *adCloseClickedAt_ < AutoplayDialogs::kSettleSeconds) return;
  platform::Button* close = card->CloseButton();
  if (!close || !close->Object().ActiveInHierarchy()) return;
  if (!adCloseClickedAt_) ++totals_.interstitialsClosed;
  adCloseClickedAt_ = Now();
  engine_.Input().ScheduleClick(engine_.Time().FrameCount() + 1,
                                platform::RectTransform::Of(close->Object()).ScreenRect().Center());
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
  auto* daily = dynamic_cast<DailyGameModeInfo*>(&info);
  // A won daily challenge's view offers the next challenge instead of playing it again.
  const bool replay = !(daily && game_ && game_->LastWon());
  if (game_ && gameInfo_ == &info && replay) report = game_->PlayAgain(levelsToPlay);
  if (!report && daily && menus_ && game_ && gameInfo_ != &info) report = PlayNextChallenge(*daily, levelsToPlay);
  if (!report) {
    Finish();
    if (menus_) {
      EnterGame(info);
    } else {
      GameModesController::Instance().ModeInfo = &info;
    }
    game_ = std::make_unique<AutoplayGame>(*this);
    gameInfo_ = &info;
    report = game_->Play(levelsToPlay);
  }
  ++totals_.games;
  // Left after its boards: the player leaves the game, which is saved.
  if (!report->gameOver) Finish();
  return *report;
}

std::optional<GameReport> AutoplayBot::PlayNextChallenge(DailyGameModeInfo& challenge, std::optional<int> levelsToPlay) {
  const int scene = engine_.World().ActiveSceneId();
  if (!game_->ClickNextChallenge()) return std::nullopt;
  // The result view's button loads the game scene anew with the day's next open challenge.
  game_.reset();
  gameInfo_ = nullptr;
  const float deadline = Now() + AutoplayMenus::kSceneSeconds;
  while (engine_.World().ActiveSceneId() == scene) {
    if (Now() > deadline) throw AutoplayError("the next challenge did not open");
    Step();
  }
  if (!menus_->WaitForScene().IsGame()) throw AutoplayError("the next challenge did not open a game");
  const auto* playing = GameController::Instance ? dynamic_cast<const DailyGameModeInfo*>(GameController::Instance->GameModeInfo.Get()) : nullptr;
  if (!playing || playing->ChallengeKey != challenge.ChallengeKey) {
    throw AutoplayError(fmt::format("the next challenge is '{}', not '{}'", playing ? playing->ChallengeKey : "none", challenge.ChallengeKey));
  }
  game_ = std::make_unique<AutoplayGame>(*this);
  gameInfo_ = &challenge;
  return game_->Play(levelsToPlay);
}

void AutoplayBot::Finish() {
  if (!game_) return;
  std::unique_ptr<AutoplayGame> game = std::move(game_);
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
      // A daily challenge's configuration is made when its card is picked.
      const auto* wanted = dynamic_cast<const DailyGameModeInfo*>(&info);
      const auto* made = dynamic_cast<const DailyGameModeInfo*>(playing);
      if (wanted && made && wanted->ChallengeKey == made->ChallengeKey) return;
      if (!dynamic_cast<TutorialGameModeInfo*>(playing)) {
        throw AutoplayError(fmt::format("the menus led to a game of '{}' instead of '{}'", playing ? playing->Name() : "nothing",
                                        info.Name()));
      }
      // The tutorial comes first while it was never passed; its end leads on to the mode.
      AutoplayGame tutorial(*this, /*onTheWay=*/true);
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
