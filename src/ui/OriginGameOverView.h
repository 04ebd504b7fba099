#pragma once
// The collection mode's game-over view: a title that says won or lost; after the score rows the puzzles cleared, the
// time left ("mm:ss") and the pack, and the pack's stars appear with their sound. A won pack
// offers only "Continue", which opens the collection menu on the packs page with the pack's stars;
// a lost one offers play again and home (the packs page, nothing to animate).
//
// The template has a child "StarsHolder" with an animation controller that shows as many
// stars as its integer "stars_count".
#include <string>

#include "ui/StatisticGameOverView.h"

namespace Velonti::Mosaro {
class OriginModeAudioClips;
}

namespace Velonti::Mosaro::UI {

class OriginGameOverView : public StatisticGameOverView {
 public:
  static constexpr const char* kTypeName = "OriginGameOverView";

  // The catalogue of the collections, where a pack's collection is found.
  static constexpr const char* kCollectionSetPath = "Collections/Collections";

  // The statistics view's Init, then the title says "You win!" or "Time's up!".
  void Init(const GameOverInfo& info) override;
  // A pack as the player knows it: its collection's name in the current language and its number
  // there ("Basics 2"); a pack of no collection, its file name with spaces.
  static std::string PackDisplayName(const std::string& setName);
  // The packs page of the collection menu, with the pack and its stars when it was won.
  void OnExitButtonClick() override;

  const OriginGameOverInfo& Info() const { return _gameOverInfo; }

 protected:
  void InitComponents(const GameOverInfo& info) override;
  void fillStats(const GameOverInfo& info) override;
  void createButtons(const GameOverInfo& info) override;

 private:
  // Plays the sound of the count now; one second later the stars show.
  platform::Routine StarsRoutine(int starsCount);
  // The current mode's collection clips, when the current mode has them.
  static OriginModeAudioClips* CurrentModeClips();

  OriginGameOverInfo _gameOverInfo;
};

}  // namespace Velonti::Mosaro::UI
