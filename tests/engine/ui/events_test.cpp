/*
 * Calls press, move and release on the UI event system and checks which element a screen point
 * hits and which handler calls follow, in order. The fixture lays two squares on the same centre,
 * so a test can change one property and see whether the hit passes from the front square to the
 * back one. Recorders append to one shared log, which turns event order into a plain list to
 * compare. One test goes through the input state and world frames instead, and several put a
 * button on the front square to check its press, tint and click.
 */
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Records every pointer event it gets, by object name.
class Recorder : public Component, public IPointerHandler {
 public:
  // The log is held by reference, so recorders on different objects write to the same list and the
  // order between objects shows too. The list must exist whenever an event arrives.
  explicit Recorder(std::vector<std::string>& o_Log) : m_Log(o_Log) {}
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
  void OnBeginDrag(const PointerEventData& e) override {
    Add("begin");
    LastPress = e.PressPosition;
  }
  void OnDrag(const PointerEventData& e) override {
    Add("drag");
    LastDelta = e.Delta;
  }
  void OnEndDrag(const PointerEventData&) override { Add("end"); }
  // Each event overwrites these, so after several drags LastDelta belongs to the last one.
  glm::vec2 LastDelta{0.0f}, LastPress{0.0f};

 private:
  void Add(const char* i_What) { m_Log.push_back(GetGameObject().Name() + ":" + i_What); }
  std::vector<std::string>& m_Log;
};

class EventsTest : public UiTest {
 protected:
  // The back square is made first and so is the earlier sibling. Around the centre (540, 960) it
  // covers x 240 to 840, the front one x 440 to 640; an offset of 200 or 250 therefore leaves the
  // front square but stays on the back one.
  EventsTest() {
    m_Canvas = MakeCanvas();
    m_Back = MakeImage("back", m_Canvas->GetTransform(), {0, 0}, 600);
    m_Front = MakeImage("front", m_Canvas->GetTransform(), {0, 0}, 200);
  }
  Graphic* HitAt(glm::vec2 i_Point) { return Ui().Raycast(i_Point); }

  Canvas* m_Canvas;
  Image* m_Back;
  Image* m_Front;
  const glm::vec2 k_Centre{540, 960};
  std::vector<std::string> m_Log;
};

TEST_F(EventsTest, HitTestingFindsTheTopmostElementThatTakesThePointer) {
  EXPECT_EQ(HitAt(k_Centre), m_Front) << "later sibling is drawn on top";
  EXPECT_EQ(HitAt(k_Centre + glm::vec2(200, 0)), m_Back) << "outside the front square";
  EXPECT_EQ(HitAt({5, 5}), nullptr);

  // From here on each step spoils one condition, expects the hit to fall through to the back
  // square, then restores it, so that the next step tests its own condition alone.
  m_Front->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(HitAt(k_Centre), m_Back) << "sibling order decides";
  m_Front->GetTransform().SetAsLastSibling();

  m_Front->SetRaycastTarget(false);
  EXPECT_EQ(HitAt(k_Centre), m_Back) << "not a raycast target";
  m_Front->SetRaycastTarget(true);

  m_Front->GetGameObject().SetActive(false);
  EXPECT_EQ(HitAt(k_Centre), m_Back) << "inactive object";
  m_Front->GetGameObject().SetActive(true);

  m_Front->SetEnabled(false);
  EXPECT_EQ(HitAt(k_Centre), m_Back) << "disabled graphic";
  m_Front->SetEnabled(true);

  auto* group = m_Front->GetGameObject().AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(HitAt(k_Centre), m_Back) << "canvas group lets the pointer through";
  group->SetBlocksRaycasts(true);
  EXPECT_EQ(HitAt(k_Centre), m_Front);
}

TEST_F(EventsTest, ACanvasWithAHigherSortingOrderIsHitFirstWhateverItsCreationOrder) {
  Canvas* overlay = MakeCanvas("Overlay", 5);
  Image* popup = MakeImage("popup", overlay->GetTransform(), {0, 0}, 100);
  // Made last and large enough to cover the centre, so it would win if creation order counted.
  Canvas* under = MakeCanvas("Under", -1);
  MakeImage("underneath", under->GetTransform(), {0, 0}, 1000);
  EXPECT_EQ(HitAt(k_Centre), popup);
  // Now the popup's canvas sorts below the fixture's canvas, and the front square is hit again.
  overlay->SetSortingOrder(-5);
  EXPECT_EQ(HitAt(k_Centre), m_Front);
}

TEST_F(EventsTest, AMaskClipsHitsOutsideIt) {
  RectTransform* viewport = MakeRect("viewport", m_Canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0, 0}, {100, 100});
  viewport->GetGameObject().AddComponent<RectMask>();
  // The content spans x 140 to 940, but its 100-unit parent shows x 490 to 590. The point at x 690
  // lies inside the content and outside the mask; it is also clear of the front square, so the
  // back one answers.
  Image* content = MakeImage("content", *viewport, {0, 0}, 800);
  EXPECT_EQ(HitAt(k_Centre), content);
  EXPECT_EQ(HitAt(k_Centre + glm::vec2(150, 0)), m_Back) << "the part clipped away takes no pointer";
}

TEST_F(EventsTest, PressDragAndReleaseArriveInOrder) {
  m_Front->GetGameObject().AddComponent<Recorder>(m_Log);
  Ui().PointerPress(0, k_Centre);
  Ui().PointerMove(0, k_Centre + glm::vec2(4, 0));  // below the drag threshold
  EXPECT_EQ(m_Log, (std::vector<std::string>{"front:down"}));
  // This move crosses the threshold and yields two events at once, begin and then drag. The next
  // move yields a drag alone. The release is at the same point as the last move and adds no
  // further drag.
  Ui().PointerMove(0, k_Centre + glm::vec2(30, 0));
  Ui().PointerMove(0, k_Centre + glm::vec2(40, 5));
  Ui().PointerRelease(0, k_Centre + glm::vec2(40, 5));
  EXPECT_EQ(m_Log, (std::vector<std::string>{"front:down", "front:begin", "front:drag", "front:drag", "front:end",
                                             "front:up", "front:click"}));
  auto* recorder = m_Front->GetGameObject().GetComponent<Recorder>();
  // Delta is measured from the previous move, not from the press: (40, 5) minus (30, 0) is (10,
  // 5). The press position stays at the centre throughout.
  EXPECT_EQ(recorder->LastDelta, glm::vec2(10, 5));
  EXPECT_EQ(recorder->LastPress, k_Centre);
}

TEST_F(EventsTest, AClickNeedsTheReleaseOverTheElementItWentDownOn) {
  m_Front->GetGameObject().AddComponent<Recorder>(m_Log);
  m_Back->GetGameObject().AddComponent<Recorder>(m_Log);

  Ui().PointerPress(0, k_Centre);
  // No move comes before this release, yet the jump of 250 still counts as a drag: begin, drag and
  // end are delivered ahead of up. All go to the element that was pressed, and the back square's
  // recorder stays silent.
  Ui().PointerRelease(0, k_Centre + glm::vec2(250, 0));  // left the front square, over the back
  EXPECT_EQ(m_Log, (std::vector<std::string>{"front:down", "front:begin", "front:drag", "front:end", "front:up"}));

  m_Log.clear();
  Ui().PointerPress(0, k_Centre + glm::vec2(250, 0));
  Ui().PointerRelease(0, k_Centre);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"back:down", "back:begin", "back:drag", "back:end", "back:up"}))
      << "going up over another element clicks neither";

  m_Log.clear();
  Ui().PointerPress(0, k_Centre);
  // Without movement there is no drag to end, but up is still delivered, so a handler can drop its
  // pressed state even when no click follows.
  Ui().PointerRelease(0, k_Centre, /*canceled*/ true);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"front:down", "front:up"})) << "a canceled touch never clicks";
}

TEST_F(EventsTest, ALabelInsideAButtonPassesItsPointerToTheButton) {
  auto* button = m_Front->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  GameObject* label = GameObject::CreateWith<RectTransform>("label", &m_Front->GetTransform());
  label->AddComponent<Text>()->SetText("Play");
  // Fatal on purpose: if the point hit the button's own image, the rest would pass without testing
  // the label. The text has no handler of its own, so the press has to climb to the button on its
  // parent.
  ASSERT_EQ(HitAt(k_Centre), label->GetComponent<Text>());
  Ui().PointerPress(0, k_Centre);
  EXPECT_TRUE(button->IsPressed());
  Ui().PointerRelease(0, k_Centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, AButtonSubclassAddsDragEventsAndKeepsTheButtonsOwnHandling) {
  // The shape of a press-aware button: the button's handling first, then its own events.
  class PressAwareButton : public Button, public IPointerHandler {
   public:
    std::vector<std::string> Events;
    void OnPointerDown(const PointerEventData& e) override {
      // The base call comes first because it sets the pressed state; recorded before it, the event
      // would read "down" instead of "down(pressed)".
      Button::OnPointerDown(e);
      Events.push_back(IsPressed() ? "down(pressed)" : "down");
    }
    void OnPointerUp(const PointerEventData& e) override {
      Button::OnPointerUp(e);
      Events.push_back("up");
    }
    void OnBeginDrag(const PointerEventData&) override { Events.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { Events.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { Events.push_back("end"); }
  };
  auto* button = m_Front->GetGameObject().AddComponent<PressAwareButton>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  Ui().PointerPress(0, k_Centre);
  // 40 pixels start a drag but stay within the front square, which reaches 100 from its centre.
  // The dragged object is also the pressed one, so the press survives and the release still
  // clicks.
  Ui().PointerMove(0, k_Centre + glm::vec2(0, 40));
  Ui().PointerRelease(0, k_Centre + glm::vec2(0, 40));
  EXPECT_EQ(button->Events, (std::vector<std::string>{"down(pressed)", "begin", "drag", "end", "up"}));
  EXPECT_EQ(clicks, 1) << "its own drag does not cancel the click";
}

TEST_F(EventsTest, ADragTakenByAListAroundAButtonEndsThePressWithoutAClick) {
  // The list is a drag handler only; the button below handles down, up and click.
  class DragOnly : public Component, public virtual IBeginDragHandler, public virtual IDragHandler {
   public:
    int Drags = 0;
    void OnDrag(const PointerEventData&) override { ++Drags; }
  };
  auto* list = m_Back->GetGameObject().AddComponent<DragOnly>();
  // Passing true keeps the world pose, so the button stays under the centre point while the list
  // becomes its ancestor. The press then goes to the button and the drag climbs past it to the
  // list.
  m_Front->GetTransform().SetParent(&m_Back->GetTransform(), true);
  auto* button = m_Front->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });

  Ui().PointerPress(0, k_Centre);
  Ui().PointerMove(0, k_Centre + glm::vec2(0, 50));
  EXPECT_FALSE(button->IsPressed()) << "the drag took the press";
  Ui().PointerRelease(0, k_Centre + glm::vec2(0, 50));
  EXPECT_EQ(clicks, 0);
  // One move gives one drag; the release at the same point adds none.
  EXPECT_EQ(list->Drags, 1);
}

TEST_F(EventsTest, InputTouchesReachTheElementsThroughTheFrame) {
  m_World->AddSystem<InputSystem>();
  m_Front->GetGameObject().AddComponent<Recorder>(m_Log);
  // The input state is static and outlives a test, so it is cleared before and after; a leftover
  // touch would otherwise carry over from or into another test.
  Input::State().Clear();
  Input::State().PointerDown(0, k_Centre);
  // The press gets a frame of its own before the finger lifts, so down and up are handled in
  // separate frames.
  m_World.Frames(1);
  Input::State().PointerUp(0, k_Centre);
  m_World.Frames(2);
  Input::State().Clear();
  EXPECT_EQ(m_Log, (std::vector<std::string>{"front:down", "front:up", "front:click"}));
}

TEST_F(EventsTest, ADisabledButtonIsTintedAndIgnoresThePointer) {
  auto* button = m_Front->GetGameObject().AddComponent<Button>();
  ColorBlock colors;
  colors.DisabledColor = {0.5f, 0.5f, 0.5f, 0.4f};
  // With a multiplier of 1 the tint can be compared directly with the colours in the block.
  colors.ColorMultiplier = 1.0f;
  button->SetColors(colors);
  m_Front->SetColor({1.0f, 0.2f, 0.2f, 1.0f});
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });

  button->SetInteractable(false);
  EXPECT_EQ(m_Front->Color(), glm::vec4(1.0f, 0.2f, 0.2f, 1.0f)) << "the element keeps its own colour";
  EXPECT_EQ(m_Front->TintColor(), colors.DisabledColor) << "the disabled look shows at once";
  // The drawn colour is own colour times tint, per channel: red 1.0 × 0.5 = 0.5, green and blue
  // 0.2 × 0.5 = 0.1, alpha 1.0 × 0.4 = 0.4.
  EXPECT_EQ(m_Front->DrawColor(), glm::vec4(0.5f, 0.1f, 0.1f, 0.4f));
  Ui().PointerPress(0, k_Centre);
  Ui().PointerRelease(0, k_Centre);
  EXPECT_EQ(clicks, 0);

  button->SetInteractable(true);
  EXPECT_EQ(m_Front->TintColor(), colors.NormalColor);
  Ui().PointerPress(0, k_Centre);
  // The pressed tint fades in over time, so half a second is simulated before it is read. The
  // changes made by SetInteractable above are read without running a frame.
  m_World.Simulate(0.5f);
  EXPECT_EQ(m_Front->TintColor(), colors.PressedColor) << "after the fade";
  Ui().PointerRelease(0, k_Centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ANonInteractableGroupDisablesTheButtonsBelowIt) {
  // The parent of the back square is the canvas object, so a group placed there governs the button
  // on the front square as well.
  GameObject* screen = m_Back->GetGameObject().ParentObject();
  auto* group = screen->AddComponent<CanvasGroup>();
  auto* button = m_Front->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  group->SetInteractable(false);
  // A frame runs between changing the group and reading the button's state and tint.
  m_World.Frames(1);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(m_Front->TintColor(), button->Colors().DisabledColor);
  Ui().PointerPress(0, k_Centre);
  Ui().PointerRelease(0, k_Centre);
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  m_World.Frames(1);
  EXPECT_EQ(m_Front->TintColor(), button->Colors().NormalColor);
}

TEST_F(EventsTest, AClickHandlerThatThrowsIsLoggedAndThePointerIsReleased) {
  auto* button = m_Front->GetGameObject().AddComponent<Button>();
  button->OnClick.Add([] { throw std::runtime_error("boom"); });
  std::vector<std::string> lines;
  // The sink captures a local list by reference, so it must be removed before the test returns.
  Log::SetSink([&](eLogLevel, std::string_view i_Line) { lines.emplace_back(i_Line); });
  Ui().PointerPress(0, k_Centre);
  Ui().PointerRelease(0, k_Centre);
  // Removed ahead of the checks, because a failing ASSERT returns at once and would leave the sink
  // pointing at a dead list.
  Log::SetSink({});
  EXPECT_FALSE(button->IsPressed());
  // The exception does not leave PointerRelease; it ends up as exactly one log line carrying its
  // message.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
