#pragma once
// The autoplay bot's way through the menus, as a player goes: it waits through the loading
// screen, and in the menu shown clicks the next widget on the way to a game of a configuration
// (the mode's tile of the main menu, "TutorialPlay" for the tutorial; for a collection pack the
// collection tile, the collection's card and the pack's button; for a daily challenge the daily
// tile, the day buttons of the daily panel to the challenge's day and its card; the back button
// where the menu shown leads elsewhere). A widget outside the page's view is scrolled into it first. Every
// click goes through the real pointer path.
//
//   AutoplayMenus menus(engine, [&] { Step(); });
//   while (!menus.WaitForScene().IsGame()) menus.ClickTowards(info);
#include <functional>
#include <string>

#include "challenges/DailyGameModeInfo.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

class AutoplayMenus {
 public:
  // Simulated seconds a scene may take to be ready for the player.
  static constexpr float kSceneSeconds = 15.0f;
  // Simulated seconds given to a menu after it is shown (its page laid out and placed), and to
  // a click before the next one.
  static constexpr float kSettleSeconds = 0.5f;

  AutoplayMenus(platform::Engine& engine, std::function<void()> step);

  // The scene the player is on once it is ready.
  struct Shown {
    std::string scene;
    int sceneId = 0;
    bool IsGame() const;
  };
  // Steps until the scene shown is ready for the player: the loading scene has moved on, a menu
  // has settled, the game scene's mode is made. Throws AutoplayError after kSceneSeconds.
  Shown WaitForScene();

  // One click in the menu shown on the way to a game of info, and the time for it to take
  // effect. Throws AutoplayError when the way is barred (a locked pack, a widget that cannot be
  // reached, a configuration no menu offers).
  void ClickTowards(BasicGameModeInfo& info);

  // A click at the centre of a widget through the pointer path, after it has been scrolled into
  // view of the scrolling page it is on; then kSettleSeconds of frames.
  void Click(platform::SceneObject& widget);

 private:
  void ClickInMainMenu(BasicGameModeInfo& info);
  void ClickInOriginMenu(BasicGameModeInfo& info);
  // The daily panel: the day buttons to the challenge's day, then its card.
  void ClickInDailyPanel(const DailyGameModeInfo& challenge);
  void ClickBack();
  // Whether a click at the widget's centre reaches it (or one of its children) first.
  bool Reaches(platform::SceneObject& widget) const;
  void BringIntoView(platform::SceneObject& widget);
  void Wait(float seconds);
  float Now() const;

  platform::Engine& engine_;
  std::function<void()> step_;
  // The scene last seen and when it was shown.
  int seenSceneId_ = -1;
  float seenSince_ = 0.0f;
};

}  // namespace Velonti::Mosaro::App
