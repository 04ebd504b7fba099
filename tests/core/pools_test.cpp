// Object pools: the generic pick/release rules, scene object pools and their registry, the
// release timer and the particle spawner.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/ObjectPooler.h"
#include "core/ParticlesPool.h"
#include "core/ReleaseObjectTimer.h"
#include "platform/content/ObjectTemplate.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

using platform::ObjectHandle;
using platform::SceneObject;

// ---------------------------------------------------------------------------------------------
// The generic pool over plain values: item N is the N-th object the pool made.

class NumberPool : public ObjectPool<std::shared_ptr<int>> {
 public:
  using ObjectPool::ObjectPool;
  // Numbering starts at 1 because createNewItem increments first, which leaves 0 free to mean "no
  // item" in Id. The tests also read it as the count of items made so far, so an unchanged value
  // proves that the pool reused something.
  int made = 0;

 protected:
  std::shared_ptr<int> createNewItem() override { return std::make_shared<int>(++made); }
};

// The number of a picked item, 0 for none.
int Id(const std::shared_ptr<int>& item) { return item ? *item : 0; }

// A pick that found nothing stays in the list as 0, so a test can check both which items came out
// and where the pool ran dry.
std::vector<int> Ids(const std::vector<std::shared_ptr<int>>& items) {
  std::vector<int> ids;
  for (const auto& item : items) ids.push_back(Id(item));
  return ids;
}

// FillPool(2) leaves 1 and 2 idle, and both are picked. The third pick finds nothing idle, so
// auto-increase makes 3, which enters Pool and ActiveQueue alike. Releasing firstTwo[0], object 2,
// makes it the only idle one, so the next pick returns 2 and `made` stays at 3.
TEST(ObjectPoolTest, HandsOutFilledObjectsThenGrowsThenReusesReleased) {
  NumberPool pool(/*autoIncrease=*/true, /*useActive=*/false);
  pool.FillPool(2);
  ASSERT_EQ(pool.made, 2);

  // Filled objects come out last-made first.
  const auto firstTwo = pool.PickCount(2);
  EXPECT_EQ(Ids(firstTwo), (std::vector<int>{2, 1}));

  const auto third = pool.Pick();
  EXPECT_EQ(Id(third), 3);
  EXPECT_EQ(pool.Pool.size(), 3u);
  EXPECT_EQ(pool.ActiveQueue.size(), 3u);

  pool.Release(firstTwo[0]);
  EXPECT_EQ(Id(pool.Pick()), 2);
  EXPECT_EQ(pool.made, 3) << "a released object must be reused before a new one is made";
}

struct ExhaustedCase {
  const char* name;
  // Serves both as the number of objects made and as the number picked first, so the pick under
  // test always meets an empty idle list.
  int fill;
  bool useActive;
  int expected;  // what the pick after taking every idle object hands out (0: none)
};

// With useActive a pool that may not grow takes back an object in use, but only while at least two
// are in use. With a single one it hands out nothing, which is why the one-object case expects 0
// although useActive is on.
class ObjectPoolExhausted : public ::testing::TestWithParam<ExhaustedCase> {};

TEST_P(ObjectPoolExhausted, PickWithoutIdleObjects) {
  const auto& c = GetParam();
  NumberPool pool(/*autoIncrease=*/false, c.useActive);
  pool.FillPool(c.fill);
  // The result is dropped on purpose. An object counts as in use until Release is called, not
  // until its picker lets go of the pointer.
  pool.PickCount(c.fill);
  EXPECT_EQ(Id(pool.Pick()), c.expected);
  EXPECT_EQ(pool.made, c.fill) << "nothing may be made without auto-increase";
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectPoolExhausted,
                         ::testing::Values(
                             // Object 2 was picked first, so it has been in use longest.
                             ExhaustedCase{"UseActiveTwoInUse", 2, true, 2},
                             ExhaustedCase{"UseActiveOneInUse", 1, true, 0},
                             ExhaustedCase{"NoUseActive", 2, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the first three picks ActiveQueue reads 1, 2, 3 from front to back. Each further pick
// takes the back entry and moves it to the front: 3 gives 3, 1, 2, then 2 gives 2, 3, 1, then 1
// gives 1, 2, 3, and 3 is due again. The entry is moved, not added, so the size stays 3.
TEST(ObjectPoolTest, UseActiveTakesBackTheLongestInUseEachTime) {
  NumberPool pool(/*autoIncrease=*/false, /*useActive=*/true);
  pool.FillPool(3);
  EXPECT_EQ(Ids(pool.PickCount(3)), (std::vector<int>{3, 2, 1}));
  // Each object taken back counts as freshly in use, so they come round in turn.
  EXPECT_EQ(Ids(pool.PickCount(4)), (std::vector<int>{3, 2, 1, 3}));
  EXPECT_EQ(pool.ActiveQueue.size(), 3u);
}

// Releases enter the idle list at its front and picks leave from its back. After releasing 1, 3
// and 2 the list reads 2, 3, 1, so 1 comes out first. The fourth pick finds nothing and yields 0,
// as the pool may neither grow nor take anything back.
TEST(ObjectPoolTest, ReleasedObjectsComeBackLongestReleasedFirst) {
  NumberPool pool(/*autoIncrease=*/false, /*useActive=*/false);
  pool.FillPool(3);
  const auto items = pool.PickCount(3);  // 3, 2, 1
  pool.Release(items[2]);                // 1
  pool.Release(items[0]);                // 3
  pool.Release(items[1]);                // 2
  EXPECT_TRUE(pool.ActiveQueue.empty());
  EXPECT_EQ(Ids(pool.PickCount(4)), (std::vector<int>{1, 3, 2, 0}));
}

// items[0] is object 2. Were the second release to queue it again, the last PickCount would return
// 2, 2 and two users would share one object. Object 1 is still in use, so the correct answer is 2
// and then none.
TEST(ObjectPoolTest, ReleasingTwiceDoesNotHandTheObjectOutTwice) {
  platform::log::LogCapture log;
  NumberPool pool(/*autoIncrease=*/false, /*useActive=*/false);
  pool.FillPool(2);
  const auto items = pool.PickCount(2);
  pool.Release(items[0]);
  pool.Release(items[0]);
  EXPECT_EQ(pool.PoolQueue.size(), 1u);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "given back to its pool twice"));
  EXPECT_EQ(Ids(pool.PickCount(2)), (std::vector<int>{2, 0}));
}

// ---------------------------------------------------------------------------------------------
// Scene object pools and the registry.

class PoolerTest : public testsupport::EngineTest {
 protected:
  // Throws rather than returning null, so a wrong root name ends the test with that name in the
  // message instead of a null dereference.
  SceneObject& PoolRoot(const char* name) {
    SceneObject* root = World().Find(name);
    if (!root) throw std::runtime_error(std::string("no object ") + name);
    return *root;
  }

  // A plain tile-like object with a child.
  platform::ObjectTemplate tile{"Tile", [](SceneObject& root, const nlohmann::json&) {
                                  // The child lets a test see that a pooled copy carries the whole
                                  // tree, not just its root object.
                                  root.Graph().CreateObject("Face", &root);
                                }};
  // An effect that gives itself back after one second.
  platform::ObjectTemplate spark{"Spark", [](SceneObject& root, const nlohmann::json&) {
                                   // A scale other than 1 shows whether spawning under a scaled
                                   // parent keeps the effect's own local scale.
                                   root.SetLocalScale(glm::vec3(2.0f));
                                   root.AddComponent<ReleaseObjectTimer>().ReleaseTime = 1.0f;
                                 }};
  // Frames of a length that adds up exactly to the release time.
  static constexpr double kQuarter = 0.25;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Pools are looked up by the template's address, so a pool for `tile` says nothing about `spark`.
// The copies come out still inactive and still under the pool root; placing and activating them is
// left to whoever asked.
TEST_F(PoolerTest, CreatePoolMakesInactiveCopiesUnderItsRoot) {
  EXPECT_FALSE(ObjectPooler::Of(World()).HasObjectPool(&tile));
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&tile, 3, /*autoIncrease=*/false, /*useActive=*/false);
  EXPECT_TRUE(ObjectPooler::Of(World()).HasObjectPool(&tile));
  EXPECT_FALSE(ObjectPooler::Of(World()).HasObjectPool(&spark));

  SceneObject& root = PoolRoot("PoolRoot (Tile)");
  ASSERT_EQ(root.ChildCount(), 3u);
  for (SceneObject* copy : root.Children()) {
    EXPECT_EQ(copy->Name(), "Tile");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_NE(copy->FindChild("Face"), nullptr);
  }

  std::vector<SceneObject*> handedOut;
  for (int i = 0; i < 3; ++i) {
    ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&tile);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->ActiveSelf()) << "the caller activates the object";
    EXPECT_EQ(object->Parent(), &root);
    handedOut.push_back(object.Get());
  }
  // The same object handed out twice would pass the checks in the loop, so the three are compared
  // with each other here.
  EXPECT_NE(handedOut[0], handedOut[1]);
  EXPECT_NE(handedOut[1], handedOut[2]);
  EXPECT_NE(handedOut[0], handedOut[2]);
  EXPECT_FALSE(ObjectPooler::Of(World()).GetObjectFromPool(&tile)) << "no auto-increase";
  EXPECT_FALSE(ObjectPooler::Of(World()).GetObjectFromPool(&spark)) << "no pool for this template";
}

// The object changes parents twice, and the release must keep where it stands in the scene, not
// its local position. Under the board it is at 10 + 2 * 1 = 12 across and 0 + 2 * 1 = 2 up. The
// pool root is moved to height 5 so that the two differ: keeping the local (1, 1, 0) would put the
// object at (1, 6, 0) instead of (12, 2, 0).
TEST_F(PoolerTest, ReleaseDeactivatesAndStoresTheObjectKeepingItsScenePosition) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&tile, 1, /*autoIncrease=*/false, /*useActive=*/false);
  SceneObject& root = PoolRoot("PoolRoot (Tile)");
  root.SetPosition({0.0f, 5.0f, 0.0f});

  SceneObject& board = World().CreateObject("Board");
  board.SetPosition({10.0f, 0.0f, 0.0f});
  board.SetLocalScale(glm::vec3(2.0f));
  ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&tile);
  ASSERT_TRUE(object);
  object->SetParent(&board, false);
  object->SetLocalPosition({1.0f, 1.0f, 0.0f});
  object->SetActive(true);
  const glm::vec3 scenePosition = object->Position();
  ExpectNear(scenePosition, {12.0f, 2.0f, 0.0f});

  ObjectPooler::Of(World()).ReleaseObject(&tile, *object);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(object->Parent(), &root);
  ExpectNear(object->Position(), scenePosition);
  EXPECT_EQ(ObjectPooler::Of(World()).GetObjectFromPool(&tile), object) << "the released object is idle again";
}

// With no pool to take it back the object would be left over in the scene, so it is destroyed. The
// handle notices this and turns false.
TEST_F(PoolerTest, ReleaseWithoutAPoolDestroysTheObject) {
  ObjectHandle stray = tile.Instantiate();
  ObjectPooler::Of(World()).ReleaseObject(&tile, *stray);
  EXPECT_FALSE(stray);
}

TEST_F(PoolerTest, FirstPoolOfATemplateServesAndDestroyPoolDropsThemAll) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&tile, 1, /*autoIncrease=*/false, /*useActive=*/false);
  // Fetched before the second pool exists, so the name can only match the first pool's root.
  SceneObject& firstRoot = PoolRoot("PoolRoot (Tile)");
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&tile, 1, /*autoIncrease=*/false, /*useActive=*/false);
  ASSERT_EQ(ObjectPooler::Of(World()).objectPools().size(), 2u);

  ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&tile);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Parent(), &firstRoot);
  ObjectPooler::Of(World()).ReleaseObject(&tile, *object);
  EXPECT_EQ(object->Parent(), &firstRoot);

  // Dropping the pools forgets their lists but destroys no objects. The handle therefore stays
  // valid, and the first root still holds its one copy, while the second pool's copy was never
  // under it.
  ObjectPooler::Of(World()).DestroyPool(&tile);
  EXPECT_FALSE(ObjectPooler::Of(World()).HasObjectPool(&tile)) << "every pool of the template goes";
  EXPECT_TRUE(ObjectPooler::Of(World()).objectPools().empty());
  EXPECT_FALSE(ObjectPooler::Of(World()).GetObjectFromPool(&tile));
  // The objects stay in the scene.
  EXPECT_TRUE(object);
  EXPECT_EQ(firstRoot.ChildCount(), 1u);
}

TEST_F(PoolerTest, ReleaseTimerGivesTheObjectBackAfterItsTime) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&spark, 2, /*autoIncrease=*/false, /*useActive=*/false);
  SceneObject& root = PoolRoot("PoolRoot (Spark)");
  // The template's build function sets only ReleaseTime. Making the pool fills in Template on each
  // copy's timer, which the timer needs to find the pool to go back to.
  for (SceneObject* copy : root.Children()) {
    auto* timer = copy->GetComponent<ReleaseObjectTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Template, &spark);
  }
  // Idle copies wait without a running timer.
  Step(8, kQuarter);
  EXPECT_FALSE(log.Contains("twice")) << "an idle copy's timer ran";

  SceneObject& board = World().CreateObject("Board");
  ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&spark);
  ASSERT_TRUE(object);
  object->SetParent(&board);
  object->SetActive(true);

  // Three frames make 0.75 seconds, short of the one second set; the fourth reaches 1.0 exactly,
  // since quarters add up without rounding.
  Step(3, kQuarter);
  EXPECT_TRUE(object->ActiveSelf()) << "released before its time";
  EXPECT_EQ(object->Parent(), &board);
  Step(1, kQuarter);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(object->Parent(), &root);
  EXPECT_EQ(ObjectPooler::Of(World()).objectPools().front()->PoolQueue.size(), 2u);
}

// The first use runs for 0.5 seconds before the early release. If that time were carried over, the
// object would vanish two frames into its second use. The timer has to start afresh on activation,
// so the second use lasts its full four frames: 2 + 1 + 1.
TEST_F(PoolerTest, ReusedObjectIsNotReleasedByItsEarlierTimer) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&spark, 1, /*autoIncrease=*/false, /*useActive=*/false);
  ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&spark);
  ASSERT_TRUE(object);
  object->SetActive(true);
  Step(2, kQuarter);

  // Its user gives it back early; the next user takes it at once.
  ObjectPooler::Of(World()).ReleaseObject(&spark, *object);
  ASSERT_EQ(ObjectPooler::Of(World()).GetObjectFromPool(&spark), object);
  object->SetActive(true);

  Step(2, kQuarter);  // the first timer would have run out here
  EXPECT_TRUE(object->ActiveSelf());
  Step(1, kQuarter);
  EXPECT_TRUE(object->ActiveSelf());
  Step(1, kQuarter);
  EXPECT_FALSE(object->ActiveSelf());
}

// The object outlives its pool and its timer keeps running. When the time is up the release finds
// no pool for the template, so the object is destroyed, as with any release without a pool.
TEST_F(PoolerTest, ReleaseTimerDestroysAnObjectWhosePoolIsGone) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&spark, 1, /*autoIncrease=*/false, /*useActive=*/false);
  ObjectHandle object = ObjectPooler::Of(World()).GetObjectFromPool(&spark);
  ASSERT_TRUE(object);
  object->SetActive(true);
  ObjectPooler::Of(World()).DestroyPool(&spark);
  Step(4, kQuarter);
  EXPECT_FALSE(object);
}

// ---------------------------------------------------------------------------------------------
// The pool's lists against a plain model of them, over many random picks, releases and losses.

// Lists of item numbers: every item made, idle items (front first), items in use (front first).
struct PoolModel {
  PoolModel(bool autoIncrease, bool useActive) : autoIncrease(autoIncrease), useActive(useActive) {}
  bool autoIncrease;
  bool useActive;
  // Picks take from the back of `idle` and releases enter at its front. `active` has the latest
  // pick at the front and the longest in use at the back. `made` keeps the order of creation.
  std::vector<int> made, idle, active;
  // Items destroyed from outside. They stay in the lists until a pick comes across them, because
  // nothing tells the pool of the loss.
  std::set<int> dead;
  int next = 0;  // the number of the last item made

  bool Usable(int id) const { return id != 0 && !dead.count(id); }
  static void Drop(std::vector<int>& list, int id) { std::erase(list, id); }
  // Tries three sources in a fixed order: an idle item, a new one, then one taken back from use.
  // As growing comes first, a pool with both options on never takes an item back.
  int Pick() {
    // Only lost items at the back are cleared, up to the first usable one; those further forward
    // stay listed. They leave `made` as well, so the pool forgets them entirely.
    while (!idle.empty() && !Usable(idle.back())) {
      Drop(made, idle.back());
      idle.pop_back();
    }
    if (!idle.empty()) {
      const int id = idle.back();
      idle.pop_back();
      active.insert(active.begin(), id);
      return id;
    }
    if (autoIncrease) {
      made.push_back(++next);
      active.insert(active.begin(), next);
      return next;
    }
    // Lost items in use are cleared only here, once there is nothing idle and no growth, and they
    // remain in `made`. Clearing must come before the size check: with 4 and a destroyed 2 in use,
    // one item is left, so the pick returns 0.
    std::erase_if(active, [&](int id) { return !Usable(id); });
    if (useActive && active.size() >= 2) {
      const int id = active.back();
      active.pop_back();
      active.insert(active.begin(), id);
      return id;
    }
    return 0;
  }
  // None and destroyed items are ignored. An item in use becomes idle, and one already idle is
  // left where it is. Anything else is a stray the pool never made: it joins the idle list and can
  // be picked later, but is not entered in `made`.
  void Release(int id) {
    if (!Usable(id)) return;
    const auto inUse = std::find(active.begin(), active.end(), id);
    if (inUse != active.end()) {
      active.erase(inUse);
    } else if (std::find(idle.begin(), idle.end(), id) != idle.end()) {
      return;  // given back twice
    }
    idle.insert(idle.begin(), id);
  }
};

// Works on any of the pool's lists, with `idOf` supplying the number, so plain values and scene
// objects can both be compared with the model's lists.
template <typename List, typename IdOf>
std::vector<int> ListIds(const List& list, IdOf idOf) {
  std::vector<int> ids;
  for (const auto& item : list) ids.push_back(idOf(item));
  return ids;
}

TEST(ObjectPoolTest, ListsFollowAPlainModelThroughRandomPicksAndReleases) {
  for (const bool autoIncrease : {false, true}) {
    for (const bool useActive : {false, true}) {
      SCOPED_TRACE(std::string("autoIncrease ") + (autoIncrease ? "on" : "off") + ", useActive " + (useActive ? "on" : "off"));
      platform::log::LogCapture log;
      NumberPool pool(autoIncrease, useActive);
      PoolModel model(autoIncrease, useActive);
      pool.FillPool(5);
      // Mirrors FillPool: made and idle both read 1 to 5, with 5 at the back and so picked first.
      for (int i = 0; i < 5; ++i) model.made.push_back(++model.next), model.idle.push_back(model.next);
      std::vector<std::shared_ptr<int>> items;  // every item seen
      // The fixed seed repeats the same draws from run to run, so a failing step number can be
      // reproduced.
      std::mt19937 rng(7);
      for (int step = 0; step < 400; ++step) {
        // About one step in three picks and the rest release, often an item that is already idle,
        // which exercises the double release. The first step has to pick, as there is nothing to
        // release yet.
        if (items.empty() || std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
          const auto picked = pool.Pick();
          ASSERT_EQ(Id(picked), model.Pick()) << "step " << step;
          if (picked && std::find(items.begin(), items.end(), picked) == items.end()) items.push_back(picked);
        } else {
          const auto& item = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng)];
          pool.Release(item);
          model.Release(Id(item));
        }
        // Comparing the full lists after every step shows a wrong order at the step that caused
        // it, not when a later pick happens to reveal it.
        ASSERT_EQ(ListIds(pool.Pool, Id), model.made) << "step " << step;
        ASSERT_EQ(ListIds(pool.PoolQueue, Id), model.idle) << "step " << step;
        ASSERT_EQ(ListIds(pool.ActiveQueue, Id), model.active) << "step " << step;
      }
    }
  }
}

// The same with scene objects, some destroyed behind the pool's back, and strays given to it.
TEST_F(PoolerTest, SceneObjectPoolListsFollowThePlainModelWhenObjectsAreLost) {
  platform::ObjectTemplate shape{"Shape", [](SceneObject&, const nlohmann::json&) {}};
  for (const bool autoIncrease : {false, true}) {
    SCOPED_TRACE(autoIncrease ? "autoIncrease on" : "autoIncrease off");
    ObjectPooler::Of(World()).CreatePoolFromTemplate(&shape, 4, autoIncrease, /*useActive=*/true);
    // The pool just created is the last in the registry.
    SceneObjectPool& pool = *ObjectPooler::Of(World()).objectPools().back();
    PoolModel model(autoIncrease, true);
    std::map<const void*, int> numbers;  // by the object's identity, alive or not
    std::vector<ObjectHandle> known;
    for (const ObjectHandle& object : pool.Pool) {
      numbers[object.Token().get()] = ++model.next;
      model.made.push_back(model.next);
      model.idle.push_back(model.next);
      known.push_back(object);
    }
    // A handle keeps its token after its object is destroyed, so lost objects can still be
    // numbered; an empty handle gives 0. An object that was never recorded makes at() throw
    // instead of passing as some number.
    const auto id = [&](const ObjectHandle& object) { return object.Token() ? numbers.at(object.Token().get()) : 0; };
    // Strays count from 1001, clear of the pool's own numbers, which reach at most 4 + 300 = 304.
    int strays = 1000;
    std::mt19937 rng(11);
    for (int step = 0; step < 300; ++step) {
      const int what = std::uniform_int_distribution<int>(0, 9)(rng);
      // A reference into `known`, which a push_back may move elsewhere. The branches that add to
      // `known` must not use it afterwards.
      const ObjectHandle& some = known[std::uniform_int_distribution<size_t>(0, known.size() - 1)(rng)];
      // Of ten equally likely draws, four pick, four release, one destroys an object and one hands
      // over a stray.
      if (what < 4) {
        // The model picks first. If its counter has moved on, the pool must have made an object
        // too, and that object gets its number before id() looks it up.
        const int made = model.next;
        const int expected = model.Pick();
        const ObjectHandle picked = pool.Pick();
        if (model.next != made) {
          numbers[picked.Token().get()] = model.next;
          known.push_back(picked);
        }
        ASSERT_EQ(id(picked), expected) << "step " << step;
      } else if (what < 8) {
        pool.Release(some);
        model.Release(id(some));
      } else if (what == 8) {
        // The drawn object may have been destroyed in an earlier step; marking it dead again
        // changes nothing.
        if (some) World().Destroy(*some);
        model.dead.insert(id(some));
      } else {
        ObjectHandle stray = shape.Instantiate();
        numbers[stray.Token().get()] = ++strays;
        known.push_back(stray);
        pool.Release(stray);
        model.Release(strays);
      }
      ASSERT_EQ(ListIds(pool.Pool, id), model.made) << "step " << step;
      ASSERT_EQ(ListIds(pool.PoolQueue, id), model.idle) << "step " << step;
      ASSERT_EQ(ListIds(pool.ActiveQueue, id), model.active) << "step " << step;
    }
    ObjectPooler::Of(World()).DestroyPool(&shape);
  }
}

// ---------------------------------------------------------------------------------------------
// The particle spawner.

using ParticlesPoolTest = PoolerTest;

TEST_F(ParticlesPoolTest, InstanceIsTheFirstCreatedOrANewObject) {
  ParticlesPool& made = ParticlesPool::Instance(World());
  EXPECT_EQ(made.Object().Name(), "ParticlesPool");
  EXPECT_EQ(made.Object().Parent(), nullptr);
  EXPECT_EQ(&ParticlesPool::Instance(World()), &made);
  World().CreateObject("Effects").AddComponent<ParticlesPool>();
  EXPECT_EQ(&ParticlesPool::Instance(World()), &made) << "a later one does not take over";
}

TEST_F(ParticlesPoolTest, InstanceIsTheOneAlreadyInTheScene) {
  ParticlesPool& placed = World().CreateObject("Effects").AddComponent<ParticlesPool>();
  EXPECT_EQ(&ParticlesPool::Instance(World()), &placed);
  EXPECT_EQ(World().Find("ParticlesPool"), nullptr);
}

// The position asked for is in the scene, not relative to the host. The host is moved and scaled
// to tell the two apart: to stand at (4, 1, 2) under it, the effect needs the local position (8,
// 2, 10).
TEST_F(ParticlesPoolTest, SpawnPlacesAPooledEffectOneFrameLater) {
  ParticlesPool& particles = ParticlesPool::Instance(World());
  SceneObject& host = particles.Object();
  host.SetPosition({0.0f, 0.0f, -3.0f});
  host.SetLocalScale(glm::vec3(0.5f));

  const glm::vec3 where{4.0f, 1.0f, 2.0f};
  // The call only notes the request. Neither the pool nor the effect exists until the next frame
  // runs.
  particles.SpawnParticlesObject(&spark, where, true);
  EXPECT_FALSE(ObjectPooler::Of(World()).HasObjectPool(&spark));
  EXPECT_EQ(host.ChildCount(), 0u);

  Step(1, kQuarter);
  ASSERT_TRUE(ObjectPooler::Of(World()).HasObjectPool(&spark));
  ASSERT_EQ(host.ChildCount(), 1u);
  SceneObject& effect = host.Child(0);
  EXPECT_EQ(effect.Name(), "Spark");
  EXPECT_TRUE(effect.ActiveInHierarchy());
  ExpectNear(effect.Position(), where);
  ExpectNear(effect.LocalScale(), glm::vec3(2.0f));  // its own local values are kept

  // A second spawn grows the pool (it starts with one object) and reuses the same pool.
  particles.SpawnParticlesObject(&spark, -where, false);
  Step(1, kQuarter);
  ASSERT_EQ(host.ChildCount(), 2u);
  EXPECT_NE(&host.Child(1), &effect);
  ExpectNear(host.Child(1).Position(), -where);
  EXPECT_EQ(ObjectPooler::Of(World()).objectPools().size(), 1u);

  // Their own timers give them back.
  Step(4, kQuarter);
  EXPECT_EQ(host.ChildCount(), 0u);
  EXPECT_EQ(PoolRoot("PoolRoot (Spark)").ChildCount(), 2u);
}

// Asks for one effect from inside a frame, as the board does when a pair is matched.
struct MatchEffect : platform::Component {
  const platform::ObjectTemplate* effect = nullptr;
  // OnUpdate runs every frame; without this flag each frame would ask for another effect.
  bool asked = false;
  void OnUpdate() override {
    if (asked) return;
    asked = true;
    ParticlesPool::Instance(Object().Graph()).SpawnParticlesObject(effect, {0.0f, 1.0f, 0.0f}, true);
  }
};

// The request is made while the first frame is running and must not be served within it, so the
// host is still empty after that frame and has its effect after the second.
TEST_F(ParticlesPoolTest, SpawnAskedDuringAFrameHappensInTheNextOne) {
  SceneObject& host = ParticlesPool::Instance(World()).Object();
  World().CreateObject("Board").AddComponent<MatchEffect>().effect = &spark;
  Step(1, kQuarter);
  EXPECT_EQ(host.ChildCount(), 0u);
  Step(1, kQuarter);
  ASSERT_EQ(host.ChildCount(), 1u);
  EXPECT_TRUE(host.Child(0).ActiveSelf());
}

// One of the three copies moves to the host and two remain under the root. A pool count of 1 shows
// that the spawner made none of its own.
TEST_F(ParticlesPoolTest, SpawnUsesAnExistingPool) {
  ObjectPooler::Of(World()).CreatePoolFromTemplate(&spark, 3, /*autoIncrease=*/false, /*useActive=*/false);
  ParticlesPool::Instance(World()).SpawnParticlesObject(&spark, {1.0f, 2.0f, 3.0f}, true);
  Step(1, kQuarter);
  EXPECT_EQ(ObjectPooler::Of(World()).objectPools().size(), 1u);
  EXPECT_EQ(PoolRoot("PoolRoot (Spark)").ChildCount(), 2u);
  EXPECT_EQ(ParticlesPool::Instance(World()).Object().ChildCount(), 1u);
}

}  // namespace
}  // namespace Velonti::Mosaro
