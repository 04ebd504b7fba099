// The rotation arrows and the selection preview on the headless game scene, made from their
// own layouts.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Layers.h"
#include "ui/BoardWidgetsFixture.h"
#include "platform/widgets/Graphic.h"
#include "ui/SelectionPreviewComponent.h"

namespace Velonti::Mosaro::UI {
namespace {

using boardwidgetstest::BoardWidgetsTest;

// Mostly drives the preview through the board's SetSelectedTile and the tiles' pointer handlers,
// not through scheduled clicks. The holders' sources are therefore checked at once, while their
// discs are read after a frame has run.
class SelectionPreviewTest : public BoardWidgetsTest {
 protected:
  // A game on a row of four tiles of one face (the middle two are blocked), with the preview.
  void StartGame() {
    // Written before the configuration and the scene are made, so the game starts on this single
    // level: grade 1, one layer, tiles 0 to 3, of which 0 and 3 are free.
    WriteCatalogue(kCatalogue, {{"1", 1, {"1111"}}});
    BuildScene(&Configuration("Plain"));
    preview = &Make<SelectionPreviewComponent>("UI/Hud/SelectionPreview");
    Step();
    // The mode exists once BuildScene has returned; the preview is tied to it before the level
    // starts.
    preview->Init(controller->GameMode.get());
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
  }
  Tile& At(size_t i) const { return *Board()->Tiles.at(i); }
  static const Tile* SourceOf(const SelectionPreviewComponent::Holder& holder) { return holder.source.Get(); }
  // Calls the tile's handlers with empty event data, so no pointer moves and neither the camera
  // nor other tiles in the way affect the result.
  void Hover(Tile& tile, bool on) {
    if (on) {
      tile.OnPointerEnter({});
    } else {
      tile.OnPointerExit({});
    }
  }

  SelectionPreviewComponent* preview = nullptr;
};

// The steps build on each other: tile 0 stays selected while 3 is hovered, then 3 is selected,
// then nothing. The bottom holder serves hovering only while there is a selection; otherwise the
// hovered tile takes the top one.
TEST_F(SelectionPreviewTest, SelectingAndHoveringFillTheHoldersAndLeavingClearsOnlyTheHoveredOne) {
  StartGame();
  EXPECT_TRUE(preview->Object().ActiveSelf()) << "Init shows the preview";
  Board()->SetSelectedTile(&At(0));
  EXPECT_EQ(SourceOf(preview->Top()), &At(0));
  EXPECT_EQ(SourceOf(preview->Bottom()), nullptr);

  Hover(At(3), true);
  EXPECT_EQ(SourceOf(preview->Top()), &At(0)) << "hovering while a tile is selected keeps the top";
  EXPECT_EQ(SourceOf(preview->Bottom()), &At(3));
  Hover(At(3), false);
  EXPECT_EQ(SourceOf(preview->Top()), &At(0)) << "leaving clears the bottom holder only";
  EXPECT_EQ(SourceOf(preview->Bottom()), nullptr);
  EXPECT_FALSE(preview->Bottom().copy);

  Board()->SetSelectedTile(&At(3));
  EXPECT_EQ(SourceOf(preview->Top()), &At(3)) << "a new selection replaces the top copy";
  Board()->SetSelectedTile(nullptr);
  EXPECT_EQ(SourceOf(preview->Top()), nullptr);
  EXPECT_FALSE(preview->Top().copy);

  // Tile 1 lies between 0 and 2 and is blocked, so this also shows that a tile need not be free to
  // be previewed.
  Hover(At(1), true);
  EXPECT_EQ(SourceOf(preview->Top()), &At(1)) << "with nothing selected the hovered tile goes to the top";
  Step();
  EXPECT_TRUE(preview->Top().node->GetComponent<platform::Image>()->Enabled()) << "a holder with a copy shows its disc";
  EXPECT_FALSE(preview->Bottom().node->GetComponent<platform::Image>()->Enabled()) << "an empty one shows nothing";
  Hover(At(1), false);
  EXPECT_EQ(SourceOf(preview->Top()), nullptr);
  Step();
  for (const auto* holder : {&preview->Top(), &preview->Bottom()}) {
    EXPECT_TRUE(holder->node->Children().empty()) << "cleared holders keep no copy";
    EXPECT_FALSE(holder->node->GetComponent<platform::Image>()->Enabled()) << "nor its disc";
  }
}

TEST_F(SelectionPreviewTest, TheCopyIsAStillPictureOfTheTileOnTheInterfaceLayerTurningSlowly) {
  StartGame();
  Board()->SetSelectedTile(&At(0));
  platform::SceneObject* copy = preview->Top().copy.Get();
  ASSERT_NE(copy, nullptr);
  Step();
  EXPECT_EQ(copy->Parent(), preview->Top().node.Get());
  EXPECT_EQ(copy->LocalScale(), glm::vec3(SelectionPreviewComponent::kPreviewScale));
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(0.0f, 0.0f, SelectionPreviewComponent::kPreviewDepth));
  EXPECT_EQ(copy->GetComponent<Tile>(), nullptr) << "no tile behaviour";
  EXPECT_EQ(copy->GetComponent<platform::AnimationController>(), nullptr);
  const int uiLayer = platform::Layers::NameToLayer("UI");
  std::vector<platform::SceneObject*> tree{copy};
  // Walks the whole copy, parents before children. The list grows during the loop, so it is
  // indexed: push_back may reallocate and would invalidate iterators.
  for (size_t i = 0; i < tree.size(); ++i) {
    EXPECT_EQ(tree[i]->Layer(), uiLayer) << tree[i]->Name();
    for (platform::SceneObject* child : tree[i]->Children()) tree.push_back(child);
  }
  EXPECT_NE(At(0).Object().Layer(), uiLayer) << "the source stays on the board's layer";
  EXPECT_EQ(Board()->Tiles.size(), 4u) << "the copy is not a tile of the board";

  // Only the preview camera draws the copies.
  ASSERT_NE(preview->PreviewCamera(), nullptr);
  // A culling mask has one bit per layer. Equality here means the preview camera sees the
  // interface layer and nothing else, while the main camera must merely have that bit clear.
  EXPECT_EQ(preview->PreviewCamera()->cullingMask, 1u << uiLayer);
  EXPECT_EQ(camera->cullingMask & (1u << uiLayer), 0u);
  EXPECT_GT(preview->PreviewCamera()->depth, camera->depth);

  const float before = preview->Angle();
  Step(60);
  // Adding 360 before the remainder covers an angle that wrapped during the 60 frames: from 340 to
  // 30 the difference is -310, and -310 + 360 gives 50.
  EXPECT_NEAR(std::fmod(preview->Angle() - before + 360.0f, 360.0f), 50.0f, 0.01f) << "50 degrees a second";
  // The probe turns the expected Euler angles into a rotation by the engine's own conversion. A
  // quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  platform::SceneObject& probe = World().CreateObject("Probe");
  probe.SetLocalEulerAngles({5.0f, preview->Angle(), 5.0f});
  EXPECT_NEAR(std::abs(glm::dot(copy->LocalRotation(), probe.LocalRotation())), 1.0f, 1e-5f)
      << "the copy is turned to (5, angle, 5)";
}

TEST_F(SelectionPreviewTest, AMatchedSourceTileClearsItsHolder) {
  StartGame();
  Board()->SetSelectedTile(&At(0));
  Hover(At(3), true);
  ASSERT_EQ(SourceOf(preview->Bottom()), &At(3));
  // Both pointers are taken before the click, because after the match the board's list can no
  // longer be relied on to find these tiles by index.
  Tile* top = &At(0);
  Tile* bottom = &At(3);
  // The player picks the two free tiles: the pair goes and so do both copies.
  Engine().Input().ScheduleClick(NextFrame(), glm::vec2(camera->WorldToScreenPoint(bottom->Object().Position())));
  ASSERT_TRUE(RunUntil([&] { return !Tile::Present(platform::Handle<Tile>(top)) && !Tile::Present(platform::Handle<Tile>(bottom)); }));
  Step(5);
  EXPECT_EQ(preview->Top().source.Get(), nullptr);
  EXPECT_EQ(preview->Bottom().source.Get(), nullptr);
}

class RotationArrowTest : public BoardWidgetsTest {
 protected:
  // The device platform is shared state that outlives a test, so it is put back to Desktop here,
  // even when an assertion ended the test early.
  ~RotationArrowTest() override { platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop); }
  void Arrows() {
    left = &Make<RotationArrowComponent>("UI/Hud/RotationArrowLeft");
    right = &Make<RotationArrowComponent>("UI/Hud/RotationArrowRight");
    Step();
  }
  RotationArrowComponent* left = nullptr;
  RotationArrowComponent* right = nullptr;
};

TEST_F(RotationArrowTest, TheArrowsAreHiddenInTheTutorialAndShownAtTheirPlacesElsewhere) {
  BuildScene(&Configuration("Plain"));
  Arrows();
  // This mode is separate from the controller's, which stays the plain one. The test owns it and
  // keeps it alive for as long as the arrows are given its pointer.
  const std::unique_ptr<BasicGameMode> tutorial = TutorialInfoAsset().CreateGameMode(World());
  struct Case {
    const char* mode;
    BasicGameMode* gameMode;
    bool shown;
  };
  // The tutorial comes twice, so the arrows go from hidden to shown and back to hidden; a hidden
  // arrow must also be able to return.
  for (const Case& c : {Case{"tutorial", tutorial.get(), false}, Case{"plain", controller->GameMode.get(), true},
                        Case{"tutorial again", tutorial.get(), false}}) {
    SCOPED_TRACE(c.mode);
    // Clearing the positions in each round proves that Init itself places the arrows, also when it
    // hides them.
    left->Transform->anchoredPosition = right->Transform->anchoredPosition = glm::vec2(0.0f);
    left->Init(c.gameMode, true);
    right->Init(c.gameMode, false);
    for (RotationArrowComponent* arrow : {left, right}) {
      EXPECT_EQ(arrow->Object().ActiveSelf(), c.shown);
      EXPECT_EQ(arrow->Enabled, c.shown);
    }
    EXPECT_EQ(left->Transform->anchoredPosition, glm::vec2(-480.0f, -290.0f));
    EXPECT_EQ(right->Transform->anchoredPosition, glm::vec2(480.0f, -290.0f));
  }
}

TEST_F(RotationArrowTest, APressSendsTheNormalisedForceOnceAndTheReleaseEndsThePress) {
  BuildScene(&Configuration("Plain"));
  Arrows();
  left->Init(controller->GameMode.get(), true);
  right->Init(controller->GameMode.get(), false);
  Step();
  std::vector<glm::vec2> requests;
  input->OnRotationRequestEvent.Subscribe([&](const glm::vec2& direction) { requests.push_back(direction); });
  // A length other than 1 makes the normalising visible: (3, 0) divided by its length 3 must
  // arrive as (1, 0).
  right->Force = {3.0f, 0.0f};

  const glm::vec2 at = viewstest::ScreenCenter(right->Object());
  // The scheduled click is pressed in the next frame and released in the one after, so the two
  // single steps below see Pressed first true, then false.
  const uint64_t frame = NextFrame();
  Engine().Input().ScheduleClick(frame, at);
  Step();
  EXPECT_TRUE(right->Pressed);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(requests[0], glm::vec2(1.0f, 0.0f), 1e-5f)));
  Step();
  EXPECT_FALSE(right->Pressed);
  EXPECT_EQ(requests.size(), 1u) << "one step per press";

  // Two steps cover press and release. The left arrow keeps the force from its layout, so just the
  // sign of x is checked.
  Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(left->Object()));
  Step(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_LT(requests[1].x, 0.0f) << "the left arrow turns the other way";

  // The right arrow has already sent a request from this same point, so an unchanged count is due
  // to the lock and not to a missed click.
  input->RotationAllowed = false;
  Engine().Input().ScheduleClick(NextFrame(), at);
  Step(2);
  EXPECT_EQ(requests.size(), 2u) << "a locked rotation sends nothing";
}

TEST_F(RotationArrowTest, TheHelpImageFollowsSetHelpEnabledExceptOnPhones) {
  BuildScene(&Configuration("Plain"));
  Arrows();
  struct Case {
    platform::DevicePlatform device;
    bool expectedAfterEnable;
  };
  for (const Case& c : {Case{platform::DevicePlatform::Desktop, true}, Case{platform::DevicePlatform::Android, false},
                        Case{platform::DevicePlatform::IOS, false}}) {
    SCOPED_TRACE(static_cast<int>(c.device));
    ASSERT_NE(left->HelpImage(), nullptr);
    // The image is first put in the state opposite to the one requested, so a call that does
    // nothing can be told from one that works.
    left->HelpImage()->SetActive(false);
    platform::DeviceInfo::Current().SetPlatform(c.device);
    left->SetHelpEnabled(true);
    EXPECT_EQ(left->HelpImage()->ActiveSelf(), c.expectedAfterEnable);
    left->HelpImage()->SetActive(true);
    left->SetHelpEnabled(false);
    // On phones disabling is ignored too: the image switched on just above stays on for Android
    // and IOS, and goes off on Desktop.
    EXPECT_EQ(left->HelpImage()->ActiveSelf(), c.device != platform::DevicePlatform::Desktop);
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
