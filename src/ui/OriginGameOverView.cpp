/*
 * Extends the statistics game-over view with the result of a pack: its own title, extra rows,
 * stars with a sound, and an exit that depends on winning. The overrides of the base steps call
 * the base first and then add to or change its outcome. InitComponents copies the result into
 * _gameOverInfo, which OnExitButtonClick reads later, while fillStats reads the result it is given
 * and starts the star routine.
 */
#include "ui/OriginGameOverView.h"

#include <string>

#include "modes/GameController.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginModeAudioClips.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

void OriginGameOverView::Init(const GameOverInfo& info) {
  StatisticGameOverView::Init(info);
  // The header says how the pack ended: the stars below it say how well.
  if (platform::TextWidget* title = Title.Get()) {
    title->Object().SetActive(true);
    title->SetText(Localized(info.IsSuccess ? "YouWinExclamation" : "TimesUpExclamation"));
  }
}

// The first collection holding a set of this name wins. The number is the set's index plus one, so
// index 1 in "Basics" gives "Basics 2"; empty references are skipped but still take up a number.
std::string OriginGameOverView::PackDisplayName(const std::string& setName) {
  if (const auto* collections = platform::Resources::Current().Load<OriginsCollectionSet>(kCollectionSetPath)) {
    for (const auto& reference : collections->Collections) {
      const OriginsCollection* collection = reference.Get();
      if (!collection) continue;
      for (size_t i = 0; i < collection->OriginsSet.size(); ++i) {
        const OriginsGameModeInfo* set = collection->OriginsSet[i].Get();
        if (!set || set->Name() != setName) continue;
        std::string name = Localized(collection->NameLocolizationKey);
        // Without a translation the collection's own name is used.
        if (name.empty()) name = collection->Name;
        return name + " " + std::to_string(i + 1);
      }
    }
  }
  // A pack no collection lists: its file name, readably.
  std::string name = setName;
  for (char& c : name) {
    if (c == '_') c = ' ';
  }
  return name;
}

void OriginGameOverView::InitComponents(const GameOverInfo& info) {
  StatisticGameOverView::InitComponents(info);
  // A copy is kept because the exit click comes after this call; a result of another type leaves
  // the member as it was.
  if (const auto* origin = dynamic_cast<const OriginGameOverInfo*>(&info)) _gameOverInfo = *origin;
  SetOriginalModeTip();
}

void OriginGameOverView::fillStats(const GameOverInfo& info) {
  StatisticGameOverView::fillStats(info);
  const auto* origin = dynamic_cast<const OriginGameOverInfo*>(&info);
  if (!origin) {
    platform::log::Error("OriginGameOverView: the result is not a collection one; only the score rows are shown");
    return;
  }
  AddStat(Localized("PuzzlesClearedColon.Text"), std::to_string(origin->PuzzlesClearedCount));
  AddStat(Localized("TimeLeftColon.Text"), FormatMinutesSeconds(origin->TimeLeft));
  AddStat(Localized("PackColon"), PackDisplayName(origin->CollectionName));
  // Reached only with a collection result, so any other kind starts no stars and no sound.
  StartRoutine(StarsRoutine(origin->StarsCount));
}

void OriginGameOverView::createButtons(const GameOverInfo& info) {
  StatisticGameOverView::createButtons(info);
  // A lost pack keeps the buttons as the base made them.
  if (!info.IsSuccess) return;
  if (platform::Button* button = restartButton.Get()) button->Object().SetActive(false);
  if (platform::TextWidget* text = exitText.Get()) text->SetText(Localized("Continue.Content"));
}

void OriginGameOverView::OnExitButtonClick() {
  if (_gameOverInfo.IsSuccess) {
    Exit(OriginTransitionInfo::LevelsMode(_gameOverInfo.CollectionName, _gameOverInfo.StarsCount));
  } else {
    Exit(OriginTransitionInfo::LevelsMode());
  }
}

OriginModeAudioClips* OriginGameOverView::CurrentModeClips() {
  GameController* game = GameController::Instance.Get();
  // Null stands for no game, no mode, or clips of another type.
  if (!game || !game->GameMode) return nullptr;
  return dynamic_cast<OriginModeAudioClips*>(game->GameMode->AudioClips.Get());
}

platform::Routine OriginGameOverView::StarsRoutine(int starsCount) {
  platform::AnimationController* stars =
      FindDialogPart<platform::AnimationController>(Object(), "StarsHolder", "animation controller");
  platform::AudioClipPtr clip;
  if (OriginModeAudioClips* clips = CurrentModeClips()) {
    switch (starsCount) {
      case 3: clip = clips->StarPopOn3.Get(); break;
      case 2: clip = clips->StarPopOn2.Get(); break;
      case 1: clip = clips->StarPopOn1.Get(); break;
      // Counts outside 1 to 3 play nothing, yet the animator still receives the number after the
      // wait.
      default: break;
    }
  } else if (starsCount > 0) {
    platform::log::Warning("OriginGameOverView: the current mode has no collection clips; the stars play no sound");
  }
  if (clip) {
    if (platform::AudioSource* source = UIManager::Instance().AudioSource()) source->PlayOneShot(clip);
  }
  // The view may be destroyed during the one-second wait, so the animator is held by a handle and
  // looked up again afterwards instead of through the raw pointer.
  platform::Handle<platform::AnimationController> animator(stars);
  co_await platform::WaitSeconds{1.0f};
  if (platform::AnimationController* controller = animator.Get()) controller->SetInteger("stars_count", starsCount);
}

}  // namespace Velonti::Mosaro::UI
