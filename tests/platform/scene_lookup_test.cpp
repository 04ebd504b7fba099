// The scene's lookups that keep lists instead of walking the scene: components by class, world
// matrices kept until a transform above changes, children taken away in any order, and the
// records that a long run keeps bounded.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/base/BoundedRecord.h"
#include "platform/base/LogCapture.h"
#include "support/EngineFixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

// Derived exists to show that asking for Base also finds its subclasses, and the label tells the
// found ones apart.
struct Base : Component {
  std::string label;
};
struct Derived : Base {};
struct Other : Component {};
// Deliberately unrelated to Component, so that a lookup by this type can succeed only through the
// actual class of the component that implements it.
struct Listener {
  virtual ~Listener() = default;
};
struct Listening : Component, Listener {};

class SceneLookupTest : public testsupport::EngineTest {
 protected:
  // Works for any type with a label. The names keep the order of the lookup, so comparing the
  // result checks the order as well as the contents.
  template <typename T>
  std::vector<std::string> Labels(bool includeInactive = false) {
    std::vector<std::string> labels;
    for (T* found : World().template FindObjectsOfType<T>(includeInactive)) labels.push_back(found->label);
    return labels;
  }
  Base& Add(SceneObject& object, const std::string& label, bool derived = false) {
    // Both branches yield a Base&, so the caller sees the same type while the object really made
    // differs.
    Base& made = derived ? object.AddComponent<Derived>() : object.AddComponent<Base>();
    made.label = label;
    return made;
  }
};

TEST_F(SceneLookupTest, FindsByClassInObjectOrderThroughEveryChange) {
  SceneObject& first = World().CreateObject("first");
  SceneObject& second = World().CreateObject("second");
  Add(second, "second/base");
  // Asked once: from now on the list is kept as things change.
  EXPECT_EQ(Labels<Base>(), (std::vector<std::string>{"second/base"}));

  // A component added later to an older object still comes in its object's place.
  Add(first, "first/derived", true);
  Add(second, "second/derived", true);
  first.AddComponent<Other>();
  // Ordered by the age of the object first, then by the order of adding within it: "first/derived"
  // leads although "second/base" was added before it. Other is in neither list.
  EXPECT_EQ(Labels<Base>(), (std::vector<std::string>{"first/derived", "second/base", "second/derived"}));
  EXPECT_EQ(Labels<Derived>(), (std::vector<std::string>{"first/derived", "second/derived"}));
  // The single lookup must agree with the head of the list, not return whichever component was
  // added first.
  EXPECT_EQ(World().FindObjectOfType<Base>()->label, "first/derived");

  // Inactive objects only when asked for; destroyed components and objects never.
  first.SetActive(false);
  EXPECT_EQ(Labels<Base>(), (std::vector<std::string>{"second/base", "second/derived"}));
  EXPECT_EQ(Labels<Base>(true), (std::vector<std::string>{"first/derived", "second/base", "second/derived"}));
  // One of the two matches on the second object goes by itself, and the one on the first object
  // goes along with its owner. Both ways have to take the entry out of the kept lists.
  World().Destroy(*second.GetComponent<Derived>());
  World().Destroy(first);
  Step();
  EXPECT_EQ(Labels<Base>(true), (std::vector<std::string>{"second/base"}));
  // Inactive ones are included here, so null means that no Derived is left at all rather than that
  // it is hidden.
  EXPECT_EQ(World().FindObjectOfType<Derived>(true), nullptr);

  // Classes asked for the first time after the scene was made, and interfaces beside Component.
  SceneObject& third = World().CreateObject("third");
  third.AddComponent<Listening>();
  // Other is looked up for the first time here, after its one instance went with the first object.
  // A list built late must not bring it back.
  EXPECT_EQ(World().FindObjectsOfType<Other>().size(), 0u);
  EXPECT_EQ(World().FindObjectsOfType<Listener>().size(), 1u);
  EXPECT_NE(third.GetComponent<Listener>(), nullptr);
  EXPECT_EQ(third.GetComponent<Base>(), nullptr);
  // The second object had two matches, and the destroyed Derived must be gone from its own
  // components as well as from the world's lists.
  EXPECT_EQ(second.GetComponents<Base>().size(), 1u);
}

TEST_F(SceneLookupTest, WorldMatricesFollowEveryChangeAboveThem) {
  SceneObject& root = World().CreateObject("root");
  SceneObject& middle = World().CreateObject("middle", &root);
  SceneObject& leaf = World().CreateObject("leaf", &middle);
  leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(leaf.Position(), glm::vec3(1.0f, 0.0f, 0.0f));  // read: now kept

  // Changes above the leaf, each after the leaf's matrix was read.
  root.SetLocalPosition({0.0f, 5.0f, 0.0f});
  // The root is two levels above the leaf, so the change has to reach past the middle to the
  // matrix kept for the leaf.
  EXPECT_EQ(leaf.TransformPoint(glm::vec3(0.0f)), glm::vec3(1.0f, 5.0f, 0.0f));
  middle.SetLocalScale(glm::vec3(2.0f));
  // The middle's scale doubles the leaf's local x of 1, and the root still adds its 5 in y.
  EXPECT_EQ(leaf.Position(), glm::vec3(2.0f, 5.0f, 0.0f));
  root.Rotate({0.0f, 1.0f, 0.0f}, 90.0f);
  const glm::vec3 turned = leaf.Position();
  // The turn takes (2, 0, 0) to (0, 0, -2). From here on x and z are compared with a tolerance,
  // since the sine and cosine of 90 degrees are not exact in floats.
  EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.z, -2.0f, 1e-5f);
  // A new parent, keeping the local values.
  SceneObject& other = World().CreateObject("other");
  other.SetLocalPosition({10.0f, 0.0f, 0.0f});
  leaf.SetParent(&other, false);
  // Just 10 + 1: the middle's scale and the root's turn no longer apply under the new parent.
  EXPECT_EQ(leaf.Position(), glm::vec3(11.0f, 0.0f, 0.0f));
  // Going backwards must use the new matrix too; an inverse kept from before the move would not
  // give zero.
  EXPECT_EQ(leaf.InverseTransformPoint({11.0f, 0.0f, 0.0f}), glm::vec3(0.0f));
  // The middle's matrix was kept before the leaf left; it still follows the root.
  root.SetLocalPosition(glm::vec3(0.0f));
  // If the leaf's leaving had upset how changes travel down to the middle, y would still read 5.
  EXPECT_NEAR(middle.Position().y, 0.0f, 1e-6f);
}

TEST_F(SceneLookupTest, ChildrenLeaveInAnyOrderAndTheRestKeepTheirs) {
  SceneObject& parent = World().CreateObject("parent");
  SceneObject& store = World().CreateObject("store");
  store.SetChildOrderKept(false);
  std::vector<SceneObject*> made;
  // One digit per name, so the joined names show at a glance who is left and in which order.
  for (int i = 0; i < 6; ++i) made.push_back(&World().CreateObject(std::to_string(i), &parent));
  auto names = [](const SceneObject& of) {
    std::string out;
    for (const SceneObject* child : of.Children()) out += child->Name();
    return out;
  };
  made[1]->SetParent(&store);
  made[4]->SetParent(&store);
  EXPECT_EQ(parent.ChildCount(), 4u);
  EXPECT_EQ(names(parent), "0235");
  EXPECT_EQ(parent.Child(2).Name(), "3");
  // The index counts the children still there: "5" was sixth at first and is fourth once "1" and
  // "4" have left.
  EXPECT_EQ(made[5]->SiblingIndex(), 3u);
  made[0]->SetParent(&store);
  made[5]->SetSiblingIndex(0);
  // Without "0" the order is 235; moving "5" to the front shifts the others back and keeps their
  // order among themselves.
  EXPECT_EQ(names(parent), "523");
  EXPECT_EQ(parent.FindChild("3"), made[3]);
  // The store keeps no order, but every child once.
  made[1]->SetParent(&parent);
  EXPECT_EQ(store.ChildCount(), 2u);
  std::string stored = names(store);
  // Sorted first, because the store promises no order and a fixed one must not be expected of it.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, "04");
  // Takes the four children it has by now, 5, 2, 3 and the returned 1, but none of those lent to
  // the store.
  World().Destroy(parent);
  EXPECT_EQ(World().ObjectCount(), 3u);  // the store and its two
}

TEST_F(SceneLookupTest, AParentWhoseChildrenAreNeverReadKeepsNoMoreSlotsThanTwiceItsChildren) {
  // Effects borrowed from a store and parented under a spawner, over and over: nothing ever
  // reads the spawner's children, so only the leaving itself can close the holes.
  SceneObject& spawner = World().CreateObject("spawner");
  SceneObject& store = World().CreateObject("store");
  std::vector<SceneObject*> effects;
  for (int i = 0; i < 8; ++i) effects.push_back(&World().CreateObject("e" + std::to_string(i), &store));
  for (int round = 0; round < 500; ++round) {
    // 5 and 8 share no factor, so the index runs through all eight effects before it repeats: 0,
    // 5, 2, 7, 4, 1, 6, 3.
    SceneObject& effect = *effects[static_cast<size_t>(round * 5) % effects.size()];
    effect.SetParent(&spawner);
    // Gives back the effect borrowed three rounds earlier, so from round 3 on each round ends with
    // three children. It is always the oldest that leaves, and holes gather at the front of the
    // slots.
    if (round >= 3) effects[static_cast<size_t>((round - 3) * 5) % effects.size()]->SetParent(&store);
    ASSERT_LE(spawner.ChildSlots(), 2 * spawner.ChildCount()) << "round " << round;
  }
  EXPECT_EQ(spawner.ChildCount(), 3u);
  std::string names;
  for (const SceneObject* child : spawner.Children()) names += child->Name() + " ";
  // The last rounds, 497 to 499, borrow 2485 % 8 = 5, 2490 % 8 = 2 and 2495 % 8 = 7.
  EXPECT_EQ(names, "e5 e2 e7 ") << "the children left keep their order";
  effects[2]->SetParent(&store);
  effects[7]->SetParent(&store);
  effects[5]->SetParent(&store);
  // An empty parent may keep no slots at all, as twice zero children is zero.
  EXPECT_EQ(spawner.ChildSlots(), 0u);
}

TEST_F(SceneLookupTest, LongRunsKeepTheirRecordsBounded) {
  std::vector<int> record;
  for (int i = 0; i < 1000; ++i) platform::AppendBounded(record, i, 100);
  // Has to stop the test on failure: with fewer than 100 entries the index computed below would
  // wrap around.
  ASSERT_GE(record.size(), 100u);
  EXPECT_LE(record.size(), 200u);
  EXPECT_EQ(record.back(), 999);
  // The last hundred are 900 to 999. The record may grow to twice the bound before it is trimmed,
  // hence the range of sizes instead of an exact one.
  EXPECT_EQ(record[record.size() - 100], 900) << "the newest entries stay, in order";

  auto& animator = World().CreateObject("animated").AddComponent<platform::AnimationController>();
  const size_t kept = platform::AnimationController::kTriggerHistoryKept;
  // Numbered names, so that the last entry proves it is the oldest triggers that were dropped.
  for (size_t i = 0; i < 10 * kept; ++i) animator.SetTrigger("t" + std::to_string(i));
  EXPECT_LE(animator.TriggerHistory().size(), 2 * kept);
  EXPECT_EQ(animator.TriggerHistory().back(), "t" + std::to_string(10 * kept - 1));
  animator.ClearTriggerHistory();
  EXPECT_TRUE(animator.TriggerHistory().empty());

  platform::log::LogCapture capture;
  for (size_t i = 0; i < 3 * platform::log::LogCapture::kKept; ++i) platform::log::Warning("line {}", i);
  platform::log::Error("the one error");
  EXPECT_LE(capture.Lines().size(), 2 * platform::log::LogCapture::kKept);
  EXPECT_EQ(capture.CountAtLeast(platform::log::Level::Error), 1u);
  // Counting goes on for lines no longer stored: three times kKept warnings and the one error,
  // though at most twice kKept lines remain.
  EXPECT_EQ(capture.CountAtLeast(platform::log::Level::Warning), 3 * platform::log::LogCapture::kKept + 1);
  EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "the one error"));
}

TEST_F(SceneLookupTest, ACaptureFromALevelKeepsThoseLinesAndCountsEveryLine) {
  using platform::log::Level;
  // All three listen at the same time, so each receives the same 103 lines and they differ in what
  // they store.
  platform::log::LogCapture errors(Level::Error);
  platform::log::LogCapture warnings(Level::Warning);
  platform::log::LogCapture all;
  for (int i = 0; i < 50; ++i) platform::log::Info("info {}", i);
  platform::log::Warning("a warning");
  platform::log::Error("first error");
  for (int i = 0; i < 50; ++i) platform::log::Info("more {}", i);
  platform::log::Error("second error");

  ASSERT_EQ(errors.Lines().size(), 2u);
  EXPECT_EQ(errors.Lines()[0].text, "first error");
  EXPECT_EQ(errors.Lines()[1].text, "second error");
  ASSERT_EQ(warnings.Lines().size(), 3u);
  EXPECT_EQ(warnings.Lines()[0].level, Level::Warning);
  EXPECT_EQ(all.Lines().size(), 103u);
  // Contains looks at the stored lines, so this capture does not know the text although it counted
  // the line.
  EXPECT_FALSE(errors.Contains("info 3"));
  EXPECT_TRUE(all.Contains("info 3"));
  for (const platform::log::LogCapture* capture : {&errors, &warnings, &all}) {
    // 50 + 50 info lines, one warning and two errors make 103. Each count includes the levels
    // above it, so from Warning up there are 1 + 2 = 3.
    EXPECT_EQ(capture->CountAtLeast(Level::Info), 103u);
    EXPECT_EQ(capture->CountAtLeast(Level::Warning), 3u);
    EXPECT_EQ(capture->CountAtLeast(Level::Error), 2u);
  }
  errors.Clear();
  platform::log::Info("after clearing");
  EXPECT_TRUE(errors.Lines().empty());
  // Clear resets the counts along with the lines; the single info line since then is counted but
  // not stored.
  EXPECT_EQ(errors.CountAtLeast(Level::Info), 1u);
}

}  // namespace
