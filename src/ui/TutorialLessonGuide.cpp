/*
 * Keeps the key of the lesson in play apart from the key on screen, because the two differ while a
 * praise is running. ShowLesson, Praise and Hide set them, and Show puts a key on the panel;
 * OnUpdate counts the praise down and then swaps in the lesson's key. StepAside and Resume gate
 * visibility through aside_, so a text set in between waits for Resume. The pointed pair is picked
 * in ShowLesson, pulsed by OnUpdate and let go by StopPointing.
 */
#include "ui/TutorialLessonGuide.h"

#include <array>
#include <cmath>
#include <map>

#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro::UI {
namespace {

constexpr const char* kPraiseKey = "tutorial_well_done";
// The glow of the pointed pair: between the hover's emission and the selection's, a pulse a second.
constexpr float kPulseLow = Tile::kHoverEmission;
constexpr float kPulseHigh = Tile::kSelectedEmission;
constexpr float kPulseRate = 6.2831853f;

}  // namespace

// An index outside 0 to 4 gives the empty key, which Show takes as nothing to show. Both results
// are statics, so the returned reference stays valid.
const std::string& TutorialLessonGuide::LessonKey(int lesson) {
  static const std::array<std::string, 5> keys = {"tutorial_match", "tutorial_rotate", "tutorial_free_tiles", "tutorial_practice",
                                                  "tutorial_match_fast"};
  static const std::string none;
  return lesson >= 0 && lesson < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(lesson)] : none;
}

void TutorialLessonGuide::OnCreate() {
  if (platform::SceneObject* child = Object().FindChild("Text")) text_ = child->GetComponent<platform::TextWidget>();
  Object().SetActive(false);
}

void TutorialLessonGuide::ShowLesson(int lesson, TilesGroup* board) {
  lessonKey_ = LessonKey(lesson);
  StopPointing();
  if (lesson == 0 && board) PointAtAFreePair(*board);
  // A running praise keeps the panel; OnUpdate shows the key stored above once its time is up.
  if (praiseLeft_ <= 0.0f) Show(lessonKey_);
}

void TutorialLessonGuide::Praise() {
  // Left empty until the next ShowLesson: if the praise runs out first, Show gets an empty key and
  // hides the panel.
  lessonKey_.clear();
  StopPointing();
  praiseLeft_ = kPraiseSeconds;
  Show(kPraiseKey);
}

void TutorialLessonGuide::StepAside() {
  aside_ = true;
  // A praise gives way for good: after the caption comes the next lesson.
  if (praiseLeft_ > 0.0f) {
    praiseLeft_ = 0.0f;
    // With aside_ already set, Show changes the text without activating the panel. When no lesson
    // has followed the praise the key is empty, and Resume then has nothing to bring back.
    Show(lessonKey_);
  }
  Object().SetActive(false);
}

void TutorialLessonGuide::Resume() {
  aside_ = false;
  if (!shownKey_.empty()) Object().SetActive(true);
}

void TutorialLessonGuide::Hide() {
  lessonKey_.clear();
  shownKey_.clear();
  praiseLeft_ = 0.0f;
  StopPointing();
  Object().SetActive(false);
}

void TutorialLessonGuide::Show(const std::string& key) {
  shownKey_ = key;
  if (key.empty()) {
    Object().SetActive(false);
    return;
  }
  if (platform::TextWidget* text = text_.Get()) text->SetText(::Localization::Localized(key));
  Object().SetActive(!aside_);
}

Tile* TutorialLessonGuide::PointedTile(int which) const {
  return which == 0 || which == 1 ? Tile::Present(pair_[which]) : nullptr;
}

// Remembers the first unblocked tile of each Value in board order; the first repeat completes the
// pair. With free tiles of values 3, 7, 5, 7 the second and the fourth are taken. Without a repeat
// pair_ stays empty, as ShowLesson has just cleared it.
void TutorialLessonGuide::PointAtAFreePair(TilesGroup& board) {
  std::map<int32_t, Tile*> firstFree;
  for (const auto& handle : board.Tiles) {
    Tile* tile = Tile::Present(handle);
    if (!tile || tile->IsBlocked()) continue;
    auto [it, added] = firstFree.emplace(tile->Value, tile);
    if (!added) {
      pair_[0] = it->second;
      pair_[1] = tile;
      pulse_ = 0.0f;
      return;
    }
  }
}

void TutorialLessonGuide::StopPointing() {
  for (auto& handle : pair_) {
    // A tile in another state, such as a picked one, keeps the emission it has; only its handle is
    // dropped.
    if (Tile* tile = Tile::Present(handle); tile && tile->State == TileState::Normal) {
      tile->SetTargetEmission(tile->CueEmission());
      tile->setEmission();
    }
    handle.Reset();
  }
}

void TutorialLessonGuide::OnUpdate() {
  // This runs while the panel is shown; a praise counts down only then, which is when it is seen.
  const float dt = Object().Graph().GetClock().DeltaTime();
  if (praiseLeft_ > 0.0f) {
    praiseLeft_ -= dt;
    if (praiseLeft_ <= 0.0f) Show(lessonKey_);
  }
  Tile* a = PointedTile(0);
  Tile* b = PointedTile(1);
  if (!a || !b) {
    // One tile of the pair has gone, so the one left must lose its glow.
    if (a || b) StopPointing();
    return;
  }
  // The player took it from here: a pick (or a match) ends the hint.
  if (a->State != TileState::Normal || b->State != TileState::Normal) {
    StopPointing();
    return;
  }
  pulse_ += dt;
  // The sine is mapped from -1..1 to 0..1: the glow starts halfway, peaks at 0.25 s and is lowest
  // at 0.75 s.
  const float glow = kPulseLow + (kPulseHigh - kPulseLow) * 0.5f * (1.0f + std::sin(pulse_ * kPulseRate));
  for (Tile* tile : {a, b}) {
    tile->SetTargetEmission(glow);
    tile->setEmission();
  }
}

void RegisterTutorialLessonGuide() {
  platform::WidgetComponentRegistry::Register(
      TutorialLessonGuide::kTypeName,
      [](platform::SceneObject& object, const nlohmann::json&, platform::WidgetLayoutContext&) { object.AddComponent<TutorialLessonGuide>(); });
}

}  // namespace Velonti::Mosaro::UI
