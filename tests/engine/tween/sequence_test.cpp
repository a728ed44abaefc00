/*
 * Builds sequences of tweens, intervals and callbacks, advances them in quarter-second frames and
 * compares transforms and call logs with values worked out from the timeline. Append places a part
 * at the end, Join starts it together with the previous part, and the insert calls use an absolute
 * time. The tests then cover looping, completing, killing, jumping, nesting and a target destroyed
 * midway. Parts take their start value when their turn comes, which is why a later move continues
 * from where the earlier one ended.
 */
#include "tests/engine/tween/tween_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using SequenceTest = engine::testing::TweenFixture;

namespace {

TEST_F(SequenceTest, PartsAndCallbacksRunInTimelineOrder) {
  std::vector<std::string> log;
  Sequence s = Tween::CreateSequence();
  s.Append(Tween::LocalMoveX(T, 1.0f, 1.0f).SetEase(eEase::Linear).OnComplete([&] { log.push_back("move1"); }))
      .AppendCallback([&] { log.push_back("cb@1"); })
      .AppendInterval(0.5f)
      .Append(Tween::LocalMoveX(T, 3.0f, 1.0f).SetEase(eEase::Linear))
      .Join(Tween::Scale(T, 2.0f, 0.5f).SetEase(eEase::Linear))
      .InsertCallback(0.25f, [&] { log.push_back("cb@0.25"); })
      .OnComplete([&] { log.push_back("sequence"); });
  // Move 1 + interval 0.5 + move 1. The joined scale fits inside the second move, and callbacks
  // take no time.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  World.Frames(2);  // 0.5 s
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 0.5f);
  // The inserted callback was added last but fires first, because order follows time on the
  // timeline.
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.25"}));
  World.Frames(2);  // 1.0 s: the first move ends, then the callback at its end
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.25", "move1", "cb@1"}));
  World.Frames(2);  // 1.5 s: the interval is over; the second move starts from where the first ended
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
  World.Frames(1);  // 1.75 s: joined scale runs with the second move
  // A quarter of the way from 1 to 3 is 1.5; the scale lasts 0.5 s, so it is halfway from 1 to 2.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(T.LocalScale().x, 1.5f);
  World.Frames(3);  // 2.5 s
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(T.LocalScale().x, 2.0f);
  EXPECT_EQ(log.back(), "sequence");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoLoopsPlayBackwards) {
  Sequence restart = Tween::CreateSequence();
  restart.Append(Tween::LocalMoveX(T, 2.0f, 1.0f).SetEase(eEase::Linear))
      .Append(Tween::LocalMoveY(T, 2.0f, 1.0f).SetEase(eEase::Linear))
      .SetLoops(2);
  World.Frames(7);  // 1.75 s
  // The x move is finished and the y move is three quarters through: 0.75 * 2 = 1.5.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 1.5f);
  World.Frames(2);  // 2.25 s: second loop, back at the start
  // The second loop is 0.25 s in, so x has been rewound and moved to 0.5, while y waits at 0 for
  // its turn.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 0.0f);
  World.Frames(7);  // 4 s
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 2.0f);
  EXPECT_FALSE(restart.IsActive());

  // A fresh object, since the first sequence left T at (2, 2).
  GameObject* other = GameObject::Create("other");
  Transform& o = other->GetTransform();
  int ends = 0;
  Sequence yoyo = Tween::CreateSequence();
  yoyo.Append(Tween::LocalMoveX(o, 2.0f, 1.0f).SetEase(eEase::Linear))
      .Append(Tween::LocalMoveY(o, 2.0f, 1.0f).SetEase(eEase::Linear))
      .AppendCallback([&] { ++ends; })
      .SetLoops(2, eLoopType::Yoyo);
  World.Frames(10);  // 2.5 s: half a second back from the end
  // Playing back from 2 s, 2.5 s corresponds to 1.5 s on the timeline: x is still complete and y
  // is halfway.
  EXPECT_FLOAT_EQ(o.LocalPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(o.LocalPosition().y, 1.0f);
  World.Frames(4);  // 3.5 s
  // 3.5 s corresponds to 0.5 s on the timeline, so y is fully undone and x is halfway back.
  EXPECT_FLOAT_EQ(o.LocalPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(o.LocalPosition().y, 0.0f);
  World.Frames(2);
  EXPECT_EQ(o.LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(ends, 1) << "callbacks fire on forward passes only";
}

TEST_F(SequenceTest, CompleteRunsPendingCallbacksAndKillByIdEndsTheWholeSequence) {
  std::vector<std::string> log;
  Sequence s = Tween::CreateSequence();
  s.Append(Tween::LocalMoveX(T, 5.0f, 1.0f))
      .AppendCallback([&] { log.push_back("end"); })
      .OnComplete([&] { log.push_back("done"); });
  World.Frames(1);
  // Called after 0.25 s, so the callback at 1 s is still outstanding. It has to run before the
  // sequence's own OnComplete.
  s.Complete();
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"end", "done"}));

  Sequence k = Tween::CreateSequence();
  TweenHandle inner = Tween::LocalMoveY(T, 5.0f, 1.0f);
  k.Append(inner).SetId(7);
  World.Frames(1);
  inner.Kill();  // refused: a part is controlled through its sequence
  EXPECT_TRUE(inner.IsActive());
  EXPECT_FALSE(Tween::IsTweening(&T)) << "parts are not top-level tweens";
  // The sequence counts as one tween; its part adds nothing to the number.
  EXPECT_EQ(Tween::Kill(7), 1);
  EXPECT_FALSE(k.IsActive());
  // The part's handle is checked after another frame, not straight after the kill.
  World.Frames(1);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, NestedSequencesDelaysAsOffsetsAndGoto) {
  Sequence inner = Tween::CreateSequence();
  inner.Append(Tween::LocalMoveY(T, 1.0f, 0.5f).SetEase(eEase::Linear))
      .Append(Tween::LocalMoveY(T, 0.0f, 0.5f).SetEase(eEase::Linear));
  Sequence outer = Tween::CreateSequence();
  outer.Append(Tween::LocalMoveX(T, 2.0f, 1.0f).SetEase(eEase::Linear))
      .Append(inner)
      .Append(Tween::LocalMoveZ(T, 1.0f, 1.0f).SetEase(eEase::Linear).SetDelay(0.5f));
  // Move 1 + inner sequence 1 + delay 0.5 + move 1; inside a sequence a delay takes up time like
  // an interval.
  EXPECT_FLOAT_EQ(outer.Duration(), 3.5f);
  outer.Goto(1.25f);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 2.0f);
  // Goto applies values at once. 1.25 s is 0.25 s into the inner sequence, halfway up its first
  // move.
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 0.5f);
  World.Frames(2);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 0.5f) << "paused by Goto";
  outer.Play();
  World.Frames(2);  // 1.75 s: the inner sequence is on its way down
  // The inner sequence is now at 0.75 s, halfway down, which gives the same 0.5 as on the way up.
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 0.5f);
  World.Frames(3);  // 2.5 s: the delayed move has not begun
  EXPECT_FLOAT_EQ(T.LocalPosition().z, 0.0f);
  World.Frames(2);  // 3 s
  EXPECT_FLOAT_EQ(T.LocalPosition().z, 0.5f);
  outer.Goto(0.5f);  // back: earlier parts are rewound
  // Halfway through the first move; the inner and delayed parts have not begun at this time, so y
  // and z return to 0.
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(T.LocalPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(T.LocalPosition().z, 0.0f);
}

TEST_F(SequenceTest, APartWithADestroyedTargetIsSkipped) {
  GameObject* doomed = GameObject::Create("doomed");
  int completes = 0;
  Sequence s = Tween::CreateSequence();
  s.Append(Tween::LocalMoveX(doomed->GetTransform(), 1.0f, 1.0f))
      .Join(Tween::LocalMoveX(T, 1.0f, 1.0f))
      .OnComplete([&] { ++completes; });
  // Lets both parts begin before one loses its target.
  World.Frames(1);
  GameObject::Destroy(doomed);
  // Reaches 1.25 s, past the end of both parts. The surviving part must finish and the sequence
  // must still complete once.
  World.Frames(4);
  EXPECT_FLOAT_EQ(T.LocalPosition().x, 1.0f);
  EXPECT_EQ(completes, 1);
}

}  // namespace
