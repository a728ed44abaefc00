/*
 * Checks scaled and fixed time, routines, delayed calls, the main thread queue, events and seeded
 * random ranges. The tests of timing run a TestWorld with a fixed frame length, so a delay in
 * seconds becomes a number of frames and the tests can name the frame on which something happens.
 * The Event and Random tests need no world.
 */
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace engine;
using engine::testing::TestWorld;

namespace {

class FixedCounter : public Component {
 public:
  int Steps = 0;
  float SeenDelta = 0;
  void FixedUpdate() override {
    ++Steps;
    SeenDelta = Time::DeltaTime();
  }
};

TEST(Time, FixedStepsFollowScaledTime) {
  TestWorld world(0.05f);
  auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
  Time::SetFixedDeltaTime(0.02f);
  world.Frames(1);  // Start happens before the first fixed step can reach it
  counter->Steps = 0;
  world.Frames(20);  // 1 s of game time
  // 20 frames of 0.05 s are 1 s, or 50 steps of 0.02 s. At half scale the same frames give 0.5 s
  // and 25 steps.
  EXPECT_EQ(counter->Steps, 50);
  EXPECT_FLOAT_EQ(counter->SeenDelta, 0.02f) << "DeltaTime reads the fixed step inside FixedUpdate";
  Time::SetTimeScale(0.5f);
  counter->Steps = 0;
  world.Frames(20);
  EXPECT_EQ(counter->Steps, 25);
  EXPECT_NEAR(Time::DeltaTime(), 0.025f, 1e-6);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.05f, 1e-6);
  Time::SetTimeScale(0.0f);
  counter->Steps = 0;
  world.Frames(10);
  EXPECT_EQ(counter->Steps, 0) << "a paused game runs no physics";
}

TEST(Time, HitchesAreCappedByMaximumDeltaTime) {
  TestWorld world;
  auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
  world.Frames(1);
  counter->Steps = 0;
  world->RunFrame(5.0f);
  // Uncapped, 5 s at a step of 0.02 s would run 250 steps; 17 steps cover only 0.34 s.
  EXPECT_LE(counter->Steps, 17);
}

class Blinker : public Component {
 public:
  std::vector<std::string> Log;
  // Passes through a timed wait, a nested routine and a condition, logging after each so that a
  // test can tell how far it got.
  Routine Run() {
    Log.push_back("begin");
    co_await Wait(0.5f);
    Log.push_back("after-wait");
    co_await Child();
    Log.push_back("after-child");
    co_await Until([this] { return Go; });
    Log.push_back("until");
  }
  Routine Child() {
    co_await NextFrame();
    Log.push_back("child");
  }
  bool Go = false;
};

TEST(Routines, WaitsNestAndResumeOnLaterFrames) {
  TestWorld world(0.1f);
  auto* b = GameObject::Create("b")->AddComponent<Blinker>();
  RoutineHandle h = b->StartRoutine(b->Run());
  EXPECT_EQ(b->Log, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
  world.Frames(4);
  // Four frames of 0.1 s make 0.4 s, still short of the 0.5 s wait.
  EXPECT_EQ(b->Log.size(), 1u);
  world.Frames(1);  // 0.5 s reached
  EXPECT_EQ(b->Log.back(), "after-wait");
  world.Frames(1);
  // Child began in the frame that logged "after-wait" and waited one frame. When it ends, Run
  // continues in that same frame, so "child" and "after-child" arrive together.
  EXPECT_EQ(b->Log.back(), "after-child");
  world.Frames(3);
  EXPECT_TRUE(h.IsRunning());
  b->Go = true;
  world.Frames(1);
  EXPECT_EQ(b->Log.back(), "until");
  EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, StopWithTheirOwner) {
  TestWorld world(0.1f);
  GameObject* go = GameObject::Create("b");
  auto* b = go->AddComponent<Blinker>();
  RoutineHandle h = b->StartRoutine(b->Run());
  // Deactivating the owner ends the routine for good; ten frames are 1 s, well past its wait, and
  // only "begin" was logged.
  go->SetActive(false);
  world.Frames(10);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(b->Log.size(), 1u);

  go->SetActive(true);
  RoutineHandle h2 = b->StartRoutine(b->Run());
  GameObject::Destroy(go);
  world.Frames(10);
  EXPECT_FALSE(h2.IsRunning());
}

TEST(Routines, UnscaledWaitIgnoresTimeScale) {
  TestWorld world(0.1f);
  auto* b = GameObject::Create("b")->AddComponent<Blinker>();
  bool done = false;
  // The lambda is kept in a named variable because its coroutine reaches the captures through the
  // lambda object, which must live until the routine ends.
  auto routine = [&]() -> Routine {
    co_await WaitUnscaled(0.3f);
    done = true;
  };
  Time::SetTimeScale(0.0f);
  b->StartRoutine(routine());
  // Two frames are 0.2 s of unscaled time, short of 0.3 s; four frames pass it with room for
  // rounding.
  world.Frames(2);
  EXPECT_FALSE(done);
  world.Frames(2);
  EXPECT_TRUE(done);
}

TEST(DelayedCalls, RunOnceInDueOrderAndCancel) {
  TestWorld world(0.1f);
  std::vector<int> order;
  auto& s = world->GetScheduler();
  s.Invoke(0.35f, [&] { order.push_back(3); });
  s.Invoke(0.1f, [&] { order.push_back(1); });
  DelayedCall cancelled = s.Invoke(0.2f, [&] { order.push_back(2); });
  cancelled.Cancel();
  // Due after 0.1 s and then every 0.1 s, so it runs in each of the three frames before Cancel. In
  // the first frame it follows the call queued earlier for the same time.
  DelayedCall repeat = s.Invoke(0.1f, [&] { order.push_back(9); }, eTimeKind::Scaled, nullptr, 0.1f);
  world.Frames(3);
  repeat.Cancel();
  world.Frames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 9, 9, 9, 3}));
}

TEST(DelayedCalls, OwnedCallIsDroppedWithItsOwner) {
  TestWorld world(0.1f);
  GameObject* go = GameObject::Create("o");
  auto* c = go->AddComponent<FixedCounter>();
  bool ran = false;
  // Invoke on the component ties the call to it, so destroying the object drops the call before
  // its 0.2 s are up.
  c->Invoke(0.2f, [&] { ran = true; });
  GameObject::Destroy(go);
  world.Frames(5);
  EXPECT_FALSE(ran);
}

TEST(MainThreadQueue, ActionsFromWorkersRunOnTheFrame) {
  TestWorld world(0.1f);
  std::atomic<int> ran{0};
  std::thread::id mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      for (int k = 0; k < 100; ++k)
        world->GetMainThreadQueue().Enqueue([&] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
          ++ran;
        });
    });
  // Joining first ensures that all 4 * 100 actions are queued before the single frame that must
  // run them.
  for (auto& w : workers) w.join();
  bool delayed = false;
  // Due after 0.25 s: still waiting after one frame of 0.1 s, done by the fourth.
  world->GetMainThreadQueue().Enqueue([&] { delayed = true; }, 0.25f);
  world.Frames(1);
  EXPECT_EQ(ran, 400);
  EXPECT_TRUE(allOnMain);
  EXPECT_FALSE(delayed);
  world.Frames(3);
  EXPECT_TRUE(delayed);
}

TEST(Event, EmptyRaiseIsSafeAndHandlersMayUnsubscribeWhileRaised) {
  Event<int> e;
  e.Raise(1);
  int sum = 0;
  // Declared ahead of the handler, which captures it by reference and reads the id that Add
  // assigns afterwards.
  EventHandlerId self = 0;
  self = e.Add([&](int v) {
    sum += v;
    e.Remove(self);
  });
  e.Add([&](int v) { sum += 10 * v; });
  e.Raise(2);
  e.Raise(3);
  // The first handler adds 2 and removes itself; the second still runs in that raise, adding 20,
  // and then 30.
  EXPECT_EQ(sum, 2 + 20 + 30);
  {
    // The connection ends with its block, so the 1000 is added once, giving 1052 in total.
    ScopedConnection c(e, [&](int) { sum += 1000; });
    e.Raise(0);
  }
  e.Raise(0);
  EXPECT_EQ(sum, 1052);
}

TEST(Event, ConcurrentSubscribersAreAllKept) {
  Event<> e;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 200; ++k) e.Add([] {});
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.Count(), 1600u);
}

TEST(Event, AssignCopiesAndAppendAddsAfterWithoutChangingTheSource) {
  Event<int> source;
  std::vector<int> calls;
  const EventHandlerId sourceId = source.Add([&](int v) { calls.push_back(v); });
  Event<int> target;
  target.Add([&](int v) { calls.push_back(100 + v); });
  target.Assign(source);  // the target's own handler is gone
  target.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  target.Append(source);
  target.Add([&](int v) { calls.push_back(200 + v); });
  calls.clear();
  target.Raise(2);
  // The assigned and the appended copy each log 2, then the handler added last logs 202.
  EXPECT_EQ(calls, (std::vector<int>{2, 2, 202}));
  EXPECT_EQ(source.Count(), 1u);
  // Both copies carry the source's id, so one Remove takes out the two of them.
  target.Remove(sourceId);  // copied entries keep their ids
  calls.clear();
  target.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{203}));
}

TEST(Random, SeededRangesAreReproducibleAndBounded) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 3));
  Random::InitState(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
  for (int v : first) EXPECT_TRUE(v >= 0 && v < 3) << "int maximum is exclusive";
  // An empty range returns its lower bound, although the int maximum is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const float f = Random::Range(-1.0f, 1.0f);
    // Unlike the int version, the float range may return its maximum.
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
}

}  // namespace
