// Turning the stack and the input that turns it: the board controller (steps, drags, the smooth
// turn, the fixed spin, the interaction switch, reshuffle requests) and the input managers
// (keys, wheel, swipes and drags through scripted pointer input, the back key), driven frame by
// frame on the manual clock with a main camera looking at the board.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "core/GameHooks.h"
#include "BoardFixture.h"
#include "board/CameraController.h"
#include "board/InputManager.h"
#include "board/MainMenuInputManager.h"
#include "board/ReshuffleHelper.h"
#include "board/TilesGroupController.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"

namespace Velonti::Mosaro {
namespace {

using platform::InputService;
using platform::Key;
using testsupport::TileCell;

// The angle in degrees between two rotations (the shorter way).
float TurnBetween(const glm::quat& a, const glm::quat& b) {
  const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(dot));
}

// A row of four tiles 1 2 1 2: only the ends are free and they differ, so the board is stuck.
const std::vector<TileCell> kStuckRow = {{0, 0, 0, 1, "a1"}, {1, 0, 0, 2, "b2"}, {2, 0, 0, 1, "c1"}, {3, 0, 0, 2, "d2"}};

class RotationInputTest : public testsupport::BoardTest {
 protected:
  RotationInputTest() {
    Engine().Input().SetScreenSize({1000, 800});

    platform::SceneObject& cameraObject = World().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cameraObject.AddComponent<platform::Camera>();

    input = &World().CreateObject("Input").AddComponent<InputManager>();

    root->SetTag("TilesRoot");
    World().CreateObject("Sound", root).AddComponent<platform::AudioSource>();
    controller = &root->AddComponent<TilesGroupController>();
    controller->RotationAudioClip = std::make_shared<platform::AudioClip>("rotate");
    for (auto [event, name] : {std::pair{&controller->OnGameTimerPauseRequest, "pause"},
                               std::pair{&controller->OnReshuffleStarted, "started"},
                               std::pair{&controller->OnGameTimerResumeRequest, "resume"},
                               std::pair{&controller->OnReshuffleDone, "done"},
                               std::pair{&controller->OnGroupRotationByUser, "rotated"}}) {
      event->Subscribe([this, name = std::string(name)] { events.push_back(name); });
    }
    Step();  // first frame: the controller subscribes to the input manager
  }

  // A board of the cells handed to the controller, interaction on.
  TilesGroup& Insert(const std::vector<TileCell>& cells, float initialRotation = 0.0f, float currentRotation = 0.0f) {
    MakeBoard(cells);
    board->InitialRotation = initialRotation;
    board->CurrentRotation = currentRotation;
    controller->InsertTilesGroup(std::move(board));
    controller->SetInteractionEnabled(true);
    events.clear();
    return *controller->Board();
  }

  Tile& TileNamed(const std::string& name) {
    for (const auto& handle : controller->Board()->Tiles) {
      if (handle && handle->Object().Name() == name) return *handle;
    }
    throw std::runtime_error("no tile named " + name);
  }

  uint64_t NextFrame() { return Time().FrameCount() + 1; }

  glm::vec2 ScreenAt(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  glm::vec2 ScreenAtX(float worldX) const { return ScreenAt({worldX, 0.0f, 0.0f}); }

  // From the next frame on: the pointer goes down at the first point and is held, one point per
  // frame; it is released in the frame after the last point when asked.
  void Drag(const std::vector<glm::vec2>& points, bool release = true) {
    const uint64_t first = NextFrame();
    for (size_t i = 0; i < points.size(); ++i) {
      Engine().Input().Schedule(first + i, [point = points[i], press = i == 0](InputService& in) {
        in.MovePointer(point);
        if (press) in.PressButton(0);
      });
    }
    if (release) Engine().Input().Schedule(first + points.size(), [](InputService& in) { in.ReleaseButton(0); });
  }
  void DragX(const std::vector<float>& worldXs, bool release = true) {
    std::vector<glm::vec2> points;
    for (float x : worldXs) points.push_back(ScreenAtX(x));
    Drag(points, release);
  }

  void Key(platform::Key key) {
    Engine().Input().ScheduleKey(NextFrame(), key);
    Step();
  }

  float NodeTurnTo(float degrees) const { return TurnBetween(root->LocalRotation(), TilesGroupController::VerticalRotation(degrees)); }

  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

  void RunUntilReshuffled(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && controller->ReshuffleInProgress; ++i) Step();
  }

  platform::Camera* camera = nullptr;
  InputManager* input = nullptr;
  TilesGroupController* controller = nullptr;
  std::vector<std::string> events;
};

// ---------------------------------------------------------------------------------------------
// Rotation steps.

struct StepCase {
  float initialRotation;
  float rotation;
  platform::Key key;
  float expected;
};

TEST_F(RotationInputTest, StepsSnapToNinetyDegreesCountedFromTheInitialRotation) {
  const std::vector<StepCase> cases = {
      {45, 45, Key::A, 135},    {45, 45, Key::Left, 135},  {45, 45, Key::D, -45},     {45, 45, Key::Right, -45},
      {45, 75, Key::A, 135},    {45, 75, Key::D, -45},     {-30, 0, Key::A, 60},      {-30, 0, Key::D, -120},
      {0, -100, Key::A, -90},   {0, -100, Key::D, -270},   {400, 40, Key::A, 130},    {400, 40, Key::D, -50},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "initial " << c.initialRotation << ", rotation " << c.rotation << ", key "
                                    << platform::KeyName(c.key));
    Insert({{20, 0, 0, 1}}, c.initialRotation);
    controller->ForceRotation(c.rotation);
    events.clear();
    Engine().Audio().ClearHistory();
    Key(c.key);
    EXPECT_FLOAT_EQ(controller->Rotation, c.expected);
    EXPECT_EQ(events, std::vector<std::string>{"rotated"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"rotate@1.0"});
  }
}

TEST_F(RotationInputTest, RepeatedStepsFromAnOddInitialRotationNeverStall) {
  // 38.4 + 90k is not exact in floats: 128.4 comes back a hair below its snap. Every step
  // must still turn a full 90 degrees.
  Insert({{20, 0, 0, 1}}, 38.4f, 38.4f);
  for (int k = 1; k <= 14; ++k) {
    Key(Key::A);
    EXPECT_NEAR(controller->Rotation, 38.4f + 90.0f * k, 1e-3f) << "step " << k;
  }
  for (int k = 13; k >= -14; --k) {
    Key(Key::D);
    EXPECT_NEAR(controller->Rotation, 38.4f + 90.0f * k, 1e-3f) << "step back to " << k;
  }
}

TEST_F(RotationInputTest, TheWheelStepsOnlyWhenItStartsMoving) {
  Insert({{20, 0, 0, 1}});
  const uint64_t f = NextFrame();
  auto scroll = [&](uint64_t frame, float delta) {
    Engine().Input().Schedule(frame, [delta](InputService& in) { in.Scroll(delta); });
  };
  scroll(f, -1.0f);      // down after stillness: one step up
  scroll(f + 1, -1.0f);  // still moving: nothing
  scroll(f + 3, 2.0f);   // up after a still frame: one step down
  std::vector<float> rotations;
  for (int i = 0; i < 4; ++i) {
    Step();
    rotations.push_back(controller->Rotation);
  }
  EXPECT_EQ(rotations, (std::vector<float>{90, 90, 90, 0}));
}

// ---------------------------------------------------------------------------------------------
// Drags and swipes through the pointer.

TEST_F(RotationInputTest, ASlowDragTurnsTheTargetByMinusFourDegreesPerFrame) {
  Insert({{20, 0, 0, 1}});
  DragX({0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
  std::vector<float> rotations;
  for (int i = 0; i < 6; ++i) {
    Step();
    rotations.push_back(controller->Rotation);
  }
  // The press frame only records the position; the release frame moves nothing.
  ASSERT_EQ(rotations.size(), 6u);
  EXPECT_FLOAT_EQ(rotations[0], 0.0f);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(rotations[i], -4.0f * i, 1e-3f) << "frame " << i;
  EXPECT_NEAR(rotations[5], -16.0f, 1e-3f);
  EXPECT_EQ(Count("rotated"), 4);
}

TEST_F(RotationInputTest, ThePointerOnTheInterfaceTurnsNothing) {
  Insert({{20, 0, 0, 1}});
  platform::SceneObject& canvas = World().CreateObject("Canvas");
  canvas.AddComponent<platform::Canvas>();
  platform::SceneObject& panel = World().CreateObject("Panel", &canvas);
  panel.AddComponent<platform::Image>();
  platform::RectTransform::Of(panel).Stretch();
  Step();

  DragX({0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
  Engine().Input().Schedule(NextFrame() + 7, [](InputService& in) { in.Scroll(-1.0f); });
  Step(10);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_EQ(Count("rotated"), 0);

  // Without the panel the same drag turns the stack.
  panel.SetActive(false);
  DragX({0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
  Step(6);
  EXPECT_NEAR(controller->Rotation, -16.0f, 1e-3f);
}

struct FastMoveCase {
  int swipePreference;
  float worldDx;
  float expectedRotation;
};

TEST_F(RotationInputTest, AFastMoveIsOneStepWithSwipesOnAndAClampedDragWithSwipesOff) {
  const std::vector<FastMoveCase> cases = {
      {1, 3.0f, -90.0f},   // swipe: one step, then nothing until released
      {1, -3.0f, 90.0f},
      {0, 3.0f, -20.0f},   // a drag of 3 units is clamped to 20 degrees, and so on every frame
      {0, -3.0f, 20.0f},
  };
  for (const FastMoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "preference " << c.swipePreference << ", dx " << c.worldDx);
    Engine().Prefs().SetInt("DragGestureEnable", c.swipePreference);
    Insert({{20, 0, 0, 1}});
    // The fast move, then a slow drag while still held.
    DragX({0.0f, c.worldDx, c.worldDx + 0.2f, c.worldDx + 0.4f}, /*release=*/false);
    Step(2);
    EXPECT_FLOAT_EQ(controller->Rotation, c.expectedRotation);
    EXPECT_EQ(Count("rotated"), 1);
    Step(2);
    if (c.swipePreference == 1) {
      EXPECT_FLOAT_EQ(controller->Rotation, c.expectedRotation) << "no drag after a swipe while held";
      EXPECT_EQ(Count("rotated"), 1);
    } else {
      EXPECT_NEAR(controller->Rotation, c.expectedRotation - 8.0f, 1e-3f);
    }
    // Released: the next press drags again.
    Engine().Input().Schedule(NextFrame(), [](InputService& in) { in.ReleaseButton(0); });
    Step();
    const float before = controller->Rotation;
    DragX({0.0f, 0.2f});
    Step(3);
    EXPECT_NEAR(controller->Rotation, before - 4.0f, 1e-3f);
  }
}

TEST_F(RotationInputTest, ADragWithinTheThresholdOfThePressTurnsNothing) {
  // 0.015 of the smaller side (800 pixels), taken when the manager was made.
  EXPECT_FLOAT_EQ(input->DragThreshold(), 12.0f);
  Engine().Input().SetScreenSize({4000, 4000});
  EXPECT_FLOAT_EQ(input->DragThreshold(), 12.0f);
  Engine().Input().SetScreenSize({1000, 800});

  Insert({{20, 0, 0, 1}});
  const glm::vec2 press = ScreenAtX(0.0f);
  // Back and forth within 12 pixels of the press: every frame moves, none turns.
  Drag({press, press + glm::vec2(11, 0), press + glm::vec2(-11, 0), press + glm::vec2(0, 11.9f)}, false);
  Step(4);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_EQ(Count("rotated"), 0);
  // One more frame, now 13 pixels away: it turns by that frame's movement only.
  Engine().Input().Schedule(NextFrame(), [press](InputService& in) { in.MovePointer(press + glm::vec2(13, 0)); });
  Step();
  const float dx = input->ToWorldSpace(press + glm::vec2(13, 0)).x - input->ToWorldSpace(press + glm::vec2(0, 11.9f)).x;
  EXPECT_NEAR(controller->Rotation, -dx * TilesGroupController::ROTATION_SCALER, 1e-3f);
  EXPECT_EQ(Count("rotated"), 1);
}

TEST_F(RotationInputTest, RotationNotAllowedPassesNeitherDragsNorSteps) {
  Insert({{20, 0, 0, 1}});
  input->RotationAllowed = false;
  DragX({0.0f, 0.2f, 3.4f});
  Step(4);
  Key(Key::A);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_TRUE(events.empty());
}

// ---------------------------------------------------------------------------------------------
// Turning the node.

TEST_F(RotationInputTest, TheNodeCoversThirtyPercentOfTheRemainingAngleEachFrame) {
  Insert({{20, 0, 0, 1}});
  Key(Key::A);  // target 90; this frame already turns
  float remaining = 90.0f * 0.7f;
  for (int frame = 1; frame <= 6; ++frame) {
    EXPECT_NEAR(NodeTurnTo(90.0f), remaining, 0.05f) << "frame " << frame;
    Step();
    remaining *= 0.7f;
  }
}

TEST_F(RotationInputTest, InsertingABoardAdoptsItsRotationAtOnce) {
  Insert({{20, 0, 0, 1}}, 45.0f, 135.0f);
  EXPECT_FLOAT_EQ(controller->Rotation, 135.0f);
  EXPECT_NEAR(NodeTurnTo(135.0f), 0.0f, 0.05f);
  controller->ForceRotation(-10.0f);
  EXPECT_NEAR(NodeTurnTo(-10.0f), 0.0f, 0.05f);
  EXPECT_EQ(events, std::vector<std::string>{"rotated"});
}

TEST_F(RotationInputTest, WithInteractionOffDragsAreIgnoredButStepsSetTheTargetForLater) {
  Insert({{20, 0, 0, 1}});
  controller->SetInteractionEnabled(false);
  EXPECT_TRUE(controller->Board()->InteractionBlocked);
  DragX({0.0f, 0.2f, 0.4f});
  Step(4);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  Key(Key::A);
  Step(5);
  EXPECT_FLOAT_EQ(controller->Rotation, 90.0f);
  EXPECT_NEAR(NodeTurnTo(0.0f), 0.0f, 0.05f) << "the stack does not turn while interaction is off";
  controller->SetInteractionEnabled(true);
  EXPECT_FALSE(controller->Board()->InteractionBlocked);
  Step(40);
  EXPECT_NEAR(NodeTurnTo(90.0f), 0.0f, 0.05f);
}

TEST_F(RotationInputTest, AFixedRotationSpinsTenDegreesPerSecondAndIgnoresDrags) {
  Insert({{20, 0, 0, 1}});
  controller->FixedRotation = 10.0f;
  DragX({0.0f, 0.2f, 0.4f, 0.6f});
  Step(60);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_EQ(Count("rotated"), 0);
  EXPECT_NEAR(NodeTurnTo(10.0f), 0.0f, 0.05f);
  Step(30);
  EXPECT_NEAR(NodeTurnTo(15.0f), 0.0f, 0.05f);
  controller->SetInteractionEnabled(false);
  Step(30);
  EXPECT_NEAR(NodeTurnTo(15.0f), 0.0f, 0.05f) << "no spin while interaction is off";
}

// ---------------------------------------------------------------------------------------------
// Presses through the real pointer path, and the highlighting switch.

TEST_F(RotationInputTest, APressOnATileSelectsItThroughTheBoardOnlyWithInteractionOn) {
  for (bool interaction : {true, false}) {
    SCOPED_TRACE(interaction ? "interaction on" : "interaction off");
    TilesGroup& made = Insert({{0, 0, 0, 1, "A"}, {2, 0, 0, 1, "B"}});
    controller->SetInteractionEnabled(interaction);
    Tile& a = TileNamed("A");
    Engine().Input().ScheduleClick(NextFrame(), ScreenAt(a.Object().Position()));
    Step(2);
    EXPECT_EQ(made.SelectedTile(), interaction ? &a : nullptr);
    EXPECT_EQ(a.State, interaction ? TileState::Selected : TileState::Normal);
    EXPECT_FLOAT_EQ(controller->Rotation, 0.0f) << "a click is no drag";
  }
}

TEST_F(RotationInputTest, HighlightingBlockedMakesBlockedTilesIgnorePresses) {
  TilesGroup& made = Insert({{0, 0, 0, 1, "left"}, {1, 0, 0, 1, "middle"}, {2, 0, 0, 2, "right"}});
  controller->SetHighlightingBlocked(true);
  EXPECT_EQ(TileNamed("middle").State, TileState::Highlighted);
  EXPECT_EQ(TileNamed("left").State, TileState::Normal);
  Engine().Input().ScheduleClick(NextFrame(), ScreenAt(TileNamed("middle").Object().Position()));
  Step(2);
  EXPECT_EQ(made.SelectedTile(), nullptr);
  controller->SetHighlightingBlocked(false);
  EXPECT_EQ(TileNamed("middle").State, TileState::Normal);
}

// ---------------------------------------------------------------------------------------------
// The back key, Tab and the current manager.

TEST_F(RotationInputTest, EscapeAnswersOnlyTheLatestScreenAndNoneUnderTheConsentScreen) {
  std::vector<std::string> answered;
  Key(Key::Escape);  // nobody listens: nothing happens
  input->OnEscCliced.Subscribe([&] { answered.push_back("first"); });
  const auto second = input->OnEscCliced.Subscribe([&] { answered.push_back("second"); });
  input->OnTabCliced.Subscribe([&] { answered.push_back("tab1"); });
  input->OnTabCliced.Subscribe([&] { answered.push_back("tab2"); });

  Key(Key::Escape);
  EXPECT_EQ(answered, std::vector<std::string>{"second"});

  bool consent = true;
  GameHooks::Of(platform::Engine::Current().World()).ConsentScreenShown = [&] { return consent; };
  Key(Key::Escape);
  EXPECT_EQ(answered, std::vector<std::string>{"second"});
  consent = false;
  input->OnEscCliced.Unsubscribe(second);  // the top screen closed
  Key(Key::Escape);
  Key(Key::Tab);
  EXPECT_EQ(answered, (std::vector<std::string>{"second", "first", "tab1", "tab2"}));
}

TEST_F(RotationInputTest, AWhilePausedGameTakesNoRotationInputButTheBackKeyStillWorks) {
  Insert({{20, 0, 0, 1}});
  int back = 0;
  input->OnEscCliced.Subscribe([&] { ++back; });
  GameHooks::Of(platform::Engine::Current().World()).GamePaused = [] { return true; };
  Key(Key::A);
  DragX({0.0f, 0.2f, 3.0f});
  Step(4);
  Key(Key::Escape);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_EQ(back, 1);
}

TEST_F(RotationInputTest, TheManagerCreatedLastIsCurrent) {
  EXPECT_EQ(InputManager::Instance(), input);
  auto& menu = World().CreateObject("Menu input").AddComponent<MainMenuInputManager>();
  EXPECT_EQ(BaseInputManager::Current.Get(), &menu);
  EXPECT_EQ(MainMenuInputManager::Instance(), &menu);
  EXPECT_EQ(InputManager::Instance(), nullptr);
  World().Destroy(menu.Object());
  EXPECT_EQ(BaseInputManager::Current.Get(), nullptr);

  // A controller that starts while no game input manager is current takes no rotation input.
  World().CreateObject("Menu input 2").AddComponent<MainMenuInputManager>();
  platform::SceneObject& other = World().CreateObject("Other root");
  auto& orphan = other.AddComponent<TilesGroupController>();
  Step();
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "no input manager"));
  orphan.ForceRotation(5.0f);
  input->AddRotation({-1.0f, 0.0f});
  EXPECT_FLOAT_EQ(orphan.Rotation, 5.0f);
}

// ---------------------------------------------------------------------------------------------
// Bad input never crashes and does what the rules say.

TEST_F(RotationInputTest, WithoutABoardStepsDoNothingAndDragsOnlyMoveTheTarget) {
  controller->SetInteractionEnabled(true);
  Key(Key::A);
  Key(Key::Right);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  EXPECT_TRUE(events.empty());
  Engine().Input().ScheduleClick(NextFrame(), ScreenAtX(0.0f));
  Step(2);
  DragX({1.0f, 1.2f});
  Step(3);
  EXPECT_NEAR(controller->Rotation, -4.0f, 1e-3f);
  controller->SetHighlightingBlocked(true);
  controller->DestroyGroup();
  controller->ReshuffleGroup();
  EXPECT_EQ(events, std::vector<std::string>{"rotated"});
  EXPECT_THROW(controller->InsertTilesGroup(nullptr), std::invalid_argument);
}

TEST_F(RotationInputTest, WithTwoTouchesThePointerTurnsNothingButKeysStillDo) {
  Insert({{20, 0, 0, 1}});
  Engine().Input().SetTouchCount(2);
  DragX({0.0f, 0.2f, 3.4f, 3.6f});
  Step(5);
  EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
  Key(Key::A);
  EXPECT_FLOAT_EQ(controller->Rotation, 90.0f);
  // Back to one touch in the middle of nothing: no stale drag state turns the stack.
  Engine().Input().SetTouchCount(1);
  DragX({5.0f, 5.2f});
  Step(3);
  EXPECT_NEAR(controller->Rotation, 86.0f, 1e-3f);
}

TEST_F(RotationInputTest, InputWhileABoardIsDiscardedIsSafe) {
  Insert({{0, 0, 0, 1, "A"}, {2, 0, 0, 1, "B"}});
  // While the tiles go back to their pools, their removal handlers poke the controller.
  int pokes = 0;
  for (const auto& handle : controller->Board()->Tiles) {
    handle->OnRemovedEvent.Subscribe([&](Tile&) {
      ++pokes;
      controller->DestroyGroup();  // already under way: ignored
      controller->ReshuffleGroup();
      controller->OnRotationRequest({-1.0f, 0.0f});
      controller->OnDrag({0.1f, 0.0f});
      EXPECT_THROW(controller->InsertTilesGroup(std::make_unique<TilesGroup>(styleSet, prepared)), std::logic_error);
    });
  }
  const glm::vec2 at = ScreenAtX(0.0f);
  controller->DestroyGroup();
  EXPECT_EQ(pokes, 2);
  ASSERT_NE(controller->Board(), nullptr);
  EXPECT_TRUE(controller->Board()->Tiles.empty());
  EXPECT_EQ(Count("pause"), 0);

  // After it: presses find no tile, steps still count (the empty board is there), drags turn.
  events.clear();
  Engine().Input().ScheduleClick(NextFrame(), at);
  Step(2);
  Key(Key::D);
  DragX({0.0f, 0.2f});
  Step(3);
  EXPECT_EQ(Count("rotated"), 2);
  controller->ReshuffleGroup();
  RunUntilReshuffled();
  EXPECT_FALSE(controller->ReshuffleInProgress);
}

TEST_F(RotationInputTest, InputAfterTheControllerIsGoneIsSafe) {
  Insert(kStuckRow);
  controller->ReshuffleGroup();
  Step(3);
  ASSERT_TRUE(controller->ReshuffleInProgress);
  World().Destroy(*root);
  Step();
  Key(Key::A);
  DragX({0.0f, 0.2f, 3.0f});
  Step(5);
  EXPECT_EQ(Count("resume"), 0);
}

// ---------------------------------------------------------------------------------------------
// Reshuffle requests.

TEST_F(RotationInputTest, AStuckBoardIsReshuffledWithTheEventsInOrder) {
  TilesGroup& made = Insert(kStuckRow);
  // Like a mode: interaction off for the reshuffle, back on when it is done.
  controller->OnGameTimerPauseRequest.Subscribe([&] { controller->SetInteractionEnabled(false); });
  controller->OnGameTimerResumeRequest.Subscribe([&] { controller->SetInteractionEnabled(true); });
  bool inProgressWhenDone = false;
  controller->OnReshuffleDone.Subscribe([&] { inProgressWhenDone = controller->ReshuffleInProgress; });

  // A press on the stuck board asks for the reshuffle through the board.
  Engine().Input().ScheduleClick(NextFrame(), ScreenAt(TileNamed("a1").Object().Position()));
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "started"}));
  EXPECT_TRUE(controller->ReshuffleInProgress);
  controller->ReshuffleGroup();  // a second request while it runs
  RunUntilReshuffled();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "started", "resume", "done"}));
  EXPECT_TRUE(inProgressWhenDone);
  EXPECT_FALSE(controller->ReshuffleInProgress);
  EXPECT_TRUE(controller->IsInteractionEnabled);
  EXPECT_EQ(made.Tiles.size(), 4u);

  // It can be asked for again once done.
  controller->ReshuffleGroup();
  RunUntilReshuffled();
  EXPECT_EQ(Count("done"), 2);
}

TEST_F(RotationInputTest, ReshuffleRequestsThatAreRefusedRaiseNothing) {
  struct Guard {
    const char* name;
    std::function<void(TilesGroupController&)> set;
  };
  const std::vector<Guard> guards = {
      {"interaction off", [](TilesGroupController& c) { c.SetInteractionEnabled(false); }},
      {"reshuffles forbidden", [](TilesGroupController& c) { c.CanReshuffle = false; }},
  };
  for (const Guard& guard : guards) {
    SCOPED_TRACE(guard.name);
    TilesGroup& made = Insert(kStuckRow);
    controller->CanReshuffle = true;
    guard.set(*controller);
    controller->ReshuffleGroup();
    made.RequestReshuffle();
    Step(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->ReshuffleInProgress);
  }
}

TEST_F(RotationInputTest, ARequestFromTheReshufflesOwnEventsIsIgnored) {
  Insert(kStuckRow);
  controller->OnGameTimerPauseRequest.Subscribe([&] { controller->ReshuffleGroup(); });
  controller->OnReshuffleStarted.Subscribe([&] { controller->ReshuffleGroup(); });
  controller->OnReshuffleDone.Subscribe([&] { controller->ReshuffleGroup(); });
  controller->ReshuffleGroup();
  RunUntilReshuffled();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "started", "resume", "done"}));
  EXPECT_FALSE(controller->ReshuffleInProgress);
}

TEST_F(RotationInputTest, ANewBoardAbandonsTheReshuffleOfTheOldOne) {
  Insert(kStuckRow);
  controller->ReshuffleGroup();
  Step(3);
  ASSERT_TRUE(controller->ReshuffleInProgress);
  // The new board reuses the pooled tiles of the old one: the old flight must not move them.
  TilesGroup& fresh = Insert({{0, 0, 0, 5, "x"}, {1, 0, 0, 5, "y"}});
  EXPECT_FALSE(controller->ReshuffleInProgress);
  Step(120);
  EXPECT_EQ(TileNamed("x").Object().LocalPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(TileNamed("y").Object().LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(Count("resume") + Count("done"), 0);
  // The new board reshuffles normally.
  fresh.ReshuffleRequest();
  RunUntilReshuffled();
  EXPECT_EQ(Count("done"), 1);
}

TEST_F(RotationInputTest, AReshuffleIsGivenUpWhenItsBoardIsDiscardedOrTheControllerSwitchedOff) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "controller object deactivated" : "board discarded");
    Insert(kStuckRow);
    controller->ReshuffleGroup();
    Step(3);
    ASSERT_TRUE(controller->ReshuffleInProgress);
    if (deactivate) {
      root->SetActive(false);
    } else {
      controller->DestroyGroup();
    }
    EXPECT_FALSE(controller->ReshuffleInProgress);
    Step(120);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "started"}));
    root->SetActive(true);
    // Nothing is left stuck: the next board reshuffles.
    Insert(kStuckRow);
    controller->ReshuffleGroup();
    RunUntilReshuffled();
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "started", "resume", "done"}));
  }
}

// ---------------------------------------------------------------------------------------------
// Camera placement.

TEST_F(RotationInputTest, TheCameraIsPlacedLateInTheFrameByItsPlacingType) {
  platform::SceneObject& cameraObject = camera->Object();
  cameraObject.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto& placing = cameraObject.AddComponent<CameraController>();
  EXPECT_EQ(placing.GetCamera(), camera);
  EXPECT_FLOAT_EQ(placing.Limit, 38.0f);
  placing.InitialPosition = {1.0f, 2.0f, -10.0f};
  placing.ParallaxPosition = 3.0f;

  placing.PlacingType = CameraPlacingType::None;
  Step();
  EXPECT_EQ(cameraObject.Position(), glm::vec3(0.0f, 0.0f, -10.0f));
  placing.PlacingType = CameraPlacingType::Initial;
  Step();
  EXPECT_EQ(cameraObject.Position(), placing.InitialPosition);
  placing.PlacingType = CameraPlacingType::Transition;
  Step();
  // The camera's right axis is the scene's -z once it faces +x.
  const glm::vec3 expected = placing.InitialPosition + glm::vec3(0.0f, 0.0f, -3.0f);
  EXPECT_NEAR(glm::distance(cameraObject.Position(), expected), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace Velonti::Mosaro
