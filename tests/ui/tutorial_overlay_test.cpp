// The tutorial overlay guiding the five lessons on the headless game scene, with the overlay
// and the arrows made from their layouts and a small game screen.
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/DashGameModeInfo.h"
#include "modes/GameModesController.h"
#include "core/GameTimer.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/ScoreController.h"
#include "modes/TutorialInfo.h"
#include "ui/BoardWidgetsFixture.h"
#include "ui/NotificationDialog.h"
#include "ui/ScenesController.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TutorialComponent.h"
#include "ui/TutorialLessonGuide.h"

namespace Velonti::Mosaro::UI {
namespace {

using boardwidgetstest::BoardWidgetsTest;
using boardwidgetstest::TestGameScreen;

// Plays the tutorial lessons with the overlay and checks its captions, notes, dialogs and the way
// out to the next mode. StartTutorial builds the scene, puts a small test screen in place of the
// real one and initialises the arrows and then the overlay; tests of the tutorial mode begin with
// it. From there the tests step simulated time, clear boards to move from lesson to lesson, and
// read the overlay's state directly. Mode information and the leave hook live outside a single
// scene, so tests that set them clear them again.
class TutorialOverlayTest : public BoardWidgetsTest {
 protected:
  // The tutorial scene with the overlay initialised, as the game screen does at init done.
  void StartTutorial(BasicGameModeInfo* root = nullptr) {
    TutorialGameModeInfo& info = TutorialInfoAsset();
    // Set on every start, null included, so a root mode from an earlier start is not kept. It has
    // to be in place before the scene is built from this info.
    info.SetRootGameInfo(root);
    BuildScene(&info);
    screen = &World().CreateObject("GameScreen").AddComponent<TestGameScreen>();
    screen->left = &Make<RotationArrowComponent>("UI/Hud/RotationArrowLeft");
    screen->right = &Make<RotationArrowComponent>("UI/Hud/RotationArrowRight");
    overlay = &Make<TutorialComponent>("UI/Hud/TutorialOverlay");
    Step();
    screen->left->Init(controller->GameMode.get(), true);
    screen->right->Init(controller->GameMode.get(), false);
    overlay->Init(controller->GameMode.get(), screen);
  }
  TutorialGameMode& Tutorial() const { return dynamic_cast<TutorialGameMode&>(Mode()); }
  bool CaptionShown() const { return overlay->_text && overlay->_text->Object().ActiveSelf(); }
  bool TimerPaused() const { return Mode().Timer->Paused(); }
  void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  NotificationDialog* Note() const { return overlay->_notificationDialog.Get(); }
  std::vector<NotificationDialog*> OpenNotes() {
    std::vector<NotificationDialog*> open;
    for (NotificationDialog* note : World().FindObjectsOfType<NotificationDialog>()) {
      // A closed note can still be found in the world while its destruction is pending, so it must
      // not count as open.
      if (!note->Object().IsBeingDestroyed()) open.push_back(note);
    }
    return open;
  }
  void Ok(NotificationDialog& note) {
    // The click is only scheduled for the next frame, so frames have to run before its effect can
    // be checked.
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(note.Button->Object()));
    Step(2);
  }
  void Answer(SimpleQuestionDialog& dialog, bool positive) {
    platform::Button* button = positive ? dialog.PositiveButton.Get() : dialog.NegativeButton.Get();
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(button->Object()));
    Step(2);
  }
  // The first tile's value less 10 gives the lesson: a value of 13 means lesson 3. Without a board
  // or tiles the result is 0, which stands for no lesson.
  int Lesson() const { return Board() && !Board()->Tiles.empty() ? BoardValues().front() - 10 : 0; }

  TestGameScreen* screen = nullptr;
  TutorialComponent* overlay = nullptr;
};

TEST_F(TutorialOverlayTest, TheIntroductionTalksWithTheClockStoppedAndThenStartsTheGame) {
  StartTutorial();
  EXPECT_TRUE(overlay->Object().ActiveSelf()) << "the overlay is not hidden like other widgets";
  EXPECT_FALSE(CaptionShown());
  EXPECT_FALSE(overlay->_skipButton->Object().ActiveSelf());
  EXPECT_FALSE(input->RotationAllowed);
  struct Moment {
    double at;
    bool caption;
    bool skip;
  };
  double now = 0.0;
  // The times are counted from the start, and the loop steps only the difference to the previous
  // one: 0.5, 1.0, 2.0, 1.0 and 1.4 seconds. They fall inside the first caption, the gap after it
  // and the second caption, where the skip button appears.
  for (const Moment& m : {Moment{0.5, false, false}, Moment{1.5, true, false}, Moment{3.5, false, false},
                          Moment{4.5, true, true}, Moment{5.9, true, true}}) {
    SCOPED_TRACE(m.at);
    Seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(CaptionShown(), m.caption);
    EXPECT_EQ(overlay->_skipButton->Object().ActiveSelf(), m.skip);
    EXPECT_EQ(screen->starts, 0);
  }
  // Brings the total to 6.2 seconds, so the start must fall between 5.9 and 6.2. The counter also
  // proves that the screen was started exactly once.
  Seconds(0.3);
  EXPECT_EQ(screen->starts, 1);
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_FALSE(CaptionShown());
  EXPECT_FALSE(screen->showSpeedBonusLabel) << "no speed labels before the last lesson";
  // The stage names the sequence that is due next, not the one just finished, so it already points
  // at the rotation lesson.
  EXPECT_EQ(overlay->_stage, TutorialComponent::ROTATION_STAGE);
  EXPECT_FALSE(screen->left->Object().ActiveSelf()) << "the arrows wait for the rotation lesson";
}

TEST_F(TutorialOverlayTest, TheLessonsFollowEachOtherThroughTheOverlay) {
  StartTutorial();
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_EQ(Lesson(), 1);

  // Lesson 1 -> the rotation sequence -> lesson 2.
  ASSERT_TRUE(ClearBoard());
  // The caption must be up 1.1 seconds after the board is cleared and gone at 3.1, with the game
  // clock stopped while it shows.
  Seconds(1.1);
  EXPECT_TRUE(CaptionShown());
  EXPECT_TRUE(TimerPaused());
  Seconds(2.0);
  EXPECT_FALSE(CaptionShown());
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Lesson(), 2);
  // The new level has started but turning the board stays locked; it is released within the next 3
  // seconds, by which time the note that explains it is open.
  EXPECT_FALSE(input->RotationAllowed);
  Seconds(3.0);
  EXPECT_TRUE(input->RotationAllowed);
  EXPECT_FALSE(TimerPaused());
  ASSERT_NE(Note(), nullptr) << "the rotation note";
  EXPECT_FALSE(Note()->InFront) << "no blocking layer: the board stays playable";
  EXPECT_FALSE(Note()->Button->Object().ActiveSelf());
  {
    // Below the stack (which stands in the middle), wholly on screen, drawn larger than its layout.
    const platform::Rect note = platform::RectTransform::Of(Note()->Object()).ScreenRect();
    const glm::vec2 shown = glm::vec2(Engine().Input().ScreenSize());
    EXPECT_LT(note.max.y, shown.y / 2.0f);
    EXPECT_TRUE(note.min.x >= 0.0f && note.min.y >= 0.0f && note.max.x <= shown.x && note.max.y <= shown.y);
    // The rectangle is in screen pixels while 300 is a layout width, so the canvas scale has to be
    // multiplied in for the check to hold at other screen sizes.
    EXPECT_GT(note.Width(), 300.0f * platform::RectTransform::Of(Note()->Object()).GetCanvas()->ScaleFactor());
  }
  EXPECT_EQ(overlay->_stage, TutorialComponent::BLOCKING_STAGE);
  for (RotationArrowComponent* arrow : {screen->left.Get(), screen->right.Get()}) {
    EXPECT_TRUE(arrow->Object().ActiveSelf());
    EXPECT_TRUE(arrow->HelpImage()->ActiveSelf());
  }
  const glm::vec2 target = RotationArrowComponent::GetTargetAnchoredPosition(false);
  // Gives the arrows time to move to their resting places, which mirror each other: the left one
  // ends at the negative x of the right one's target.
  Seconds(3.0);
  EXPECT_LE(glm::distance(screen->right->Transform->anchoredPosition, target), 0.011f);
  EXPECT_NEAR(screen->left->Transform->anchoredPosition.x, -target.x, 0.02f);

  // The first rotation closes the note; it closes nothing more later.
  platform::Handle<NotificationDialog> rotationNote(Note());
  // The rotation is fed straight into the input controller, with no simulated drag, and one frame
  // must be enough for the note to go.
  input->AddRotation({1.0f, 0.0f});
  Step();
  EXPECT_EQ(Note(), nullptr);
  EXPECT_TRUE(!rotationNote.Get() || rotationNote->Object().IsBeingDestroyed() || OpenNotes().empty());

  // Lesson 2 -> lesson 3 at once; lesson 3 -> the after-blocking caption -> lesson 4.
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntilLevelStarted(120));
  EXPECT_EQ(Lesson(), 3);
  EXPECT_EQ(overlay->_stage, TutorialComponent::CONFIRM_STAGE);
  ASSERT_TRUE(ClearBoard());
  Seconds(1.1);
  EXPECT_TRUE(CaptionShown());
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Lesson(), 4);
  EXPECT_EQ(overlay->_stage, TutorialComponent::SPEEDBONUS_STAGE);

  // Lesson 4 -> the speed-bonus sequence -> lesson 5 with speed labels.
  ASSERT_TRUE(ClearBoard());
  // The labels are still off right after lesson 4 is cleared and on when lesson 5 starts, so the
  // sequence in between must switch them on.
  EXPECT_FALSE(screen->showSpeedBonusLabel);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Lesson(), 5);
  EXPECT_TRUE(screen->showSpeedBonusLabel);
  EXPECT_EQ(overlay->_stage, 5);

  // Clearing lesson 5 ends the tutorial: the passed flag and the end dialog.
  ASSERT_FALSE(TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  ASSERT_TRUE(ClearBoard());
  Step();
  EXPECT_TRUE(TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  EXPECT_EQ(Engine().Prefs().GetInt(TutorialInfo::TUTORIAL_KEY_GAME_PASSED, 0), 1);
  ASSERT_NE(overlay->EndDialog(), nullptr);
}

TEST_F(TutorialOverlayTest, EachLessonsInstructionStaysWhileItsTilesAreThereAndEveryClearedLessonIsPraised) {
  StartTutorial();
  TutorialLessonGuide* guide = overlay->Guide.Get();
  ASSERT_NE(guide, nullptr) << "the overlay's layout has an instruction panel";
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());
  // Lesson 1: its instruction stays for as long as the player takes, and a free pair glows.
  Seconds(20.0);
  EXPECT_TRUE(guide->Shown());
  EXPECT_EQ(guide->ShownKey(), "tutorial_match");
  // The two tiles must be different, equal in value and both unblocked, which together means a
  // pair the player could really match.
  Tile* first = guide->PointedTile(0);
  Tile* second = guide->PointedTile(1);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Value, second->Value);
  EXPECT_FALSE(first->IsBlocked() || second->IsBlocked());
  EXPECT_GT(first->CurrentEmission(), 0.0f) << "the pointed pair glows";
  // The first pick ends the pointing.
  first->Select();
  Step();
  EXPECT_EQ(guide->PointedTile(0), nullptr);
  first->Deselect();

  // Within this test the struct's name hides the fixture's Lesson() method.
  struct Lesson {
    const char* instruction;
    bool captionBetween;  // a caption of a sequence comes between this lesson and the next
  };
  // Each row describes the lesson that follows the board cleared at the top of the loop, so the
  // list begins with lesson 2. Only lesson 3 comes without a caption before it.
  const Lesson lessons[] = {{"tutorial_rotate", true}, {"tutorial_free_tiles", false}, {"tutorial_practice", true},
                            {"tutorial_match_fast", true}};
  for (const Lesson& next : lessons) {
    SCOPED_TRACE(next.instruction);
    ASSERT_TRUE(ClearBoard());
    // Praise must appear one frame after clearing, before the 1.1 seconds in which a caption can
    // take its place.
    Step();
    EXPECT_TRUE(guide->Shown());
    EXPECT_EQ(guide->ShownKey(), "tutorial_well_done");
    Seconds(1.1);
    if (next.captionBetween) {
      EXPECT_TRUE(CaptionShown());
      EXPECT_FALSE(guide->Shown()) << "the caption has the player's attention";
    }
    ASSERT_TRUE(RunUntilLevelStarted());
    Seconds(1.0);
    EXPECT_FALSE(CaptionShown());
    EXPECT_TRUE(guide->Shown());
    EXPECT_EQ(guide->ShownKey(), next.instruction);
    EXPECT_EQ(guide->PointedTile(0), nullptr) << "only the first lesson points";
    // A sequence can go on after its level has started, as the rotation one does until its note
    // appears, so the instruction is checked again after its end.
    ASSERT_TRUE(RunUntil([&] { return !overlay->SequenceRunning(); }));
    EXPECT_EQ(guide->ShownKey(), next.instruction) << "also once the overlay has stopped talking";
  }
  // The end dialog says the rest.
  ASSERT_TRUE(ClearBoard());
  // The last lesson gets no praise from the panel, because the end dialog opens instead.
  Step();
  EXPECT_FALSE(guide->Shown());
}

TEST_F(TutorialOverlayTest, ABlockedPairGreysTheBlockedTilesUntilTheSecondNoteIsConfirmed) {
  // Written before the tutorial is started, so that the scene is built with this row of four equal
  // tiles, of which only the two ends are free.
  WriteLessons("1111");  // the middle two are blocked
  StartTutorial();
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());
  Tile& free = *Board()->Tiles[0];
  Tile& blocked = *Board()->Tiles[1];
  auto greyed = [](Tile& tile) {
    // A tile counts as grey when the red part of its first material's colour is below 0.6; a tile
    // without materials counts as not grey.
    const auto& materials = tile.CachedRender()->SharedMaterials();
    return !materials.empty() && materials[0] && materials[0]->GetColor("_Color").r < 0.6f;
  };
  // The player picks the free tile, then its blocked twin.
  Board()->OnTilePressed(free);
  Board()->OnTilePressed(blocked);
  Step(2);
  // These two checks confirm the setup: without a truly blocked pair the later ones would say
  // nothing about the notes.
  ASSERT_TRUE(blocked.IsBlocked());
  ASSERT_TRUE(log.Contains("Fire blocked")) << "the board saw a blocked pair";
  EXPECT_TRUE(greyed(blocked));
  EXPECT_FALSE(greyed(free));
  EXPECT_TRUE(TimerPaused());
  ASSERT_EQ(OpenNotes().size(), 1u);
  NotificationDialog* first = OpenNotes()[0];
  EXPECT_TRUE(first->InFront);
  EXPECT_TRUE(first->Button->Object().ActiveSelf());

  // A drag does not close a note with a button that the player must confirm... unless it is
  // the first drag of the game: the handler closes at most one note, and this one is it.
  Ok(*first);
  // The grey tiles and the stopped clock have to last across both notes. Confirming the first only
  // brings the second, and confirming that one releases everything.
  ASSERT_EQ(OpenNotes().size(), 1u) << "the second note follows the first";
  EXPECT_TRUE(greyed(blocked)) << "still grey between the notes";
  EXPECT_TRUE(TimerPaused());
  Ok(*OpenNotes()[0]);
  EXPECT_TRUE(OpenNotes().empty());
  EXPECT_FALSE(greyed(blocked));
  EXPECT_FALSE(TimerPaused());
}

TEST_F(TutorialOverlayTest, TheSpeedChainNoteComesOnceAtTheFirstChainOfTwoOrMore) {
  StartTutorial();
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());
  // Straight to the speed-bonus sequence, as after lesson 4.
  overlay->_stage = TutorialComponent::SPEEDBONUS_STAGE;
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntilLevelStarted());
  Step(5);
  // The event is raised by hand with a match that holds no tiles, so the chain length passed along
  // with it is all that varies between the calls.
  const TilesMatchInfo match(nullptr, nullptr, true);
  ScoreController& score = *Mode().ScoreController;
  score.OnSpeedBonusTilesInfo.Invoke(1, match);
  Seconds(1.0);
  EXPECT_TRUE(OpenNotes().empty()) << "a chain of 1 shows nothing";
  score.OnSpeedBonusTilesInfo.Invoke(2, match);
  // The note is due after half a second: 0.4 seconds are too few, and the 0.2 added below make
  // 0.6.
  Seconds(0.4);
  EXPECT_TRUE(OpenNotes().empty()) << "the note waits half a second";
  Seconds(0.2);
  ASSERT_EQ(OpenNotes().size(), 1u);
  EXPECT_EQ(OpenNotes()[0]->Object().Name(), "TutorialNote");
  const platform::SceneObject* hand = OpenNotes()[0]->Object().FindChild("Hand");
  EXPECT_TRUE(hand && !hand->ActiveSelf()) << "the speed-chain note points at nothing";
  EXPECT_TRUE(TimerPaused());
  // While this note is open both the clock and the tiles are held, and its button must release the
  // two together.
  EXPECT_FALSE(tilesController->IsInteractionEnabled);
  Ok(*OpenNotes()[0]);
  EXPECT_FALSE(TimerPaused());
  EXPECT_TRUE(tilesController->IsInteractionEnabled);
  score.OnSpeedBonusTilesInfo.Invoke(3, match);
  Seconds(1.0);
  EXPECT_TRUE(OpenNotes().empty()) << "later chains show none";
}

TEST_F(TutorialOverlayTest, TheBlockedPairNotesWearTheNoteLookWithAHandPointingAtTheBoard) {
  WriteLessons("1111");  // the middle two are blocked
  StartTutorial();
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());
  auto hand = [](NotificationDialog& note) {
    // A note without such a child gives false, the same as one whose hand is hidden.
    platform::SceneObject* child = note.Object().FindChild("Hand");
    return child && child->ActiveSelf();
  };
  // The blocked-pair notes point at the board.
  Board()->OnTilePressed(*Board()->Tiles[0]);
  Board()->OnTilePressed(*Board()->Tiles[1]);
  Step(2);
  // The order matters: confirming the first note opens the second, so each pass finds exactly one
  // note and checks its text.
  for (const char* key : {"FUE_Popup_Blocked", "FUE_Popup_Open"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(OpenNotes().size(), 1u);
    NotificationDialog& note = *OpenNotes()[0];
    EXPECT_EQ(note.Object().Name(), "TutorialNote");
    EXPECT_EQ(note.Text->Text(), Shown(key));
    EXPECT_TRUE(hand(note));
    Ok(note);
  }
}

TEST_F(TutorialOverlayTest, TheEndDialogNamesTheRootModeAndItsAnswersLeadOn) {
  auto& endless = ModeConfiguration(DashGameModeInfo::kTypeName, "Endless");
  auto& collection = ModeConfiguration(OriginsGameModeInfo::kTypeName, "Collection");
  struct Case {
    const char* name;
    BasicGameModeInfo* root;
    const char* positiveKey;
    bool positive;
  };
  // The first three rows vary the root mode, which decides the text of the positive button. The
  // last repeats the endless root with the negative answer to cover the replay.
  const std::vector<Case> cases = {
      {"alone", nullptr, "FUE_Complete_Button4", true},
      {"endless", &endless, "FUE_Complete_Button3", true},
      {"collection", &collection, "FUE_Complete_Button2", true},
      {"endless, replay", &endless, "FUE_Complete_Button3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case has stored the passed flag, so it is cleared to let the check below prove
    // that this dialog stored it.
    TutorialInfo::Reset(Engine().Prefs());
    StartTutorial(c.root);
    std::vector<BasicGameModeInfo*> left;
    // The hook records the mode the tutorial would leave for, which lets one test run through all
    // the cases.
    TutorialHooks::Of(platform::Engine::Current().World()).LeaveTutorial = [&](BasicGameModeInfo* next) { left.push_back(next); };
    Tutorial().OnTutorialEnd();
    Step();
    SimpleQuestionDialog* dialog = overlay->EndDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(TutorialInfo::IsTutorialPassed(Engine().Prefs())) << "stored when the dialog opens";
    EXPECT_EQ(dialog->PositiveButtonText->Text(), Shown(c.positiveKey));
    EXPECT_EQ(dialog->NegativeButtonText->Text(), Shown("FUE_Complete_Button1"));
    EXPECT_EQ(dialog->Title->Text(), Shown("Tutorial.Tag"));
    Answer(*dialog, c.positive);
    ASSERT_EQ(left.size(), 1u);
    // Yes leads to the root mode, which is null when the tutorial was opened alone; no leads back
    // to the tutorial's own info.
    BasicGameModeInfo* expected = c.positive ? c.root : Tutorial().gameInfo.Get();
    EXPECT_EQ(left[0], expected);
    if (expected) {
      EXPECT_EQ(GameModesController::Instance().ModeInfo.Get(), expected);
    }
    if (!c.positive) {
      EXPECT_EQ(Tutorial().RootGameInfo(), c.root) << "the replay keeps the root mode";
    }
    // The hook captures the local list by reference, so it must be removed before the list goes
    // out of scope at the end of the pass.
    TutorialHooks::Of(platform::Engine::Current().World()).LeaveTutorial = nullptr;
    GameModesController::Instance().ModeInfo = nullptr;
  }
}

TEST_F(TutorialOverlayTest, SkippingAsksFirstAndOnlyYesStoresThePassedFlag) {
  auto& endless = ModeConfiguration(DashGameModeInfo::kTypeName, "Endless");
  StartTutorial(&endless);
  Seconds(6.5);
  ASSERT_TRUE(RunUntilLevelStarted());

  // "Cancel": nothing is stored and the game goes on.
  Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(overlay->_skipButton->Object()));
  Step(2);
  ASSERT_NE(overlay->SkipDialog(), nullptr);
  Step();
  EXPECT_TRUE(controller->GamePaused);
  // Declining has to undo the pause that the question caused and leave the passed flag unset.
  Answer(*overlay->SkipDialog(), false);
  EXPECT_FALSE(TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  EXPECT_FALSE(controller->GamePaused);

  // "Skip": stored, and the chosen mode is next.
  overlay->OnSkipClick();
  // The second round calls the handler directly, since the first has already covered the click on
  // the button.
  Step();
  ASSERT_NE(overlay->SkipDialog(), nullptr);
  Answer(*overlay->SkipDialog(), true);
  EXPECT_TRUE(TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  EXPECT_EQ(GameModesController::Instance().ModeInfo.Get(), &endless);
  // The mode controller is a shared instance, so the choice is cleared and not left to later
  // tests.
  GameModesController::Instance().ModeInfo = nullptr;
}

TEST_F(TutorialOverlayTest, WithoutRootModeYesGoesToTheMainMenuAtTheTutorialPicker) {
  ScenesController::Reset();
  // An empty loading scene is registered because leaving for the main menu passes through it; the
  // test ends there and needs no real menu.
  World().RegisterScene(ScenesController::SCENE_LOADING, [](platform::SceneGraph&) {});
  StartTutorial();
  Seconds(6.5);
  overlay->OnSkipClick();
  Step();
  Answer(*overlay->SkipDialog(), true);
  EXPECT_EQ(ScenesController::TargetScene(), ScenesController::SCENE_MAIN_MENU);
  const auto record = ScenesController::RequestLoadInfo<MainMenuTransitionInfo>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Point, MainMenuTransitionInfo::MenuPoint::TutorialPicker);
  // The requested target stays the main menu while the active scene becomes the loading one, so
  // the two are checked separately.
  EXPECT_TRUE(RunUntil([&] { return World().ActiveSceneName() == ScenesController::SCENE_LOADING; }));
  ScenesController::Reset();
}

TEST_F(TutorialOverlayTest, TheOverlayIgnoresEveryOtherMode) {
  BuildScene(&Configuration("Plain"));
  overlay = &Make<TutorialComponent>("UI/Hud/TutorialOverlay");
  Step();
  TestGameScreen& fake = World().CreateObject("GameScreen").AddComponent<TestGameScreen>();
  overlay->Init(controller->GameMode.get(), &fake);
  // Eight seconds are longer than the whole introduction of about 6, so an overlay that had
  // wrongly begun would have started the game by now.
  Seconds(8.0);
  EXPECT_EQ(overlay->GameMode, nullptr);
  EXPECT_EQ(fake.starts, 0);
  EXPECT_TRUE(input->RotationAllowed);
  // With no tutorial mode taken on, asking to skip must do nothing and open no dialog.
  overlay->OnSkipClick();
  Step();
  EXPECT_EQ(overlay->SkipDialog(), nullptr);
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
