#pragma once
// The tutorial's instruction panel: the lesson's instruction stays on screen for as long as the
// lesson's tiles are there, "Well done!" shows for a moment when a lesson is cleared, and in the
// first lesson the two tiles of one free pair glow softly until the player picks a tile.
// Sits on the panel (a child "Text" holds the words); the tutorial overlay drives it.
//
//   guide->ShowLesson(0, board);   // a lesson's board has been built
//   guide->Praise();               // its last pair went
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro {
class Tile;
class TilesGroup;
}  // namespace Velonti::Mosaro

namespace Velonti::Mosaro::UI {

class TutorialLessonGuide : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TutorialLessonGuide";
  // How long "Well done!" stays before the next lesson's instruction may show.
  static constexpr float kPraiseSeconds = 1.5f;

  // The instruction of each lesson, in order.
  static const std::string& LessonKey(int lesson);

  // The lesson (from 0) whose board is now in play: its instruction shows (after a praise still
  // on screen), and in the first lesson a free pair glows.
  void ShowLesson(int lesson, TilesGroup* board);
  // The lesson was cleared: its instruction goes, "Well done!" shows for kPraiseSeconds.
  void Praise();
  // Another text (a caption) has the player's attention: the panel steps aside until Resume.
  void StepAside();
  void Resume();
  void Hide();

  bool Shown() const { return Object().ActiveSelf(); }
  const std::string& ShownKey() const { return shownKey_; }
  // The two tiles that glow (none when nothing points).
  Tile* PointedTile(int which) const;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Show(const std::string& key);
  void PointAtAFreePair(TilesGroup& board);
  void StopPointing();

  platform::Handle<platform::TextWidget> text_;
  std::string lessonKey_;  // the lesson in play ("" between lessons)
  std::string shownKey_;
  float praiseLeft_ = 0.0f;
  bool aside_ = false;
  platform::Handle<Tile> pair_[2];
  float pulse_ = 0.0f;
};

void RegisterTutorialLessonGuide();

}  // namespace Velonti::Mosaro::UI
