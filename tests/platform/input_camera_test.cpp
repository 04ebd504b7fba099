/*
 * Drives the camera, keyboard and pointer from a script and checks what components see in each
 * frame. The fixture sets up a screen of 800 by 600 and a main camera 20 units in front of the
 * origin. Tests schedule input for numbered frames first and then call Step, which plays it.
 * Pointer targets write to a shared journal, so the order of events across objects can be compared
 * in one go.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using platform::Key;

// The handlers use journal without a check, so it must be set before the first pointer event
// arrives; MakeTarget does that.
struct Target : platform::Component, platform::PointerHandler {
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void OnPointerEnter(const platform::PointerEventData&) override { journal->push_back(name + " enter"); }
  void OnPointerExit(const platform::PointerEventData&) override { journal->push_back(name + " exit"); }
  void OnPointerDown(const platform::PointerEventData&) override { journal->push_back(name + " down"); }
  void OnPointerUp(const platform::PointerEventData&) override { journal->push_back(name + " up"); }
};

class InputCameraTest : public testsupport::EngineTest {
 protected:
  InputCameraTest() {
    Engine().Input().SetScreenSize({800, 600});
    auto& o = World().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.SetLocalPosition({0, 0, -20});
    camera = &o.AddComponent<platform::Camera>();
  }
  Target& MakeTarget(const std::string& name, const glm::vec3& at) {
    auto& o = World().CreateObject(name);
    o.SetLocalPosition(at);
    o.AddComponent<platform::BoxHitVolume>();
    auto& t = o.AddComponent<Target>();
    t.journal = &journal;
    t.name = name;
    return t;
  }
  platform::Camera* camera = nullptr;
  std::vector<std::string> journal;
  using V = std::vector<std::string>;
};

TEST_F(InputCameraTest, CameraMapsBetweenScreenAndScene) {
  EXPECT_EQ(platform::Camera::Main(), camera);
  // The centre of the screen looks straight ahead.
  const platform::Ray ray = camera->ScreenPointToRay({400, 300});
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
  // The third number is the distance in front of the camera: 20 from z = -20 lands on z = 0.
  const glm::vec3 p = camera->ScreenToWorldPoint({400, 300, 20});
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  // +x of the scene is to the right of the picture, +y up.
  const glm::vec3 right = camera->WorldToScreenPoint({1, 0, 0});
  const glm::vec3 up = camera->WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(right.x, 400.0f);
  EXPECT_NEAR(right.y, 300.0f, 1e-2f);
  EXPECT_GT(up.y, 300.0f);
  EXPECT_NEAR(right.z, 20.0f, 1e-4f);
  // Round trip through the screen.
  const glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint({3, -2, 5}));
  EXPECT_NEAR(back.x, 3.0f, 1e-3f);
  EXPECT_NEAR(back.y, -2.0f, 1e-3f);
  EXPECT_NEAR(back.z, 5.0f, 1e-3f);

  camera->orthographic = true;
  camera->orthographicSize = 3.0f;
  const glm::vec3 top = camera->ScreenToWorldPoint({400, 600, 20});
  // orthographicSize is half the visible height: the top edge is 300 pixels above the centre and
  // maps to y = 3, so 100 pixels make one unit.
  EXPECT_NEAR(top.y, 3.0f, 1e-4f);
  // Even a corner pixel looks straight ahead, as orthographic rays are parallel.
  const platform::Ray parallel = camera->ScreenPointToRay({0, 0});
  EXPECT_NEAR(parallel.direction.z, 1.0f, 1e-5f);
}

TEST_F(InputCameraTest, ScriptedInputArrivesInItsFrameWithDownHeldAndUp) {
  auto& input = Engine().Input();
  // Pressed in frame 2 for two frames: "down" in frame 2, "held" in frame 3 together with the
  // wheel, "up" in frame 4.
  input.ScheduleKey(2, Key::Escape, 2);
  input.Schedule(3, [](platform::InputService& in) { in.Scroll(-1.0f); });
  std::vector<std::string> seen;
  struct Watcher : platform::Component {
    std::vector<std::string>* seen;
    void OnUpdate() override {
      auto& in = platform::Engine::Current().Input();
      // The edges are asked for before the held state, so a frame that reports both is written
      // down as the edge.
      std::string s = in.GetKeyDown(Key::Escape) ? "down" : in.GetKeyUp(Key::Escape) ? "up" : in.GetKey(Key::Escape) ? "held" : "-";
      if (in.WheelDelta() != 0.0f) s += " wheel";
      seen->push_back(s);
    }
  };
  // The pointer has no initial value, so it must be set before Step runs the first OnUpdate.
  World().CreateObject("w").AddComponent<Watcher>().seen = &seen;
  Step(5);
  EXPECT_EQ(seen, (V{"-", "down", "held wheel", "up", "-"}));
  EXPECT_EQ(platform::KeyFromName("F11"), Key::F11);
  EXPECT_EQ(platform::KeyName(Key::A), "A");
  EXPECT_EQ(platform::KeyFromName("Nope"), Key::Unknown);
}

TEST_F(InputCameraTest, PointerEventsReachTheFirstObjectUnderThePointer) {
  MakeTarget("near", {0, 0, 0});
  MakeTarget("far", {0, 0, 3});  // hidden behind "near"
  MakeTarget("side", {4, 0, 0});
  const glm::vec2 centre = glm::vec2(camera->WorldToScreenPoint({0, 0, 0}));
  const glm::vec2 side = glm::vec2(camera->WorldToScreenPoint({4, 0, 0}));
  auto& input = Engine().Input();
  input.Schedule(2, [&](platform::InputService& in) { in.MovePointer(centre); });
  // The press comes in frame 3 and the release in frame 4, which gives the first "near down" and
  // "near up".
  input.ScheduleClick(3, centre, 1);
  // Pressed on one object, released over another: the up goes to the pressed one.
  input.Schedule(5, [&](platform::InputService& in) {
    in.MovePointer(centre);
    in.PressButton();
  });
  input.Schedule(6, [&](platform::InputService& in) { in.MovePointer(side); });
  input.Schedule(7, [](platform::InputService& in) { in.ReleaseButton(); });
  Step(7);
  // Moving away in frame 6 exits "near" and enters "side" although the button is down, yet the
  // release in frame 7 still goes to "near". "far" never appears.
  EXPECT_EQ(journal, (V{"near enter", "near down", "near up", "near down", "near exit", "side enter", "near up"}));

  // Where a widget lies on top, the scene gets nothing.
  journal.clear();
  Engine().Pointer().SetBlocker([](const glm::vec2&) { return true; });
  input.ScheduleClick(8, side, 1);
  Step(2);
  // The pointer was still over "side", so blocking it takes the hover away; the press and release
  // in these two frames reach no target.
  EXPECT_EQ(journal, (V{"side exit"}));
}

}  // namespace
