/*
 * Checks how queued pointer, mouse and key events become the input that game code reads. Events go
 * into the shared InputState, and nothing shows until a frame lets InputSystem apply them. A press
 * and its release never show in the same frame: the release waits for the next one, so short taps
 * are not lost. The left mouse button and finger 0 are the same pointer, while the other buttons
 * make no touch.
 */
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // The input state is shared by the whole process, so it is cleared on both sides of a test.
  // Without InputSystem in the world, Frames would leave the events queued.
  void SetUp() override {
    Input::State().Clear();
    m_World->AddSystem<InputSystem>();
  }
  void TearDown() override { Input::State().Clear(); }

  // The phases of every touch this frame, as "id:phase".
  std::vector<std::string> Phases() {
    // Indexed by the numeric value of the phase, so the order must match eTouchPhase.
    static const char* k_Names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    for (int i = 0; i < Input::TouchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      out.push_back(std::to_string(t.FingerId) + ":" + k_Names[static_cast<int>(t.Phase)]);
    }
    return out;
  }
  using V = std::vector<std::string>;

  testing::TestWorld m_World;
  InputState& m_State = Input::State();
};

TEST_F(InputTest, MouseDragIsATouchOfFingerZero) {
  m_State.MouseButtonDown(0, {100, 200});
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{"0:Began"});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));

  m_State.MouseMove({110, 195});
  m_State.MouseMove({130, 180});  // two moves in a frame add up
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{"0:Moved"});
  EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(130, 180));
  // The delta runs from the position shown last frame, 130 - 100 and 180 - 200, not from the
  // previous move event, which would give (20, -15).
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(30, -20));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(130, 180));

  m_World.Frames(1);  // nothing happened: held still
  EXPECT_EQ(Phases(), V{"0:Stationary"});
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));

  m_State.MouseButtonUp(0, {135, 180});
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{"0:Ended"});
  // The release carries its own position, so a lifted finger can still report movement: 135 - 130
  // = 5.
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(5, 0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  m_World.Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, DownAndUpInOneFrameShowBeganThenEnded) {
  m_State.PointerDown(0, {10, 10});
  m_State.PointerMove(0, {12, 10});
  m_State.PointerUp(0, {14, 10});
  m_World.Frames(1);
  // Began keeps its landing point; the move and lift come a frame later.
  EXPECT_EQ(Phases(), V{"0:Began"});
  EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(10, 10));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  m_World.Frames(1);
  // There is no Moved frame in between: the move to 12 and the lift at 14 are both folded into
  // Ended. The mouse queries follow although the events were sent as pointer events.
  EXPECT_EQ(Phases(), V{"0:Ended"});
  EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(14, 10));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{});
}

TEST_F(InputTest, TapTwiceInOneFrameGivesTwoTaps) {
  m_State.PointerDown(0, {1, 1});
  m_World.Frames(1);
  m_State.PointerUp(0, {1, 1});
  m_State.PointerDown(0, {5, 5});
  m_State.PointerUp(0, {5, 5});
  std::vector<V> frames;
  for (int i = 0; i < 4; ++i) {
    m_World.Frames(1);
    frames.push_back(Phases());
  }
  // The first lift ends the touch already showing. The second landing waits a frame because finger
  // 0 has just ended, and its lift waits one more because it has just begun. The fourth frame is
  // empty.
  EXPECT_EQ(frames, (std::vector<V>{{"0:Ended"}, {"0:Began"}, {"0:Ended"}, {}}));
}

TEST_F(InputTest, FingersAreIndependentAndOrderedByLanding) {
  m_State.PointerDown(3, {50, 50});
  m_World.Frames(1);
  m_State.PointerDown(1, {60, 60});
  m_State.PointerMove(3, {55, 50});
  m_World.Frames(1);
  // The list follows landing order, not finger number, so 3 comes before 1. Once 3 is gone, finger
  // 1 moves to index 0; code that follows a finger must compare FingerId, not the index.
  EXPECT_EQ(Phases(), (V{"3:Moved", "1:Began"}));
  EXPECT_FALSE(Input::GetMouseButton(0));  // only finger 0 stands for the mouse
  m_State.PointerUp(3, {55, 50});
  m_World.Frames(1);
  EXPECT_EQ(Phases(), (V{"3:Ended", "1:Stationary"}));
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{"1:Stationary"});
}

TEST_F(InputTest, HoverMovesTheMouseWithoutATouch) {
  m_State.MouseMove({7, 8});
  m_World.Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), glm::vec2(7, 8));
  m_State.MouseButtonDown(1, {7, 8});
  m_World.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::TouchCount(), 0);  // the right button is not a finger
}

TEST_F(InputTest, CancelAllReleasesPointersAndKeysIncludingQueuedOnes) {
  m_State.PointerDown(0, {1, 1});
  m_State.KeyDown(eKeyCode::Space);
  m_World.Frames(1);
  m_State.PointerDown(2, {3, 3});  // queued, not applied yet
  m_State.CancelAll();
  m_World.Frames(1);
  // Finger 0 was already down, so it is cancelled at once. Finger 2 had only a queued landing,
  // which still shows as Began, and its cancel follows a frame later. A listener therefore gets a
  // beginning for each cancelled touch.
  EXPECT_EQ(Phases(), (V{"0:Canceled", "2:Began"}));
  EXPECT_TRUE(Input::GetKeyUp(eKeyCode::Space));
  EXPECT_FALSE(Input::GetMouseButton(0));
  m_World.Frames(1);
  EXPECT_EQ(Phases(), V{"2:Canceled"});
  m_World.Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysShowDownThenUpAndIgnoreRepeats) {
  m_State.KeyDown(eKeyCode::A);
  m_State.KeyDown(eKeyCode::A);  // auto-repeat
  m_State.KeyUp(eKeyCode::A);
  m_World.Frames(1);
  // The repeated press adds no second down, and the release is held back because the key went down
  // this frame. Down and up are each true for a single frame.
  EXPECT_TRUE(Input::GetKeyDown(eKeyCode::A));
  EXPECT_TRUE(Input::GetKey(eKeyCode::A));
  EXPECT_FALSE(Input::GetKeyUp(eKeyCode::A));
  m_World.Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(eKeyCode::A));
  EXPECT_FALSE(Input::GetKey(eKeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(eKeyCode::A));
  EXPECT_FALSE(Input::GetKey(eKeyCode::B));
  m_World.Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(eKeyCode::A));
}

TEST_F(InputTest, OutOfRangeReadsAreSafe) {
  // A bad touch index throws, while an unknown button or key just reads as not pressed.
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetKey(eKeyCode::None));
  m_State.MouseButtonDown(9, {0, 0});  // an unknown button is dropped
  // Checked without running a frame: the event was refused on arrival, not skipped later.
  EXPECT_EQ(m_State.PendingEventCount(), 0u);
}

TEST(InputSystemTest, AWorldTornDownWithAFingerHeldLeavesNoInputForTheNextWorld) {
  Input::State().Clear();
  {
    testing::TestWorld first;
    first->AddSystem<InputSystem>();
    Input::State().PointerDown(3, {50, 60});
    Input::State().KeyDown(eKeyCode::Space);
    first.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    Input::State().PointerMove(3, {70, 60});  // queued, never applied by this world
  }
  // The block has just destroyed the first world and nothing here calls Clear, so the teardown
  // itself must have dropped the held finger, the key and the queued move.
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::State().PendingEventCount(), 0u);
  EXPECT_FALSE(Input::GetKey(eKeyCode::Space));

  testing::TestWorld next;
  next->AddSystem<InputSystem>();
  Input::State().PointerDown(3, {10, 10});
  next.Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // Had finger 3 still counted as down, this landing would not start a new touch.
  EXPECT_EQ(Input::GetTouch(0).Phase, eTouchPhase::Began) << "the same finger lands afresh";
  EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(10, 10));
}

TEST(ScreenTest, SizeStaysUsableWhenMinimised) {
  // Zero sizes become 1, which keeps divisions by width or height defined, and a zero dpi falls
  // back to the default.
  Screen::SetSize(0, 0, 0.0f);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  EXPECT_EQ(Screen::Dpi(), Screen::k_DefaultDpi);
  // The size is static, so it is put back for the tests that follow.
  Screen::Reset();
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
}

}  // namespace
}  // namespace engine
