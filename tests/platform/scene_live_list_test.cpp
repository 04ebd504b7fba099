// The frame hooks walk only the live components (many pooled, inactive or disabled ones cost
// nothing), still in creation order, and see the changes that earlier hooks of the same walk
// make to later components.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

std::vector<std::string>* journal = nullptr;

struct Ticker : Component {
  std::string name;
  std::function<void()> onUpdate;
  void OnUpdate() override {
    journal->push_back(name);
    if (onUpdate) onUpdate();
  }
};

// Hooks declared protected or private in a class between the component and Component.
class HiddenUpdate : public Component {
 private:
  void OnUpdate() override { journal->push_back("hidden:update"); }
};
class HiddenLate : public Component {
 protected:
  void OnLateUpdate() override { journal->push_back("hidden:late"); }
};
struct BelowHiddenUpdate : HiddenUpdate {};
struct BelowHiddenLate : HiddenLate {};
struct NoFrameHooks : Component {};

class LiveListTest : public testsupport::EngineTest {
 protected:
  LiveListTest() { journal = &lines; }
  ~LiveListTest() override {
    World().DestroyEverything();
    journal = nullptr;
  }
  Ticker& Add(const std::string& name) {
    Ticker& t = World().CreateObject(name).AddComponent<Ticker>();
    t.name = name;
    return t;
  }
  std::vector<std::string> Frame() {
    lines.clear();
    Step();
    return lines;
  }
  std::vector<std::string> lines;
  using V = std::vector<std::string>;
};

TEST_F(LiveListTest, HooksSkipWhatIsNotLiveAndKeepCreationOrder) {
  // Live ones among runs of pooled (inactive) and disabled ones, across many words of bits.
  std::vector<std::string> expected;
  std::vector<Ticker*> made;
  for (int i = 0; i < 300; ++i) {
    Ticker& t = Add("t" + std::to_string(i));
    made.push_back(&t);
    if (i % 7 == 3) {
      expected.push_back(t.name);
    } else if (i % 2 == 0) {
      t.Object().SetActive(false);
    } else {
      t.SetEnabled(false);
    }
  }
  EXPECT_EQ(Frame(), expected);

  // Destroying early objects moves the others down the lists; the bits move with them.
  for (int i = 0; i < 100; ++i) World().Destroy(made[i]->Object());
  std::erase_if(expected, [](const std::string& name) { return std::stoi(name.substr(1)) < 100; });
  EXPECT_EQ(Frame(), expected);
  made[299]->SetEnabled(true);
  made[298]->Object().SetActive(true);
  expected.push_back("t298");
  expected.push_back("t299");
  EXPECT_EQ(Frame(), expected);
}

TEST_F(LiveListTest, AWalkSeesWhatEarlierHooksChangedFurtherOn) {
  Ticker& early = Add("early");
  Ticker& first = Add("first");
  Ticker& enabled = Add("enabled");
  Ticker& disabled = Add("disabled");
  Ticker& reactivated = Add("reactivated");
  Frame();  // all have started
  enabled.SetEnabled(false);
  reactivated.Object().SetActive(false);
  early.SetEnabled(false);
  first.onUpdate = [&] {
    enabled.SetEnabled(true);              // later and started: updates in this walk
    disabled.SetEnabled(false);            // later: not reached any more
    reactivated.Object().SetActive(true);  // later and started: updates in this walk
    early.SetEnabled(true);                // passed already: next frame
    Add("made");                           // not started yet: next frame
  };
  EXPECT_EQ(Frame(), (V{"first", "enabled", "reactivated"}));
  first.onUpdate = nullptr;
  EXPECT_EQ(Frame(), (V{"early", "first", "enabled", "reactivated", "made"}));
}

TEST_F(LiveListTest, HooksDeclaredOutOfSightStillRun) {
  World().CreateObject("a").AddComponent<BelowHiddenUpdate>();
  World().CreateObject("b").AddComponent<NoFrameHooks>();
  World().CreateObject("c").AddComponent<BelowHiddenLate>();
  World().CreateObject("d").AddComponent<HiddenUpdate>();
  EXPECT_EQ(Frame(), (V{"hidden:update", "hidden:update", "hidden:late"}));
}

}  // namespace
