/*
 * Drives a test engine frame by frame and checks which component hooks run, in which order, and
 * how objects, scenes and the clock change around them. Recorder components append each hook they
 * receive to one shared journal, and a test empties that journal after a step to compare it with
 * the exact sequence it expects. Changes made between frames take effect at once, whereas
 * destruction and scene loads asked for inside a frame wait for its end, so many tests turn on
 * whether a call is made before, inside or after Step. Component references, handles and the world
 * come from the engine that the fixture owns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Clock.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneGraph.h"
#include "support/EngineFixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

// Writes "<name>:<hook>" for each hook into a shared journal.
struct Recorder : Component {
  // Borrowed, not owned: whoever adds the recorder must keep the vector alive until the recorder's
  // last hook, which is OnDestroy.
  std::vector<std::string>* journal = nullptr;
  std::string name;
  Recorder(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
  void Note(const char* hook) { journal->push_back(name + ":" + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnFixedUpdate() override { Note("fixed"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// Members of this class die before its EngineTest base does. The destructor therefore has to empty
// the world itself: recorders still alive after that point would write their disable and destroy
// notes into a vector that is gone.
class LifecycleTest : public testsupport::EngineTest {
 protected:
  // The recorders write into the journal until the end: let them go while it still exists.
  ~LifecycleTest() override { World().DestroyEverything(); }
  std::vector<std::string> journal;
  // Moves the entries out and leaves the journal empty, so each comparison covers just the hooks
  // since the previous Take. A call whose result is dropped serves to discard set-up noise.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  using V = std::vector<std::string>;
};

TEST_F(LifecycleTest, HooksRunInOrderOverAComponentsLife) {
  SceneObject& obj = World().CreateObject("a");
  auto& rec = obj.AddComponent<Recorder>(&journal, "a");
  // On an active object, create and enable have already run by the time AddComponent returns.
  // Start is absent here because it waits for the first frame.
  EXPECT_EQ(Take(), (V{"a:create", "a:enable"}));

  // 1/60 s is less than a fixed step: no fixed hook in the first frame.
  Step();
  EXPECT_EQ(Take(), (V{"a:start", "a:update", "a:late"}));
  // The sum is 0.0167 + 0.05 = 0.0667 s, which holds three steps of 0.02 s and leaves about 0.0067
  // s for later. Fixed hooks come between update and late, and start is not repeated.
  Step(1, 0.05);  // 1/60 carried over + 0.05 s: three fixed steps of 0.02 s
  EXPECT_EQ(Take(), (V{"a:update", "a:fixed", "a:fixed", "a:fixed", "a:late"}));

  // The frame falls between the two switches, so a disabled component that still got its update
  // would show up between "a:disable" and "a:enable".
  rec.SetEnabled(false);
  Step();
  rec.SetEnabled(true);
  EXPECT_EQ(Take(), (V{"a:disable", "a:enable"}));

  // Switching the object gives the same pair of hooks as switching the component. Create does not
  // come again, as it belongs to the first activation alone.
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_EQ(Take(), (V{"a:disable", "a:enable"}));

  platform::Handle<Recorder> handle(rec);
  platform::ObjectHandle objHandle(obj);
  // Inside a frame, destruction waits for the end of it; a doomed object gets no more hooks
  // but its disable and destroy.
  struct Killer : Component {
    // A handle rather than a pointer, so that the test before each use can tell whether the object
    // still exists.
    platform::ObjectHandle target;
    void OnUpdate() override {
      if (target) Object().Graph().Destroy(*target);
    }
  };
  // The killer is created after "a", so "a" gets its update first and is doomed later in the same
  // walk. Its late hook is then missing from the journal, although the frame goes on to that
  // phase.
  World().CreateObject("killer").AddComponent<Killer>().target = objHandle;
  Step();
  EXPECT_EQ(Take(), (V{"a:update", "a:disable", "a:destroy"}));
  // Both handles turn empty without being told. Using an empty one throws instead of touching the
  // destroyed recorder; the cast to void below discards a value that is never reached.
  EXPECT_FALSE(handle);
  EXPECT_FALSE(objHandle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_THROW((void)handle->name, std::logic_error);
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedOnFirstActivationAndUpdatesFollowCreationOrder) {
  SceneObject& parent = World().CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = World().CreateObject("child", &parent);
  // The child's component is added before the parent's, the reverse of the order in which the
  // objects were made. This lets the expectations below tell component creation order from
  // hierarchy order.
  child.AddComponent<Recorder>(&journal, "child");
  parent.AddComponent<Recorder>(&journal, "parent");
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  Step();
  EXPECT_TRUE(Take().empty());

  parent.SetActive(true);
  // Activation goes down the tree: the parent's component is created and enabled before the
  // child's create runs, not all creates first and then all enables.
  EXPECT_EQ(Take(), (V{"parent:create", "parent:enable", "child:create", "child:enable"}));
  // The one fixed hook comes from time gathered over both frames: 1/60 + 1/60 = 0.033 s holds one
  // step of 0.02 s. The earlier frame counts although nothing was live in it.
  Step();
  // Starts in the order the components were enabled; per-frame hooks in creation order.
  EXPECT_EQ(Take(), (V{"parent:start", "child:start", "child:update", "parent:update", "child:fixed", "parent:fixed",
                       "child:late", "parent:late"}));
}

TEST_F(LifecycleTest, InstantiationRunsCreationHooksAfterTheBuilderSetFields) {
  struct Configured : Component {
    int value = 0;
    // Three outcomes can be told apart: -1 if OnCreate never ran, 0 if it ran before the builder
    // set the value, 7 if it ran afterwards.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
  };
  // The builder receives the JSON given as the last argument. Unlike AddComponent on a live
  // object, the call here must return before OnCreate runs, or the assignment that follows it
  // would come too late.
  platform::ObjectTemplate tmpl("Thing", [](SceneObject& root, const nlohmann::json& layout) {
    root.AddComponent<Configured>().value = layout.value("value", 0);
    root.SetTag("Thing");
  }, nlohmann::json{{"value", 7}});
  SceneObject& made = tmpl.Instantiate();
  EXPECT_EQ(made.Name(), "Thing");
  EXPECT_EQ(made.GetComponent<Configured>()->seenAtCreate, 7);
  EXPECT_EQ(World().FindWithTag("Thing"), &made);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsTreeAndHooksMayDestroyOthers) {
  SceneObject& root = World().CreateObject("root");
  SceneObject& child = World().CreateObject("child", &root);
  root.AddComponent<Recorder>(&journal, "root");
  child.AddComponent<Recorder>(&journal, "child");
  SceneObject& other = World().CreateObject("other");
  other.AddComponent<Recorder>(&journal, "other");
  struct DestroyOnDestroy : Component {
    platform::ObjectHandle victim;
    void OnDestroy() override {
      // Asks for another destruction while one is already being carried out, so the graph has to
      // cope with its work growing under it.
      if (victim) Object().Graph().Destroy(*victim);
    }
  };
  root.AddComponent<DestroyOnDestroy>().victim = other;
  // Drops the create and enable entries of the three recorders.
  Take();
  World().Destroy(root);
  // The whole tree is disabled from the top down before any of it is destroyed. The victim's turn
  // comes after the tree is finished, even though root's destroy hook asked for it before the
  // child's destroy ran.
  EXPECT_EQ(Take(), (V{"root:disable", "child:disable", "root:destroy", "child:destroy", "other:disable", "other:destroy"}));
  EXPECT_EQ(World().ObjectCount(), 0u);
  // One more frame over the emptied world, to show that no list still refers to what was
  // destroyed.
  Step();
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& obj = World().CreateObject("a");
  auto& rec = obj.AddComponent<Recorder>(&journal, "a");
  Take();
  // Takes the component, not its object: `rec` dangles after this line, while `obj` stays valid
  // and is used below.
  World().Destroy(rec);
  EXPECT_EQ(Take(), (V{"a:disable", "a:destroy"}));
  EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachLiveComponents) {
  struct Listener : Component {
    std::vector<std::string>* journal;
    explicit Listener(std::vector<std::string>* j) : journal(j) {}
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal->push_back("quit"); }
  };
  World().CreateObject("l").AddComponent<Listener>(&journal);
  // Both listeners write to the same journal, so a notice that reached the inactive one would
  // appear as a doubled entry. It is switched off before the first notice is sent.
  SceneObject& off = World().CreateObject("off");
  off.AddComponent<Listener>(&journal);
  off.SetActive(false);
  Engine().NotifyApplicationPause(true);
  Engine().NotifyApplicationPause(false);
  Engine().Shutdown();
  EXPECT_EQ(Take(), (V{"pause", "resume", "quit"}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
  SceneObject& parent = World().CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  SceneObject& child = World().CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2) and
  // then moved to (10, 0, -2). Another order of scale, turn and move would give other numbers.
  const glm::vec3 p = child.Position();
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.z, -2.0f, 1e-4f);

  // Keeping the scene position across a change of parent.
  child.SetParent(nullptr, true);
  // Without a parent, local and scene values are the same, so the former scene position and the
  // parent's scale of 2 now sit in the child itself.
  EXPECT_NEAR(child.LocalPosition().z, -2.0f, 1e-4f);
  EXPECT_NEAR(child.LossyScale().x, 2.0f, 1e-4f);
  child.SetParent(&parent, true);
  // Going back under the parent undoes its move, turn and scale, which brings the local position
  // back to the 1 it started from.
  EXPECT_NEAR(child.LocalPosition().x, 1.0f, 1e-4f);
  // Keeping the local values instead.
  child.SetParent(nullptr, false);
  // This time the local 1 is left alone, so the child jumps from scene x 10 to 1.
  EXPECT_NEAR(child.Position().x, 1.0f, 1e-4f);
  // An object as its own parent would make a loop that no walk up the tree could leave, so it is
  // refused with an exception.
  EXPECT_THROW(parent.SetParent(&parent), std::logic_error);
}

TEST_F(LifecycleTest, LookupsByNamePathTagAndType) {
  struct Marker : Component {};
  SceneObject& canvas = World().CreateObject("Canvas");
  SceneObject& panel = World().CreateObject("Panel", &canvas);
  SceneObject& button = World().CreateObject("Play", &panel);
  button.AddComponent<Marker>();
  button.SetTag("Button");

  // A path given to FindChild starts below the object, whereas the world's Find starts with the
  // root's own name. FindDescendant takes a bare name and looks at any depth.
  EXPECT_EQ(canvas.FindChild("Panel/Play"), &button);
  EXPECT_EQ(canvas.FindChild("Panel/Nope"), nullptr);
  EXPECT_EQ(canvas.FindDescendant("Play"), &button);
  EXPECT_EQ(World().Find("Canvas/Panel/Play"), &button);
  EXPECT_EQ(World().FindWithTag("Button"), &button);
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), button.GetComponent<Marker>());
  // The search upwards begins at the object itself, not at its parent.
  EXPECT_EQ(button.GetComponentInParent<Marker>(), button.GetComponent<Marker>());

  // The button's own switch stays on; it is hidden because the panel above it is off. Searches by
  // type find it again when inactive objects are included.
  panel.SetActive(false);
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(canvas.GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(World().FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(World().FindObjectOfType<Marker>(true), nullptr);
  EXPECT_EQ(World().FindWithTag("Button"), nullptr);
  EXPECT_EQ(canvas.GetComponentsInChildren<Marker>(true).size(), 1u);
}

TEST_F(LifecycleTest, SceneChangesKeepSurvivorsOnly) {
  int builds = 0;
  // The builder keeps references to this test's locals, so the scene must not be built again once
  // the test body has returned.
  World().RegisterScene("menu", [&](platform::SceneGraph& g) {
    ++builds;
    g.CreateObject("MenuRoot").AddComponent<Recorder>(&journal, "menu");
  });
  World().RegisterScene("game", [&](platform::SceneGraph& g) { g.CreateObject("GameRoot"); });
  World().LoadScene("menu");
  // Called outside a frame, LoadScene has built the scene before it returns.
  EXPECT_EQ(Take(), (V{"menu:create", "menu:enable"}));
  SceneObject& keeper = World().CreateObject("Keeper");
  SceneObject& kept = World().CreateObject("KeptChild", &keeper);
  World().DontDestroyOnLoad(kept);  // applies to its root
  platform::ObjectHandle keeperHandle(keeper);

  // Asked for inside a frame, the change waits for the end of it.
  struct Loader : Component {
    // Runs in the frame's update phase, from an object of the very scene that is about to go.
    void OnUpdate() override { Object().Graph().LoadScene("game"); }
  };
  World().Find("MenuRoot")->AddComponent<Loader>();
  Step();
  EXPECT_EQ(World().ActiveSceneName(), "game");
  EXPECT_NE(World().Find("GameRoot"), nullptr);
  EXPECT_EQ(World().Find("MenuRoot"), nullptr);
  EXPECT_TRUE(keeperHandle);
  // The old scene finishes its frame: late still runs after the request, and the disable and
  // destroy hooks follow at the end.
  EXPECT_EQ(Take(), (V{"menu:start", "menu:update", "menu:late", "menu:disable", "menu:destroy"}));

  // An unknown name is logged and changes nothing: the active scene stays, and the build count
  // shows that the menu was not made again in its place.
  World().LoadScene("nowhere");
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Scene 'nowhere' couldn't be loaded"));
  EXPECT_EQ(World().ActiveSceneName(), "game");
  EXPECT_EQ(builds, 1);
}

TEST_F(LifecycleTest, BackgroundLoadHoldsActivationBack) {
  World().RegisterScene("next", [](platform::SceneGraph& g) { g.CreateObject("NextRoot"); });
  auto op = World().LoadSceneInBackground("next");
  op->SetAllowSceneActivation(false);
  // Three frames, so that a load which is merely slow could not pass for one that is held back.
  // Progress rests at 0.9 meanwhile and nothing of the scene can be found.
  Step(3);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(World().Find("NextRoot"), nullptr);
  // Giving permission does not activate the scene by itself; the next frame does.
  op->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_NE(World().Find("NextRoot"), nullptr);
  EXPECT_EQ(World().ActiveSceneName(), "next");
}

TEST_F(LifecycleTest, ClockCountsScaledUnscaledAndSinceSceneLoad) {
  World().RegisterScene("s", [](platform::SceneGraph&) {});
  Step(10, 0.1);
  EXPECT_NEAR(Time().Time(), 1.0, 1e-9);
  Time().SetTimeScale(0.5f);
  Step(2, 0.1);
  // Ten frames of 0.1 s give 1.0, and two more at half speed add 0.05 each: 1.1 scaled against 1.2
  // unscaled.
  EXPECT_NEAR(Time().Time(), 1.1, 1e-9);
  EXPECT_NEAR(Time().UnscaledTime(), 1.2, 1e-9);
  EXPECT_FLOAT_EQ(Time().DeltaTime(), 0.05f);
  World().LoadScene("s");
  Step(1, 0.1);
  // Counted from the load and in scaled time: one frame of 0.1 s at half speed.
  EXPECT_NEAR(Time().TimeSinceLevelLoad(), 0.05, 1e-6);
  // A stall is capped, so one long frame cannot run away with the game.
  Time().SetTimeScale(1.0f);
  Step(1, 5.0);
  EXPECT_FLOAT_EQ(Time().DeltaTime(), platform::Clock::kMaximumDeltaTime);
  // The cap applies to the frame's delta but not to real time, which adds up to 1.0 + 0.2 + 0.1 +
  // 5.0 = 6.3. The frames are 10 + 2 + 1 + 1 = 14.
  EXPECT_NEAR(Time().RealTime(), 6.3, 1e-9);
  EXPECT_EQ(Time().FrameCount(), 14u);
}

TEST_F(LifecycleTest, AWorldKnowsItsOwnEngineAndABareOneNone) {
  EXPECT_EQ(&World().OwnerEngine(), &Engine());
  Restart();
  // Asked afresh after the restart, because world and engine must again name each other and not a
  // predecessor.
  EXPECT_EQ(&World().OwnerEngine(), &Engine());
  EXPECT_EQ(&Engine().World(), &World());
  // The scheduler is built on the clock and the graph on both, so they are declared in this order
  // and destroyed in the reverse one.
  platform::Clock clock;
  platform::RoutineScheduler routines(clock);
  platform::SceneGraph bare(routines, clock);
  // OwnerEngine hands out a reference and so cannot answer "none" with null; it throws instead.
  EXPECT_THROW(bare.OwnerEngine(), std::logic_error);
}

}  // namespace
