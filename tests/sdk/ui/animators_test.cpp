/*
 * Tests the small UI animators, the constant rotators and the UV panners by running frames and
 * reading back the values they change. The animators share one base, so a table describes each as
 * a single number moving from Start to End, and the reset tests run the same steps over the whole
 * table. Those steps start the animation, let it run half-way, then reset the game or disable the
 * animator and compare the value. Whether a tween outlives a game reset depends on its id, which
 * the animator chooses.
 */
#include "sdk/core/game_manager_base.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/simple_rotator.h"
#include "sdk/core/tween_ids.h"
#include "sdk/ui/uv_panner.h"
#include "tests/sdk/ui/ui_fixture.h"

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

#include <functional>
#include <memory>
#include <string>

namespace ZandorSDKSlim::Animation {
namespace {

using testing::UiToolkitTest;

// What the game reset does to tweens and animators.
void GameReset() {
  // Tweens are killed before the event is raised, so none of them is left to write over the start
  // values the animators return to. Tweens with an excluded id run on.
  engine::Tween::KillAll(false, TweenIDs::IdsToExcludeFromGameReset());
  GameManagerBase::OnGameReset.Raise();
}

// One animator of the family, moving one number from Start to End over 1 s (linear).
struct AnimatorCase {
  const char* Name;
  std::function<AnimatorBase*(engine::GameObject&)> Add;
  // Reads one component to stand for the whole value, such as the x of a scale.
  std::function<float(engine::GameObject&)> Read;
  float Start;
  float End;
};

const AnimatorCase k_Cases[] = {
    {"Scaler",
     [](engine::GameObject& go) {
       auto* a = go.AddComponent<Scaler>();
       a->FinalScale = {3.f, 3.f, 3.f};
       return a;
     },
     [](engine::GameObject& go) { return go.GetTransform().LocalScale().x; }, 1.f, 3.f},
    {"Mover",
     [](engine::GameObject& go) {
       auto* a = go.AddComponent<Mover>();
       a->FinalPosition = {10.f, 0.f, 0.f};
       return a;
     },
     [](engine::GameObject& go) { return go.GetTransform().LocalPosition().x; }, 0.f, 10.f},
    {"Rotator",
     [](engine::GameObject& go) {
       auto* a = go.AddComponent<Rotator>();
       // A turn of 90 degrees about one axis reads back as a plain rising angle, without the jumps
       // Euler angles can make further round.
       a->FinalLocalRotation = {0.f, 90.f, 0.f};
       return a;
     },
     [](engine::GameObject& go) { return go.GetTransform().LocalEulerAngles().y; }, 0.f, 90.f},
    {"AnchorMover",
     [](engine::GameObject& go) {
       // Works on the anchored position, which only a RectTransform has; Make creates its objects
       // with one, so the cast in Read is valid.
       auto* a = go.AddComponent<AnchorMover>();
       a->FinalPosition = {100.f, 0.f, 0.f};
       return a;
     },
     [](engine::GameObject& go) { return static_cast<engine::RectTransform&>(go.GetTransform()).AnchoredPosition().x; },
     0.f, 100.f},
    {"TextBlinker",
     [](engine::GameObject& go) {
       auto* a = go.AddComponent<TextBlinker>();
       // The blinker colours the Text it is given, so the component is added and assigned before
       // the animator wakes. Black to white moves red from 0 to 1 while alpha stays at 1.
       a->Text = go.AddComponent<engine::Text>();
       a->Initial = {0.f, 0.f, 0.f, 1.f};
       a->Final = {1.f, 1.f, 1.f, 1.f};
       return a;
     },
     [](engine::GameObject& go) { return go.GetComponent<engine::Text>()->Color().r; }, 0.f, 1.f},
};

class AnimatorTest : public UiToolkitTest {
 protected:
  // Built as a template, so the animator wakes with its settings in place.
  AnimatorBase* Make(const AnimatorCase& i_Case, const std::function<void(AnimatorBase&)>& i_Configure = {}) {
    AnimatorBase* animator = nullptr;
    Object = engine::Instantiate(
        [&](engine::Transform* i_Parent) {
          engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Case.Name, i_Parent);
          animator = i_Case.Add(*go);
          animator->Ease = engine::eEase::Linear;
          animator->Duration = 1.f;
          // Runs last, so a test can replace the linear ease and the 1 s duration set above. An
          // empty function tests as false and is skipped.
          if (i_Configure) i_Configure(*animator);
          return go;
        },
        Canvas);
    return animator;
  }
  // Reads the object made last, so the case passed in must be the one given to that Make call.
  float Value(const AnimatorCase& i_Case) { return i_Case.Read(*Object); }

  engine::GameObject* Object = nullptr;
};

TEST_F(AnimatorTest, EveryMemberRestsAtItsStartAfterAGameResetOrAReEnable) {
  for (const AnimatorCase& c : k_Cases) {
    SCOPED_TRACE(c.Name);
    AnimatorBase* animator = Make(c);
    EXPECT_NEAR(Value(c), c.Start, 1e-3f);
    Frames(1);
    EXPECT_NEAR(Value(c), c.Start, 1e-3f) << "no play without PlayOnEnable";

    animator->StartAnimation();
    EXPECT_TRUE(animator->IsPlaying());
    Seconds(0.5f);
    // Half-way in a linear tween is the mean of both ends, 2 for a scale from 1 to 3. The margin
    // of 5 % of the range allows for whole frames.
    EXPECT_NEAR(Value(c), (c.Start + c.End) / 2.f, (c.End - c.Start) * 0.05f);
    GameReset();
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(Value(c), c.Start, 1e-3f);

    animator->StartAnimation();
    Seconds(0.5f);
    // Disabling differs from a reset: the value first jumps to the end, 3 for the scale, and
    // returns to its start only when the animator is enabled again.
    animator->SetEnabled(false);
    EXPECT_NEAR(Value(c), c.End, 1e-3f) << "stopping completes the tween";
    animator->SetEnabled(true);
    EXPECT_NEAR(Value(c), c.Start, 1e-3f);
    engine::GameObject::Destroy(Object);
    Frames(1);
  }
}

TEST_F(AnimatorTest, ASparedTableIdKeepsItsStateAndItsTweenThroughAGameReset) {
  for (const AnimatorCase& c : k_Cases) {
    SCOPED_TRACE(c.Name);
    AnimatorBase* animator = Make(c, [](AnimatorBase& a) {
      a.UseTweenTableID = true;
      a.TweenTableID = TweenIDsBase::NoKillOnReset;
    });
    // The id chosen from the table becomes the id of the tween, and -90 is among those GameReset
    // spares.
    EXPECT_EQ(animator->FinalID(), -90);
    animator->StartAnimation();
    Seconds(0.5f);
    const float midway = Value(c);
    GameReset();
    EXPECT_TRUE(animator->IsPlaying());
    // The animator must ignore the reset event too: restoring its start value would break a tween
    // that is still running.
    EXPECT_FLOAT_EQ(Value(c), midway);
    // 0.5 + 0.6 = 1.1 s in total, just past the 1 s duration.
    Seconds(0.6f);
    EXPECT_NEAR(Value(c), c.End, 1e-3f) << "the tween ran on";
    engine::GameObject::Destroy(Object);
    Frames(1);
  }
  // The Default table id (-80) is not spared.
  AnimatorBase* plain = Make(k_Cases[0], [](AnimatorBase& a) { a.UseTweenTableID = true; });
  plain->StartAnimation();
  Seconds(0.5f);
  GameReset();
  EXPECT_FALSE(plain->IsPlaying());
  EXPECT_FLOAT_EQ(Value(k_Cases[0]), 1.f);
}

TEST_F(AnimatorTest, StartTimeJumpsIntoTheTweenOnlyStrictlyInsideTheDuration) {
  struct Row {
    float StartTime;
    float ExpectedAfterOneFrame;  // scale 1 → 3 over 2 s
  };
  const float frame = 1.f / 60.f;
  // StartTime is a fraction of the duration: 0.5 of 2 s skips 1 s. The scale grows by 1 each
  // second, so it stands at 2 and then gains one frame, 1/60. At 0 and at 1 nothing is skipped,
  // and only that one frame shows.
  for (const Row& row : {Row{0.5f, 1.f + (1.f + frame)}, Row{0.f, 1.f + frame}, Row{1.f, 1.f + frame}}) {
    SCOPED_TRACE(row.StartTime);
    AnimatorBase* animator = Make(k_Cases[0], [&](AnimatorBase& a) {
      a.StartTime = row.StartTime;
      a.Duration = 2.f;
    });
    animator->StartAnimation();
    Frames(1);
    // A little more than one frame's growth of 0.0167, so a jump of a whole second cannot pass for
    // a normal start.
    EXPECT_NEAR(Value(k_Cases[0]), row.ExpectedAfterOneFrame, 0.02f);
    engine::GameObject::Destroy(Object);
    Frames(1);
  }
}

TEST_F(AnimatorTest, TweenIdsPlayOnEnableLoopsAndTheInitialScaleJump) {
  AnimatorBase* pulse = Make(k_Cases[0], [](AnimatorBase& a) {
    auto& scaler = static_cast<Scaler&>(a);
    scaler.PlayOnEnable = true;
    scaler.SetInitialScaleStart = true;
    scaler.InitialScale = {2.f, 2.f, 2.f};
    scaler.Id = 42;
    // With -1 the tween repeats without end, which is why it still plays after 3 s, three times
    // its duration.
    scaler.LoopCount = -1;
    scaler.LoopType = engine::eLoopType::Yoyo;
  });
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_FLOAT_EQ(Value(k_Cases[0]), 2.f) << "jumps to InitialScale first";
  Frames(1);
  EXPECT_TRUE(engine::Tween::IsTweening(42));
  Seconds(3.f);
  EXPECT_TRUE(pulse->Tween.IsPlaying()) << "endless loops";
  pulse->StopAnimation();
  // Stopping also frees the id, so a search for 42 finds nothing.
  EXPECT_FALSE(engine::Tween::IsTweening(42));

  // No id: the tween is not named.
  AnimatorBase* unnamed = Make(k_Cases[1]);
  unnamed->StartAnimation();
  EXPECT_EQ(unnamed->FinalID(), AnimatorBase::k_NoId);
  // k_NoId means that the tween gets no id at all. If it were used as an id, all unnamed tweens
  // could be found and killed together.
  EXPECT_FALSE(engine::Tween::IsTweening(AnimatorBase::k_NoId));
}

TEST_F(AnimatorTest, RandomStartTimeIsDrawnAtWake) {
  // A fixed seed makes the draw the same in each run.
  engine::Random::InitState(7);
  AnimatorBase* animator = Make(k_Cases[0], [](AnimatorBase& a) { a.RandomStartTime = true; });
  EXPECT_GE(animator->StartTime, 0.f);
  EXPECT_LE(animator->StartTime, 1.f);
  // The other cases leave StartTime unset and start from the beginning, so a value other than 0
  // shows that waking really drew one.
  EXPECT_NE(animator->StartTime, 0.f);
}

TEST_F(AnimatorTest, RotatorRunsWithTheSmallAnimatorsEarlyInTheFrame) {
  EXPECT_EQ(engine::ExecutionOrderOf<Rotator>(), -10);
}

TEST_F(UiToolkitTest, SimpleRotatorsTurnAtTheirSpeedInEachUpdatePhase) {
  using eUpdateType = SimpleRotator::eUpdateType;
  for (eUpdateType type : {eUpdateType::EachFrame, eUpdateType::EachPhysicsStep, eUpdateType::AfterFrame}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto* rotator = engine::GameObject::Create("spinner")->AddComponent<SimpleRotator>();
    rotator->UpdateType = type;
    rotator->Speed = 45.f;
    // The vector is not normalised, its length multiplies the speed: 45 × 2 = 90 degrees a second,
    // reached after 60 frames of 1/60 s.
    rotator->RotationVector = {0.f, 2.f, 0.f};
    Frames(60);
    // One step is 90/60 = 1.5 degrees, so the margin of 2 allows a phase to run one step more or
    // less than the others.
    EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().y, 90.f, 2.f);
    engine::GameObject::Destroy(&rotator->GetGameObject());
  }
  auto* v2 = engine::GameObject::Create("spinner")->AddComponent<SimpleRotatorV2>();
  v2->Speed = 30.f;
  v2->RotationVector = {0.f, 0.f, 1.f};
  Frames(60);
  EXPECT_NEAR(v2->GetTransform().LocalEulerAngles().z, 30.f, 0.5f);
}

TEST_F(UiToolkitTest, UVPannerScrollsItsOwnCopyOfTheMesh) {
  auto shared = engine::Mesh::Create(engine::MakeBox(), "quad");
  // A copy, not a reference: if the panner wrote to the shared mesh, a reference would change
  // along with it and the comparison would prove nothing.
  const std::vector<glm::vec2> original = shared->Data().UVs;
  ASSERT_FALSE(original.empty());
  engine::GameObject* go = engine::GameObject::Create("belt");
  auto* holder = go->AddComponent<engine::MeshRenderer>(shared, engine::Material::Create());
  auto* panner = go->AddComponent<UVPanner>();
  panner->MeshHolder = holder;
  panner->UVScale = {2.f, 1.f};
  panner->UVPanDirection = {0.f, 1.f};
  panner->AnimationSpeed = 0.5f;
  Frames(1);  // Start copies, then the first Update scrolls one frame
  ASSERT_NE(holder->SharedMesh(), shared);
  EXPECT_EQ(shared->Data().UVs, original) << "the shared mesh is untouched";
  Frames(59);
  // Fetched again through the holder, because the panner put its own copy of the mesh there in
  // place of the shared one.
  const std::vector<glm::vec2>& uvs = holder->SharedMesh()->Data().UVs;
  for (size_t i = 0; i < uvs.size(); ++i) {
    EXPECT_NEAR(uvs[i].x, original[i].x * 2.f, 1e-4f);
    // The offset is added after scaling and grows by the speed each second: 0.5 after 60 frames.
    // The vertical scale is 1, so only the offset shows here.
    EXPECT_NEAR(uvs[i].y, original[i].y + 0.5f, 1e-3f);
  }
}

TEST_F(UiToolkitTest, UVPannerPerformanceShowsTheOffsetOneFrameLate) {
  auto* panner = engine::GameObject::Create("water")->AddComponent<UVPannerPerformance>();
  panner->Material = engine::Material::Create();
  panner->AnimationDir = {1.f, 0.f};
  // Each frame advances the offset by 6/60 = 0.1.
  panner->AnimationSpeed = 6.f;
  Frames(1);
  // The material gets the offset before it is advanced: the first frame writes 0 and moves on to
  // 0.1, the second writes 0.1 and moves on to 0.2. The material therefore stays one step behind
  // Offset().
  EXPECT_EQ(panner->Material->TextureOffset, glm::vec2(0.f));
  Frames(1);
  EXPECT_NEAR(panner->Material->TextureOffset.x, 0.1f, 1e-5f);
  EXPECT_NEAR(panner->Offset().x, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace ZandorSDKSlim::Animation
