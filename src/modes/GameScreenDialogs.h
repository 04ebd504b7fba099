#pragma once
// The dialogs of the game screen that a mode opens itself: the offer of extra time for a
// rewarded video when the clock runs out (collection and daily modes), the offer of special
// tiles for a rewarded video at the start of a game (relaxation mode) and a notice that tells
// the player why a game cannot go on. The game screen implements them; the built-in one answers
// at once that nothing was granted, as a player who declines, and shows no notice.
#include <functional>
#include <string>

namespace Velonti::Mosaro {

class BasicGameMode;

class GameScreenDialogs {
 public:
  using Answer = std::function<void(bool granted)>;

  virtual ~GameScreenDialogs() = default;

  // Offers the mode's TimeInBottle seconds; the message is a localization key. When it closes
  // it calls onClosed with whether the video granted the time, and then, when it did, adds the
  // time to the mode's clock with the reason "ads_show_time".
  virtual void ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed);
  // Offers a reward (the relaxation mode's special tiles); onClosed tells whether it was granted.
  virtual void ShowRewardForAd(BasicGameMode& mode, Answer onClosed);
  // A notice with an OK button; title and message are localization keys.
  virtual void ShowNotice(const std::string& titleKey, const std::string& messageKey);

  // The notice of a daily challenge whose data cannot be played.
  static constexpr const char* kChallengeBrokenTitle = "DailyChallenge_Broken_Title";
  static constexpr const char* kChallengeBrokenMessage = "DailyChallenge_Broken_Message";
};

}  // namespace Velonti::Mosaro
