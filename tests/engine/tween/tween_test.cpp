/*
 * Exercises single tweens from creation to end in quarter-second frames: curves, delays, loops,
 * relative and rotating moves, punches, and control by handle, id or target. A tween created
 * through Tween advances when the world runs a frame, while calls such as Kill, Complete and Goto
 * act at once. Most tests use linear easing, so an expected value is plain proportion. Later tests
 * cover destroyed targets, time scale, fixed steps, callbacks that change the set of tweens while
 * it is being updated, and handles that outlive their world.
 */
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "tests/engine/tween/tween_fixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using engine::testing::TestWorld;
using TweenTest = engine::testing::TweenFixture;

namespace {

TEST_F(TweenTest, MovesAlongItsCurveCompletesOnceAndThenEnds) {
  int completes = 0;
  int kills = 0;
  TweenHandle h = Tween::LocalMove(T, {0, 4, 0}, 1.0f)
                      .SetEase(eEase::Linear)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
  World.Frames(2);
  // Two frames are half of the one-second move, so y is half of 4.
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 2.0f);
  EXPECT_TRUE(h.IsPlaying());
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(h.IsActive()) << "completed tweens are killed unless kept";
  World.Frames(2);
  EXPECT_EQ(completes, 1);
  h.Kill(true);  // a handle that outlived its tween does nothing
  // Calls on a dead handle can still be chained; neither the new ease nor the restart may touch
  // the transform.
  h.SetEase(eEase::OutBack).Restart();
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 4.0f);
}

TEST_F(TweenTest, DefaultEaseAndWorldPositionUnderAParent) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  // With false the local position stays at 0, which puts T at world x 10 and not at its old world
  // position.
  T.SetParent(&parent->GetTransform(), false);
  Tween::Move(T, {12, 0, 0}, 1.0f);  // world space, OutQuad by default
  World.Frames(2);
  // OutQuad at half time gives 0.75, so 1.5 of the 2 units are covered. The target is in world
  // space, and the local x of 1.5 shows the conversion.
  EXPECT_NEAR(T.Position().x, 10.0f + 2.0f * 0.75f, 1e-5f);
  EXPECT_NEAR(T.LocalPosition().x, 1.5f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  Tween::LocalMoveX(T, 2.0f, 1.0f).SetEase(eEase::Linear).SetDelay(0.5f);
  World.Frames(1);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 0.0f);
  T.SetLocalPosition({1, 7, 0});  // moved during the delay: the tween starts from here
  World.Frames(1);
  // The delay has just run out, so x is still the value set by hand.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
  World.Frames(2);
  // Half a second into a move from 1 to 2. A start value taken at creation would have given 1.0
  // instead.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 7.0f) << "a one-axis move leaves the other axes alone";
}

// One row holds the loop setup, the moment to look, and what must hold then. A loop lasts one
// second, and Seconds must be a multiple of the quarter-second frame.
struct LoopCase {
  eLoopType Type;
  int Loops;
  float Seconds;
  float Expected;
  bool ActiveAfter;
};

TEST(TweenLoops, EachLoopTypeAtKeyTimes) {
  // Incremental adds each finished loop: at 1.5 s the value is 1 + 0.5. With -1 loops a tween runs
  // on without end: at 11.25 s eleven Yoyo loops are done and the twelfth runs backwards, giving 1
  // - 0.25 = 0.75.
  const LoopCase cases[] = {
      {eLoopType::Restart, 2, 1.25f, 0.25f, true},    {eLoopType::Restart, 2, 2.0f, 1.0f, false},
      {eLoopType::Yoyo, 2, 1.25f, 0.75f, true},       {eLoopType::Yoyo, 2, 2.0f, 0.0f, false},
      {eLoopType::Yoyo, 3, 2.5f, 0.5f, true},         {eLoopType::Yoyo, 3, 3.0f, 1.0f, false},
      {eLoopType::Incremental, 2, 1.5f, 1.5f, true},  {eLoopType::Incremental, 3, 3.0f, 3.0f, false},
      {eLoopType::Restart, -1, 10.25f, 0.25f, true},  {eLoopType::Yoyo, -1, 11.25f, 0.75f, true},
      {eLoopType::Restart, 0, 1.0f, 1.0f, false},  // zero loops plays once
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.Type) << " loops " << c.Loops << " at "
                                      << c.Seconds);
    // A new world for each row keeps the endless tweens of one row out of the next.
    TestWorld world(0.25f);
    float value = 0.0f;
    int steps = 0;
    TweenHandle h = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                        .SetEase(eEase::Linear)
                        .SetLoops(c.Loops, c.Type)
                        .OnStepComplete([&] { ++steps; });
    world.Frames(static_cast<int>(c.Seconds / 0.25f));
    EXPECT_NEAR(value, c.Expected, 1e-5f);
    EXPECT_EQ(h.IsActive(), c.ActiveAfter);
    // Since a loop lasts one second, the whole seconds are the number of finished loops: 11.25 s
    // gives 11.
    EXPECT_EQ(steps, static_cast<int>(c.Seconds)) << "one step completion per finished loop";
  }
}

TEST_F(TweenTest, RelativeMovesAndSpinsByTheGivenAmount) {
  T.SetLocalPosition({2, 0, 0});
  Tween::LocalMove(T, {1, 0, 0}, 1.0f).SetRelative();
  // A relative turn of 360° spins all the way round; an absolute 270° takes the short way (-90°).
  GameObject* spinner = GameObject::Create("spinner");
  // Taken as an absolute target, 360 degrees would equal the starting orientation and leave
  // nothing to turn.
  Tween::LocalRotate(spinner->GetTransform(), {0, 360, 0}, 1.0f).SetRelative().SetEase(eEase::Linear);
  GameObject* turner = GameObject::Create("turner");
  Tween::LocalRotate(turner->GetTransform(), {0, 270, 0}, 1.0f).SetEase(eEase::Linear);
  World.Frames(2);
  const glm::vec3 half = spinner->GetTransform().Forward();
  // Halfway is 180 degrees, so forward points along -z.
  EXPECT_NEAR(half.z, -1.0f, 1e-4f);
  // Halfway along the short way is -45 degrees, whose sine is -0.7071. The long way would be at
  // 135 degrees with a positive x.
  EXPECT_NEAR(turner->GetTransform().Forward().x, -0.70711f, 1e-4f);
  World.Frames(2);
  EXPECT_NEAR(T.LocalPosition().x, 3.0f, 1e-6f);
  EXPECT_NEAR(spinner->GetTransform().Forward().z, 1.0f, 1e-4f);
  EXPECT_NEAR(turner->GetTransform().Forward().x, -1.0f, 1e-4f);
}

TEST_F(TweenTest, KillLeavesTheValueKillWithCompleteJumpsToTheEnd) {
  std::vector<std::string> log;
  TweenHandle a = Tween::LocalMoveX(T, 4.0f, 1.0f)
                      .SetEase(eEase::Linear)
                      .OnComplete([&] { log.push_back("a.complete"); })
                      .OnKill([&] { log.push_back("a.kill"); });
  World.Frames(2);
  a.Kill();
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);

  float xAtComplete = 0.0f;
  Tween::LocalMoveX(T, 8.0f, 1.0f)
      .OnComplete([&] {
        xAtComplete = T.LocalPosition().x;
        log.push_back("b.complete");
      })
      .OnKill([&] { log.push_back("b.kill"); });
  World.Frames(1);
  // Finds just the second tween, since the first one is already gone. The true argument jumps to
  // the end value before the callbacks run.
  EXPECT_EQ(Tween::Kill(&T, true), 1);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 8.0f);
  EXPECT_FLOAT_EQ(xAtComplete, 8.0f) << "OnComplete sees the end value";
  // The plain kill logged no completion, and for the completed tween OnComplete comes before
  // OnKill.
  EXPECT_EQ(log, (std::vector<std::string>{"a.kill", "b.complete", "b.kill"}));
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllSparesTheListedIds) {
  std::vector<TweenHandle> handles;
  const int ids[] = {-100, -90, 1, -80};
  for (int id : ids) handles.push_back(Tween::LocalMoveX(T, 1.0f, 1.0f).SetId(id));
  handles.push_back(Tween::LocalMoveY(T, 1.0f, 1.0f));  // no id: never spared
  const std::vector<int> spare = {-100, -90, 1};
  // Two go: the tween with id -80 and the one without an id.
  EXPECT_EQ(Tween::KillAll(false, spare), 2);
  EXPECT_TRUE(Tween::IsTweening(-100));
  EXPECT_TRUE(Tween::IsTweening(-90));
  EXPECT_TRUE(Tween::IsTweening(1));
  EXPECT_FALSE(Tween::IsTweening(-80));
  EXPECT_FALSE(handles[4].IsActive());
  // Completes the three that were spared, which puts x at its end value at once.
  EXPECT_EQ(Tween::KillAll(true), 3);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
}

// Serves as an id object for tweens and as a component that a tween's callback writes into.
class Owner : public Component {
 public:
  int Calls = 0;
};

TEST_F(TweenTest, KillCompleteAndPauseByIdTargetOrIdObject) {
  GameObject* other = GameObject::Create("other");
  Owner* owner = other->AddComponent<Owner>();
  TweenHandle onT = Tween::LocalMoveX(T, 1.0f, 1.0f);
  TweenHandle onOther = Tween::LocalMoveX(other->GetTransform(), 1.0f, 1.0f).SetId(5);
  float value = 0.0f;
  // To receives just two functions, so the ids are what lets the calls below find this tween. The
  // second SetId must not replace the first, because one is an object and the other a number.
  TweenHandle owned = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetId(owner).SetId(5);
  EXPECT_TRUE(Tween::IsTweening(&T));
  EXPECT_TRUE(Tween::IsTweening(owner));
  // Id 5 matches both onOther and owned; onT keeps running.
  EXPECT_EQ(Tween::Pause(5), 2);
  World.Frames(2);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 0.0f);
  EXPECT_EQ(Tween::Play(5), 2);
  EXPECT_EQ(Tween::Kill(&T), 1);
  EXPECT_FALSE(onT.IsActive());
  EXPECT_TRUE(onOther.IsActive());
  // Ends owned through its id object, so the next call with id 5 finds just onOther.
  EXPECT_EQ(Tween::Complete(owner), 1) << "an id object and an int id on the same tween";
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(Tween::Complete(5), 1);
  EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 1.0f);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// Offers the getter and setter names that the tween helpers call. The values are plain fields, so
// the test can read them without going through those members.
struct FakeWidget : Component {
  glm::vec2 Anchored{0.0f};
  glm::vec2 Size{0.0f};
  glm::vec4 Colour{1.0f};
  float Fill = 0.0f;
  glm::vec2 AnchoredPosition() const { return Anchored; }
  void SetAnchoredPosition(glm::vec2 v) { Anchored = v; }
  glm::vec2 SizeDelta() const { return Size; }
  void SetSizeDelta(glm::vec2 v) { Size = v; }
  glm::vec4 Color() const { return Colour; }
  void SetColor(glm::vec4 v) { Colour = v; }
  float FillAmount() const { return Fill; }
  void SetFillAmount(float v) { Fill = v; }
};

// Held by a shared_ptr in the test, so a tween can work on something that is neither a component
// nor part of the scene.
struct FakeMaterial {  // shared, not a scene object
  glm::vec4 Colour{1.0f};
  glm::vec4 Color() const { return Colour; }
  void SetColor(const glm::vec4& v) { Colour = v; }
};
struct FakeFieldMaterial {  // colour as a plain field
  glm::vec4 Color{1.0f};
};
// Has an alpha value of its own and no colour, so Fade has to use the Alpha and SetAlpha pair
// here.
struct FakeGroup : Component {
  float Value = 1.0f;
  float Alpha() const { return Value; }
  void SetAlpha(float v) { Value = v; }
};

TEST_F(TweenTest, InterfaceHelpersDriveAnyWidgetWithTheMembers) {
  FakeWidget* w = Object->AddComponent<FakeWidget>();
  auto material = std::make_shared<FakeMaterial>();
  Tween::AnchoredPosition(*w, {10, 20}, 1.0f).SetEase(eEase::Linear);
  Tween::SizeDelta(*w, {100, 50}, 1.0f).SetEase(eEase::Linear);
  Tween::Fade(*w, 0.0f, 1.0f).SetEase(eEase::Linear);
  Tween::FillAmount(*w, 1.0f, 1.0f).SetEase(eEase::Linear);
  Tween::Color(material, {0, 0, 1, 1}, 1.0f).SetEase(eEase::Linear);
  auto field = std::make_shared<FakeFieldMaterial>();
  // Fade is tried on three forms: a colour behind accessors, a colour field and a bare alpha.
  Tween::Fade(field, 0.0f, 1.0f).SetEase(eEase::Linear);
  FakeGroup* group = Object->AddComponent<FakeGroup>();
  Tween::Fade(*group, 0.0f, 1.0f).SetEase(eEase::Linear);
  World.Frames(2);
  EXPECT_EQ(field->Color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(group->Value, 0.5f);
  EXPECT_EQ(w->Anchored, glm::vec2(5, 10));
  EXPECT_EQ(w->Size, glm::vec2(50, 25));
  EXPECT_EQ(w->Colour, glm::vec4(1, 1, 1, 0.5f)) << "a fade changes alpha only";
  EXPECT_FLOAT_EQ(w->Fill, 0.5f);
  // Halfway from white to blue: red and green drop to 0.5, while blue and alpha are 1 at both
  // ends.
  EXPECT_EQ(material->Colour, glm::vec4(0.5f, 0.5f, 1, 1));
  // Counts position, size, fade and fill. The group's fade is not among them, although the group
  // sits on the same object.
  EXPECT_EQ(Tween::Kill(w), 4) << "the widget is the target of its tweens";
}

TEST_F(TweenTest, DestroyedTargetOrIdObjectEndsTheTweenWithoutCallbacks) {
  GameObject* doomed = GameObject::Create("doomed");
  FakeWidget* w = doomed->AddComponent<FakeWidget>();
  int calls = 0;
  TweenHandle fill = Tween::FillAmount(*w, 1.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  TweenHandle move = Tween::LocalMoveX(doomed->GetTransform(), 5.0f, 1.0f).OnKill([&] { ++calls; });
  // A tween named by a component whose callbacks reach into it.
  Owner* owner = doomed->AddComponent<Owner>();
  float value = 0.0f;
  // This tween animates a local variable, so its id object is the one link to the doomed object.
  // Its update callback dereferences owner, so it must stop once that component is destroyed.
  TweenHandle owned = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                          .SetId(owner)
                          .OnUpdate([owner] { ++owner->Calls; });
  // One frame runs first, so the tweens are under way when their object goes.
  World.Frames(1);
  GameObject::Destroy(doomed);
  World.Frames(2);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(owned.IsActive());
  // Neither OnComplete nor OnKill may run here, unlike an ordinary kill.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsExactlyOnIt) {
  T.SetLocalScale({1, 1, 1});
  Tween::PunchScale(T, {0.5f, 0.5f, 0.5f}, 1.0f, 1, 0.5f).SetEase(eEase::Linear);
  World.Frames(1);
  EXPECT_NEAR(T.LocalScale().x, 1.5f, 1e-5f) << "the first swing reaches the full punch";
  World.Frames(2);
  // After three quarters of the time the scale is 0.125 below the start, a quarter of the 0.5
  // punch.
  EXPECT_NEAR(T.LocalScale().x, 0.875f, 1e-5f) << "the swing back is damped by the elasticity";
  World.Frames(1);
  // Compared exactly: a small leftover would build up over repeated punches.
  EXPECT_EQ(T.LocalScale(), glm::vec3(1, 1, 1));

  const glm::vec3 start(1, 2, 3);
  T.SetLocalPosition(start);
  T.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))));
  const glm::quat rotation = T.LocalRotation();
  // This punch ends at 0.8 s, between two frames, so the last update has to land on the start and
  // not on a value from the swing.
  Tween::PunchPosition(T, {0, 1, 0}, 0.8f);
  Tween::PunchRotation(T, {0, 0, 30}, 1.0f, 10, 1.0f);
  bool moved = false;
  // Works as a probe: its setter ignores the value and notes whether the position has left the
  // start. Without it, a punch that did nothing would pass the check below.
  Tween::To([] { return 0.0f; }, [&](float) { moved = moved || T.LocalPosition() != start; }, 1.0f, 1.0f);
  World.Frames(4);
  EXPECT_TRUE(moved);
  EXPECT_EQ(T.LocalPosition(), start);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(T.LocalRotation()[i], rotation[i], 1e-6f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
  GameObject* other = GameObject::Create("other");
  Time::SetTimeScale(0.0f);
  TweenHandle scaled = Tween::LocalMoveX(T, 1.0f, 1.0f).SetEase(eEase::Linear);
  // Passing true makes the tween ignore the time scale, so it advances by real frame time.
  TweenHandle unscaled = Tween::LocalMoveX(other->GetTransform(), 1.0f, 1.0f).SetEase(eEase::Linear).SetUpdate(true);
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 0.5f);
  World.Frames(2);
  EXPECT_FALSE(unscaled.IsActive());
  // A time scale of zero holds the tween in place without pausing or ending it.
  EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenTest, FixedTweensAdvanceInPhysicsSteps) {
  Tween::LocalMoveX(T, 1.0f, 1.0f).SetEase(eEase::Linear).SetUpdate(eTweenUpdate::Fixed);
  World.Frames(1);  // 0.25 s covers twelve 0.02 s steps
  // Twelve steps of 0.02 s give 0.24, and the remaining 0.01 s is not used in this frame. A tween
  // driven by frames would stand at 0.25.
  EXPECT_NEAR(T.LocalPosition().x, 0.24f, 1e-4f);
}

TEST_F(TweenTest, GotoPauseOrPlayAndRestartAKeptTween) {
  // Without automatic killing the tween survives its end, which IsComplete and Restart below
  // depend on.
  TweenHandle h = Tween::LocalMoveX(T, 4.0f, 1.0f).SetEase(eEase::Linear).SetAutoKill(false);
  int completes = 0;
  h.OnComplete([&] { ++completes; });
  h.Goto(0.5f);
  // Goto writes the value straight away, before any frame runs.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  EXPECT_FALSE(h.IsPlaying());
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f) << "Goto without play pauses";
  h.Goto(0.25f, true);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
  World.Frames(1);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  // Runs past the end by half a second; the completion must still be reported once.
  World.Frames(4);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_EQ(completes, 1);
  h.Restart();
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 0.0f);
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);

  // A kept tween stays alive, and this one is playing again, so it would go on driving the same x
  // as the next tween.
  h.Kill();
  TweenHandle yoyo = Tween::LocalMoveX(T, 4.0f, 1.0f).SetEase(eEase::Linear).SetLoops(3, eLoopType::Yoyo);
  yoyo.Goto(1.5f, true);  // half-way back in the second loop; the start was taken at Goto
  // The kill left x at 2, so the loop runs between 2 and 4, and halfway back is 3. A start of 0
  // would have given 2.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 3.0f);
  EXPECT_EQ(yoyo.CompletedLoops(), 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensSafely) {
  GameObject* other = GameObject::Create("other");
  Transform& t2 = other->GetTransform();
  TweenHandle self;
  // The callback reads self when it runs, by which time the assignment has been made.
  self = Tween::LocalMoveX(T, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
  TweenHandle fresh;
  // Lasts a single frame, so its completion runs during the first update. It kills every tween and
  // adds a hundred more while that update is still in progress.
  Tween::LocalMoveX(t2, 1.0f, 0.25f).OnComplete([&] {
    Tween::KillAll();
    for (int i = 0; i < 100; ++i) Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);  // grows the pool
    fresh = Tween::LocalMoveY(t2, 1.0f, 1.0f).SetEase(eEase::Linear);
  });
  World.Frames(1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_TRUE(fresh.IsActive()) << "tweens made by a callback survive the KillAll that ran before them";
  World.Frames(1);
  // One frame's worth of movement after two frames: the tween did not advance in the update that
  // created it.
  EXPECT_FLOAT_EQ(t2.LocalPosition().y, 0.25f) << "new tweens start at the next update";

  // Completing everything while completions create tweens: the new ones survive.
  int created = 0;
  Tween::LocalMoveZ(T, 1.0f, 1.0f).OnComplete([&] {
    Tween::LocalMoveZ(T, 2.0f, 1.0f);
    ++created;
  });
  Tween::KillAll(true);
  EXPECT_EQ(created, 1);
  // Everything that existed before the call is gone, including the tweens from the first part; the
  // one made by the completion is left.
  EXPECT_EQ(Tween::ActiveCount(), 1u);

  int kills = 0;
  TweenHandle k = Tween::LocalMoveZ(T, 1.0f, 1.0f);
  k.OnKill([&] {
    ++kills;
    k.Kill(true);  // already going: nothing happens
    // Matches k, which is being killed at this moment, as well as the move left over from above.
    // The kill callback must not run a second time.
    Tween::Kill(&T);
  });
  k.Kill();
  EXPECT_EQ(kills, 1);

  int first = 0;
  int second = 0;
  TweenHandle r;
  r = Tween::LocalMoveX(T, 1.0f, 1.0f).OnUpdate([&] {
    ++first;
    // The callback replaces itself while it is running; the new one takes over at the next update,
    // so each counter reaches one.
    r.OnUpdate([&] { ++second; });  // replaces the callback that is running
  });
  World.Frames(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, HandlesOutliveTheirWorld) {
  TweenHandle h;
  {
    // Objects and tweens made in this scope belong to the inner world and end with it, while h
    // stays behind.
    TestWorld other;
    GameObject* go = GameObject::Create("go");
    h = Tween::LocalMoveX(go->GetTransform(), 1.0f, 1.0f);
    EXPECT_TRUE(h.IsActive());
    // Each world has its own tween system.
    EXPECT_NE(World->GetSystem<TweenSystem>(), (*other).GetSystem<TweenSystem>());
  }
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);
  h.Goto(0.5f);
  // A handle whose tween is gone reports a duration of zero, and the calls before this do nothing.
  EXPECT_EQ(h.Duration(), 0.0f);
}

}  // namespace
