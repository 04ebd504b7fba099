#pragma once
// The score of the heads-up display: the shown value climbs toward the score controller's
// score (a tenth of the gap plus one point per frame) and drops at once when the score falls
// well below it; a multi-match of two or more replaces it with a banner for two seconds.
// Hidden for the daily challenges and the tutorial.
#include <memory>

#include "modes/BasicGameMode.h"
#include "modes/ScoreController.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/TextWidget.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class ScoreComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "ScoreComponent";
  static constexpr float kMultiMatchShowTime = 2.0f;

  // Not owned: the mode's controller, kept while the game screen lives.
  platform::Handle<Mosaro::ScoreController> ScoreController;
  platform::Handle<platform::TextWidget> _scoreText;       // child "ScoreText"
  platform::Handle<platform::TextWidget> _multiMatchText;  // child "MultiMatchText"
  int _score = 0;

  // Whether the score is shown for a mode (not for the daily challenges or the tutorial).
  static bool ShownFor(const BasicGameMode& mode);
  // Shows the widget and follows the mode's score controller, or hides it for the modes that
  // have no score display.
  void Init(BasicGameMode& mode);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnMultyMatch(int count);
  platform::Routine ShowMultiMatch();
  void Unsubscribe();

  platform::EventToken multyMatchToken_;
  // Lives while this widget lives: a raise after it is gone does nothing.
};

}  // namespace Velonti::Mosaro::UI
