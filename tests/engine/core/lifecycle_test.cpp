/*
 * Pins down the order and timing of component hooks, deferred destruction, handles, lookup, scene
 * loading, templates and systems that join a running world. Recorder components append their hook
 * calls to a CallLog, and the tests compare it with the exact sequence expected, clearing it
 * between phases. Frames advance only through TestWorld, so whatever a test sees before calling
 * Frames happened inside the call that caused it.
 */
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "tests/engine/core/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::CallLog;
using engine::testing::TestWorld;
using ::testing::ElementsAre;

namespace {

// Writes "id.Hook" for each call, so one log shared by several components shows how their hooks
// interleave. The log is held by reference and has to outlive the component.
class Recorder : public Component {
 public:
  explicit Recorder(CallLog& i_Log, std::string i_Id = "r") : m_Log(i_Log), m_Id(std::move(i_Id)) {}
  void Awake() override { m_Log.Add(m_Id + ".Awake"); }
  void OnEnable() override { m_Log.Add(m_Id + ".OnEnable"); }
  void Start() override { m_Log.Add(m_Id + ".Start"); }
  void Update() override { m_Log.Add(m_Id + ".Update"); }
  void LateUpdate() override { m_Log.Add(m_Id + ".LateUpdate"); }
  void OnDisable() override { m_Log.Add(m_Id + ".OnDisable"); }
  void OnDestroy() override { m_Log.Add(m_Id + ".OnDestroy"); }

 private:
  CallLog& m_Log;
  std::string m_Id;
};

class Early : public Recorder {
 public:
  // Lower values run first. A plain Recorder, which has no such constant, sorts between Early at
  // -300 and Late at 100.
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{-300};
  using Recorder::Recorder;
};
class Late : public Recorder {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{100};
  using Recorder::Recorder;
};

TEST(Lifecycle, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(log);
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame.
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake", "r.OnEnable"));
  world.Frames(2);
  // Two frames give one Start and two rounds of Update and LateUpdate.
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                                     "r.LateUpdate"));
  log.Lines.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(log.Lines.empty()) << "destruction is deferred to the end of the frame";
  world.Frames(1);
  EXPECT_THAT(log.Lines, ElementsAre("r.OnDisable", "r.OnDestroy"));
}

// Each hook a class leaves alone is skipped from its first call on; the others keep coming.
TEST(Lifecycle, AComponentGetsEveryFrameTheHooksItOverrides) {
  struct OnlyFixed : Component {
    int Calls = 0;
    void FixedUpdate() override { ++Calls; }
  };
  struct OnlyLate : Component {
    int Calls = 0;
    void LateUpdate() override { ++Calls; }
  };
  // Frames of 0.02 s bring one physics step each, which is why five frames must give exactly five
  // FixedUpdate calls.
  TestWorld world(0.02f);
  GameObject* go = GameObject::Create("a");
  auto* fixed = go->AddComponent<OnlyFixed>();
  auto* late = go->AddComponent<OnlyLate>();
  world.Frames(1);  // Start; the first frame's physics step came before it
  // Both counts restart here so that the uneven first frame does not enter the comparison.
  fixed->Calls = late->Calls = 0;
  world.Frames(5);
  EXPECT_EQ(fixed->Calls, 5);
  EXPECT_EQ(late->Calls, 5);
}

TEST(Lifecycle, ExecutionOrderSortsEachPhaseWithinABatch) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  // The objects are created in the reverse of their execution order, so creation order alone could
  // not produce the sequences expected below.
  world->Scenes().RegisterScene("Main", [&](Scene&) {
    GameObject::Create("late")->AddComponent<Late>(log, "late");
    GameObject::Create("plain")->AddComponent<Recorder>(log, "plain");
    GameObject::Create("early")->AddComponent<Early>(log, "early");
  });
  world->Scenes().LoadScene("Main");
  // While a scene wakes, Awake and OnEnable run as a pair for one component before the next
  // component gets its turn.
  EXPECT_THAT(log.Lines, ElementsAre("early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable", "late.Awake",
                                     "late.OnEnable"));
  log.Lines.clear();
  world.Frames(1);
  // Within a frame the grouping is the other way round: a phase passes over all components before
  // the next phase begins.
  EXPECT_THAT(log.Lines, ElementsAre("early.Start", "plain.Start", "late.Start", "early.Update", "plain.Update",
                                     "late.Update", "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"));
}

// A component switched off leaves the frame's walk and comes back to its place in the order,
// once, whether it was off for frames or switched back before the walk saw it.
TEST(Lifecycle, ADisabledComponentRejoinsItsPlaceInTheOrder) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject::Create("late")->AddComponent<Late>(log, "late");
  auto* plain = GameObject::Create("plain")->AddComponent<Recorder>(log, "plain");
  GameObject::Create("early")->AddComponent<Early>(log, "early");
  world.Frames(1);
  // A full frame without Start, since each component had its Start in the frame just run.
  const std::vector<std::string> everyone{"early.Update",     "plain.Update",     "late.Update",
                                          "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"};
  plain->SetEnabled(false);
  log.Lines.clear();
  world.Frames(2);
  EXPECT_THAT(log.Lines, ElementsAre("early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate",
                                     "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"));
  log.Lines.clear();
  // OnEnable is called from within SetEnabled, ahead of the frame, so it heads the log. Start does
  // not come a second time.
  plain->SetEnabled(true);
  world.Frames(1);
  std::vector<std::string> expected{"plain.OnEnable"};
  expected.insert(expected.end(), everyone.begin(), everyone.end());
  EXPECT_EQ(log.Lines, expected);

  // Off and on with no frame between: a component that was queued again without having left the
  // walk would show up here as a second plain.Update. The log is cleared after both calls, so
  // their OnDisable and OnEnable do not count.
  plain->SetEnabled(false);
  plain->SetEnabled(true);
  log.Lines.clear();
  world.Frames(1);
  EXPECT_EQ(log.Lines, everyone);
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* parent = GameObject::Create("parent");
  // The parent is switched off before the child exists, so the component is added under an
  // inactive hierarchy and nothing wakes it.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  child->AddComponent<Recorder>(log);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // ActiveSelf is the object's own flag, which stays true; ActiveInHierarchy also takes the parent
  // into account.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_TRUE(log.Lines.empty());
  parent->SetActive(true);
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake", "r.OnEnable"));
  // Switching off an ancestor disables the component but does not destroy it, and a later
  // activation would find it already awake.
  parent->SetActive(false);
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable"));
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButStillAwakes) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* go = GameObject::Create("a");
  // The object has to be inactive before AddComponent; otherwise Awake and OnEnable would run at
  // once, before SetEnabled(false) could hold back OnEnable.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(log);
  r->SetEnabled(false);
  go->SetActive(true);
  world.Frames(1);
  // Awake depends on the object being active, whereas OnEnable, Start and the frame hooks also
  // need the component enabled.
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake"));
  r->SetEnabled(true);
  world.Frames(1);
  EXPECT_THAT(log.Lines, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST(Handles, ReadEmptyAfterDestructionAtEndOfFrame) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  // A Ref turns empty once its object is gone. The raw pointers beside it give no such sign, so
  // they are used only before the frame that ends the objects.
  Ref<GameObject> parentRef = parent;
  Ref<Recorder> childComponent = child->AddComponent<Recorder>(log);
  GameObject::Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_TRUE(parent->IsDestroying());
  world.Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childComponent) << "children go with their parent";
  // Only the parent was passed to Destroy, so a count of zero shows that the child was removed
  // with it.
  EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST(Handles, DestroyedComponentLeavesObject) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(log);
  GameObject::Destroy(r);
  // Lookup skips the component from the moment of Destroy, although it leaves the object's list
  // only at the end of the frame.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a destroyed component is not found";
  world.Frames(1);
  // The one component left is the object's Transform.
  EXPECT_EQ(go->Components().size(), 1u);
}

TEST(Handles, ComponentDestroyedWithItsObjectInOneFrameGoesOnce) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  // Both orders are tried, since either request may find the other already pending. The hooks must
  // run once in each case.
  for (bool componentFirst : {true, false}) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(log);
    Ref<GameObject> handle(go);
    log.Lines.clear();
    // The cast gives both branches the common type Object*; a Recorder* and a GameObject* would
    // not convert to each other.
    GameObject::Destroy(componentFirst ? static_cast<Object*>(r) : go);
    GameObject::Destroy(componentFirst ? static_cast<Object*>(go) : r);
    world.Frames(1);
    EXPECT_FALSE(handle) << componentFirst;
    EXPECT_THAT(log.Lines, ElementsAre("r.OnDisable", "r.OnDestroy")) << componentFirst;
  }
}

TEST(Lookup, ByTypeNameAndHierarchy) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->GetTransform());
  GameObject* leaf = GameObject::Create("leaf", &mid->GetTransform());
  auto* r = leaf->AddComponent<Recorder>(log);
  // FindDeepChild needs only a name at any depth, while Find follows a path of names separated by
  // slashes.
  EXPECT_EQ(root->GetTransform().FindDeepChild("leaf"), &leaf->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("mid/leaf"), &leaf->GetTransform());
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The search upwards begins at the object itself, so leaf finds its own Transform and not that
  // of mid.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->GetTransform());
  EXPECT_EQ(world->FindObjectOfType<Recorder>(), r);
  // Switching off mid also hides leaf below it. Passing true to the lookups includes inactive
  // objects again.
  mid->SetActive(false);
  EXPECT_EQ(world->FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world->FindObjectOfType<Recorder>(true), r);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
}

TEST(Scenes, SingleLoadReplacesAndPersistentObjectsSurvive) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  Ref<GameObject> kept, dropped;
  world->Scenes().RegisterScene("A", [&](Scene&) {
    kept = GameObject::Create("kept");
    dropped = GameObject::Create("dropped");
    GameObject::DontDestroyOnLoad(kept.Get());
  });
  world->Scenes().RegisterScene("B", [&](Scene&) { GameObject::Create("b"); });
  world->Scenes().LoadScene("A");
  // A plain load replaces the scene within the call: dropped is checked with no frame run in
  // between, unlike after Destroy.
  world->Scenes().LoadScene("B");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(world->Scenes().ActiveScene()->Name(), "B");
  // An unknown scene name gives a false result instead of an exception.
  EXPECT_FALSE(world->Scenes().LoadScene("Nope"));
}

TEST(Scenes, AsyncLoadReportsProgressAndWakesOnActivation) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  world->Scenes().RegisterScene("Main", std::vector<SceneManager::BuildStep>{
                                            [&](Scene&) { GameObject::Create("a")->AddComponent<Recorder>(log, "a"); },
                                            [&](Scene&) { GameObject::Create("b"); },
                                        });
  auto op = world->Scenes().LoadSceneAsync("Main");
  // Set before the first frame, so the load cannot activate the scene before the test has looked
  // at it.
  op->AllowSceneActivation = false;
  world.Frames(1);
  // Building fills the progress up to 0.9 and activation the rest, so one of two steps done reads
  // 0.9 * 1 / 2 = 0.45.
  EXPECT_FLOAT_EQ(op->Progress(), 0.45f);
  EXPECT_TRUE(log.Lines.empty()) << "objects of a loading scene stay asleep";
  // More frames than steps remain, which shows that progress stays at 0.9 while activation is held
  // back.
  world.Frames(3);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  op->AllowSceneActivation = true;
  world.Frames(1);
  EXPECT_TRUE(op->IsDone());
  // The activating frame wakes the scene's objects but does not yet start or update them.
  EXPECT_THAT(log.Lines, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST(Scenes, AnAsyncBuildStepSeesWhatItsSceneHoldsSoFar) {
  CallLog log;
  TestWorld world;
  bool seenByLaterStep = false;
  world->Scenes().RegisterScene("Main", std::vector<SceneManager::BuildStep>{
                                            [&](Scene&) { GameObject::Create("a")->AddComponent<Recorder>(log, "a"); },
                                            [&](Scene&) { seenByLaterStep = world->FindObjectOfType<Recorder>() != nullptr; },
                                        });
  auto op = world->Scenes().LoadSceneAsync("Main");
  // Holding activation keeps the scene loading after both steps have run, so the final lookup is
  // made while its objects are still hidden.
  op->AllowSceneActivation = false;
  world.Frames(3);
  EXPECT_TRUE(seenByLaterStep) << "as a synchronous builder does";
  EXPECT_EQ(world->FindObjectOfType<Recorder>(), nullptr) << "between steps the loading scene is hidden";
}

TEST(Templates, InstantiateWakesTreeInExecutionOrder) {
  CallLog log;  // outlives the world, whose teardown still calls hooks
  TestWorld world;
  // Builds the whole tree under the given parent and returns its root.
  Template tpl = [&](Transform* parent) {
    GameObject* go = GameObject::Create("root", parent);
    go->AddComponent<Late>(log, "late");
    GameObject::Create("child", &go->GetTransform())->AddComponent<Early>(log, "early");
    return go;
  };
  GameObject* holder = GameObject::Create("holder");
  GameObject* made = Instantiate(tpl, &holder->GetTransform());
  EXPECT_EQ(made->GetTransform().Parent(), &holder->GetTransform());
  // Early sits on the child and is added last, yet it wakes first: waking waits until the template
  // has built everything, then follows execution order.
  EXPECT_THAT(log.Lines, ElementsAre("early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"));
}


// Systems are often added lazily from inside the frame (a first tween made in a click handler).
struct CountingSystem : WorldSystem {
  int Frames = 0;
  void AfterUpdate(World&) override { ++Frames; }
};
// Adds the other system from inside AfterUpdate, while the world is calling its systems. The loop
// ends as soon as GetSystem finds the new one, after four adds at the latest.
struct AddingSystem : WorldSystem {
  int Order() const override { return -1; }
  void AfterUpdate(World& i_World) override {
    for (int i = 0; i < 4 && !i_World.GetSystem<CountingSystem>(); ++i) i_World.AddSystem<CountingSystem>();
  }
};

TEST(Lifecycle, ASystemAddedDuringAFrameJoinsAtTheNextFrame) {
  TestWorld world;
  world->AddSystem<AddingSystem>();
  world.Frames(1);
  CountingSystem* added = world->GetSystem<CountingSystem>();
  ASSERT_NE(added, nullptr);
  // The system can be found after the frame that added it, but its first AfterUpdate belongs to
  // the next frame.
  EXPECT_EQ(added->Frames, 0);
  world.Frames(2);
  EXPECT_EQ(added->Frames, 2);
}

}  // namespace
