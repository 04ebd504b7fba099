/*
 * Finds the way through the menu scenes to a wanted game configuration, and throws AutoplayError
 * when a widget it needs is absent or cannot be used. ClickTowards picks a method by the active
 * scene, and that method clicks the widget that leads one step closer, so several calls may be
 * needed, with WaitForScene to tell when a scene can be used. Click tests by raycast that its
 * widget can be hit, scrolls to it if not, and schedules the click. Waiting goes through step_,
 * which has to advance the engine's clock or the loops here would not end.
 */
#include "app/AutoplayMenus.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/AutoplayBot.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/DashGameModeInfo.h"
#include "modes/GameController.h"
#include "modes/OriginsCollection.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/WidgetEvents.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/ModeSelector.h"
#include "ui/OriginsCollectionButton.h"
#include "ui/OriginsMenu.h"
#include "ui/OriginsPackButton.h"
#include "ui/ScenesController.h"
#include "services/Consent/ConsentScreen.h"
#include "ui/ScrollableMainMenu.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro::App {
namespace {

// The live objects of a kind that the player can see.
template <typename T>
std::vector<T*> MenusShown(platform::SceneGraph& world) {
  std::vector<T*> shown;
  for (T* item : world.FindObjectsOfType<T>()) {
    if (!item->Object().IsBeingDestroyed() && item->Object().ActiveInHierarchy()) shown.push_back(item);
  }
  return shown;
}

// Compares addresses, so info must be the very object the collection refers to, not a copy with
// equal contents.
bool MenusPackOf(const OriginsCollection& collection, const BasicGameModeInfo& info) {
  return std::ranges::any_of(collection.OriginsSet, [&info](const auto& pack) { return pack.Get() == &info; });
}

}  // namespace

bool AutoplayMenus::Shown::IsGame() const { return scene == ScenesController::SCENE_GAME; }

AutoplayMenus::AutoplayMenus(platform::Engine& engine, std::function<void()> step)
    : engine_(engine), step_(std::move(step)) {}

float AutoplayMenus::Now() const { return engine_.Time().Time(); }

// Steps whole frames, so it may run slightly past the time asked for; with zero seconds it makes
// no step.
void AutoplayMenus::Wait(float seconds) {
  const float until = Now() + seconds;
  while (Now() < until) step_();
}

// The game scene is returned as soon as its mode exists, without a settle time. Other scenes must
// have stayed active for kSettleSeconds, and an unnamed scene or the loading scene is waited out
// until the deadline.
AutoplayMenus::Shown AutoplayMenus::WaitForScene() {
  const float deadline = Now() + kSceneSeconds;
  while (true) {
    platform::SceneGraph& world = engine_.World();
    // Going by the id rather than the name restarts the settle time when the same menu is loaded a
    // second time.
    if (world.ActiveSceneId() != seenSceneId_) {
      seenSceneId_ = world.ActiveSceneId();
      seenSince_ = Now();
    }
    const std::string& scene = world.ActiveSceneName();
    if (scene == ScenesController::SCENE_GAME) {
      // Ready once the game controller has made the mode.
      const GameController* controller = GameController::Instance.Get();
      if (controller && controller->GameMode) return {scene, seenSceneId_};
    } else if (!scene.empty() && scene != ScenesController::SCENE_LOADING && Now() - seenSince_ >= kSettleSeconds) {
      return {scene, seenSceneId_};
    }
    if (Now() > deadline) {
      throw AutoplayError(fmt::format("the scene '{}' was not ready for the player after {} seconds", scene, kSceneSeconds));
    }
    step_();
  }
}

// Makes one move per call and does not check where it led; the next call decides anew from the
// scene active by then. From the scrolled tutorial the only move is back.
void AutoplayMenus::ClickTowards(BasicGameModeInfo& info) {
  const std::string& scene = engine_.World().ActiveSceneName();
  if (scene == ScenesController::SCENE_MAIN_MENU) {
    ClickInMainMenu(info);
  } else if (scene == ScenesController::SCENE_ORIGIN_MENU) {
    ClickInOriginMenu(info);
  } else if (scene == ScenesController::SCENE_SCROLLED_TUTORIAL) {
    ClickBack();
  } else {
    throw AutoplayError(fmt::format("the bot has no way to a game from the scene '{}'", scene));
  }
}

void AutoplayMenus::ClickInMainMenu(BasicGameModeInfo& info) {
  platform::SceneGraph& world = engine_.World();
  UI::ScrollableMainMenu* menu = world.FindObjectOfType<UI::ScrollableMainMenu>();
  if (!menu) throw AutoplayError("the main menu scene has no main menu");
  // A first start: the terms come first. The bot accepts them at once, without the frames a
  // click takes, so that a run on a new folder plays the same game as before the terms existed
  // (the same seed gives the same lines).
  if (ConsentScreen* terms = world.FindObjectOfType<ConsentScreen>()) terms->Accept();
  if (dynamic_cast<TutorialGameModeInfo*>(&info)) {
    platform::Button* play = menu->TutorialPlayButton();
    if (!play) throw AutoplayError("the main menu has no \"TutorialPlay\" button");
    Click(play->Object());
    return;
  }
  if (const auto* daily = dynamic_cast<const DailyGameModeInfo*>(&info)) {
    ClickInDailyPanel(*daily);
    return;
  }
  // Dash is only the starting value: a configuration that is none of the three kinds tested below
  // throws and does not end up at the Dash tile.
  GameModeType type = GameModeType::Dash;
  if (dynamic_cast<OriginsGameModeInfo*>(&info)) {
    type = GameModeType::Origin;
  } else if (dynamic_cast<RelaxationGameModeInfo*>(&info)) {
    type = GameModeType::Relaxation;
  } else if (!dynamic_cast<DashGameModeInfo*>(&info)) {
    throw AutoplayError(fmt::format("the main menu offers no tile for the configuration '{}'", info.Name()));
  }
  for (UI::ModeSelector* selector : MenusShown<UI::ModeSelector>(world)) {
    if (selector->ModeType != type) continue;
    Click(selector->Object());
    return;
  }
  throw AutoplayError(fmt::format("the main menu shows no tile for the configuration '{}'", info.Name()));
}

// Each call does one thing: bring the panel into view, wait for it, step its day, or click the
// card. State is read from the panel afresh each time, so the calls need not remember how far they
// came.
void AutoplayMenus::ClickInDailyPanel(const DailyGameModeInfo& challenge) {
  platform::SceneGraph& world = engine_.World();
  UI::DailyChallengeHolder* panel = world.FindObjectOfType<UI::DailyChallengeHolder>();
  platform::SceneObject* date = panel ? panel->dateInfo.Get() : nullptr;
  if (!panel || !date) throw AutoplayError("the main menu has no daily panel");
  // The daily tile brings the panel into view.
  if (!Reaches(*date)) {
    for (UI::ModeSelector* selector : MenusShown<UI::ModeSelector>(world)) {
      if (selector->ModeType != GameModeType::DailyChallenge) continue;
      Click(selector->Object());
      return;
    }
    throw AutoplayError("the main menu shows no daily tile");
  }
  // The player watches the month load and the coins fly.
  if (panel->IsLoading() || panel->IsAnimatingCoins()) {
    Wait(kSettleSeconds);
    return;
  }
  std::optional<CalendarDay> day;
  for (DailyInfo& record : MonthChallengesInfo::Instance().DailyInfos) {
    if (record.FindChallenge(challenge.ChallengeKey)) day = DateTimeHelper::UtcDay(record.CalendarDate());
  }
  if (!day) throw AutoplayError(fmt::format("the daily panel's month has no challenge '{}'", challenge.ChallengeKey));
  const CalendarDay shown = DateTimeHelper::LocalDay(panel->challangesDate);
  // The month has to match already, since the clicks below only step days or open a card.
  if (shown.year != day->year || shown.month != day->month) {
    throw AutoplayError(fmt::format("the daily panel shows {:04}-{:02}, not the month of the challenge '{}'", shown.year, shown.month,
                                    challenge.ChallengeKey));
  }
  // With day 17 shown and a challenge on day 14, the previous button is clicked once and the call
  // ends. The next call compares the days again, so overshooting would turn the direction round.
  if (shown.day != day->day) {
    platform::Button* step = shown.day > day->day ? panel->prevButton.Get() : panel->nextButton.Get();
    if (!step || !step->IsInteractable()) {
      throw AutoplayError(fmt::format("the daily panel cannot step from day {} to day {}", shown.day, day->day));
    }
    Click(step->Object());
    return;
  }
  // Empty slots and cards without info are skipped, and a card with the right key must also be
  // active, since a hidden one could not be clicked.
  for (const auto& card : panel->Dialogs) {
    if (card && card->Info && card->Info->Key == challenge.ChallengeKey && card->Object().ActiveInHierarchy()) {
      Click(card->Object());
      return;
    }
  }
  throw AutoplayError(fmt::format("the daily panel shows no card of the challenge '{}'", challenge.ChallengeKey));
}

// Tries the pack's own button first, then the card of a collection that holds the pack, and goes
// back when neither is on the page. A configuration that is not an origins one goes straight back,
// as its tile is in the main menu.
void AutoplayMenus::ClickInOriginMenu(BasicGameModeInfo& info) {
  platform::SceneGraph& world = engine_.World();
  if (dynamic_cast<OriginsGameModeInfo*>(&info)) {
    // The packs page of the pack's collection: its button.
    for (UI::OriginsPackButton* pack : MenusShown<UI::OriginsPackButton>(world)) {
      if (pack->Set.Get() != &info) continue;
      if (pack->Locked()) throw AutoplayError(fmt::format("the pack '{}' is locked", info.Name()));
      Click(pack->Object());
      return;
    }
    // The collections page: the collection's card.
    for (UI::OriginsCollectionButton* card : MenusShown<UI::OriginsCollectionButton>(world)) {
      const OriginsCollection* collection = card->Collection.Get();
      if (!collection || !MenusPackOf(*collection, info)) continue;
      Click(card->Object());
      return;
    }
    // The packs of another collection: back to the collections.
    const UI::OriginsMenu* menu = world.FindObjectOfType<UI::OriginsMenu>();
    // On the collections page there is no other collection to go back for, so a missing card is an
    // error here; going back would only lead the bot round in circles.
    if (!menu || menu->CurrentMode() == UI::OriginsMenu::ShowMode::Collections) {
      throw AutoplayError(fmt::format("the collection menu offers no collection with the pack '{}'", info.Name()));
    }
  }
  ClickBack();
}

void AutoplayMenus::ClickBack() {
  platform::SceneGraph& world = engine_.World();
  UI::ScrollableMenu* menu = world.FindObjectOfType<UI::ScrollableMenu>();
  platform::SceneObject* back = menu ? menu->Object().FindDescendant("BackButton") : nullptr;
  if (!back) throw AutoplayError(fmt::format("the scene '{}' has no back button", world.ActiveSceneName()));
  Click(*back);
}

// Tests only the centre, the point Click aims at. A hit on a descendant, such as a label on a
// button, counts as reaching the widget; a hit on something lying over it, or no hit, does not.
bool AutoplayMenus::Reaches(platform::SceneObject& widget) const {
  const glm::vec2 centre = platform::RectTransform::Of(widget).ScreenRect().Center();
  const platform::SceneObject* hit = engine_.Widgets().Raycast(centre);
  return hit && (hit == &widget || hit->IsChildOf(widget));
}

void AutoplayMenus::BringIntoView(platform::SceneObject& widget) {
  // The scrolling page the widget is on, moved so that the widget's centre comes to the middle
  // of its viewport.
  auto* page = widget.GetComponentInParent<UI::ScrollableMenu>();
  platform::ScrollRect* scroll = page ? page->MainScroll.Get() : nullptr;
  const platform::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  const platform::RectTransform* viewport = scroll ? scroll->viewport.Get() : nullptr;
  // A scroll area without a viewport of its own is measured by its own rectangle.
  if (!viewport && scroll) viewport = &platform::RectTransform::Of(scroll->Object());
  if (!content || !viewport || !widget.IsChildOf(content->Object())) return;
  const platform::Rect inner = content->ScreenRect();
  const platform::Rect view = viewport->ScreenRect();
  // Travel is how far the content can move. With content 3000 wide in a view 1000 wide it is 2000;
  // content starting 500 left of the view is at 0.25, and a widget centred 800 right of the view's
  // centre adds 0.4, so the page scrolls to 0.65.
  const float travel = inner.Width() - view.Width();
  // Content no wider than the view cannot scroll, and leaving here also keeps the divisions below
  // from dividing by zero.
  if (travel <= 0.0f) return;
  const float now = (view.min.x - inner.min.x) / travel;
  const float shift = platform::RectTransform::Of(widget).ScreenRect().Center().x - view.Center().x;
  // The clamp matters for widgets near either end of the page: they come into view without
  // reaching the middle.
  page->ScrollToPosition(std::clamp(now + shift / travel, 0.0f, 1.0f), false);
  Wait(kSettleSeconds);
}

// Bringing the widget into view steps frames, during which it may be destroyed. The handle is
// therefore asked again before the click, and the name is copied beforehand for the error message.
void AutoplayMenus::Click(platform::SceneObject& widget) {
  const platform::ObjectHandle target(&widget);
  const std::string name = widget.Name();
  if (!Reaches(widget)) BringIntoView(widget);
  platform::SceneObject* live = target.Get();
  if (!live || !Reaches(*live)) {
    throw AutoplayError(
        fmt::format("a click on '{}' in the scene '{}' does not reach it", name, engine_.World().ActiveSceneName()));
  }
  // The position is taken after any scrolling, and the click is set for the next frame; the wait
  // that follows steps past that frame and gives the menu time to respond.
  engine_.Input().ScheduleClick(engine_.Time().FrameCount() + 1, platform::RectTransform::Of(*live).ScreenRect().Center());
  Wait(kSettleSeconds);
}

}  // namespace Velonti::Mosaro::App
