/*
 * Drives three widgets, a button with extra pointer events and a disabled look, a sliding on/off
 * switch and a two-picture toggle, and reads back colours, knob positions, active flags and the
 * order of callbacks. The two fixtures build the widget with its children in SetUp, so the lookups
 * that gather those children find them in place. Input comes either as pointer calls on the UI
 * system or by raising a button's click event directly. Colours and the click callback's effects
 * are checked at once, while a sliding knob needs time to pass first.
 */
#include "sdk/ui/extended_button.h"
#include "sdk/ui/image_toggle.h"
#include "sdk/ui/toggle_button.h"
#include "tests/sdk/ui/ui_fixture.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <string>
#include <vector>

namespace ZandorSDKSlim::UI {
namespace {

using testing::UiToolkitTest;

// A button with an icon and two texts below it. The four elements have different colours, so each
// tint can be told apart from the others, and the button is the target of the simulated pointer.
class ExtendedButtonTest : public UiToolkitTest {
 protected:
  void SetUp() override {
    UiToolkitTest::SetUp();
    engine::RectTransform* rect = MakeRect("Button", nullptr, {0.f, 0.f}, {300.f, 120.f});
    Face = rect->GetGameObject().AddComponent<engine::Image>();
    Face->SetColor({0.2f, 0.6f, 1.f, 1.f});
    Button = rect->GetGameObject().AddComponent<ExtendedButton>();
    Icon = MakeRect("Icon", rect)->GetGameObject().AddComponent<engine::Image>();
    Icon->SetColor({1.f, 0.8f, 0.2f, 1.f});
    // The icon lies over the button, so it is left out of pointer hits and does not take the press
    // meant for the button.
    Icon->SetRaycastTarget(false);
    Label = MakeRect("Label", rect)->GetGameObject().AddComponent<engine::Text>();
    Label->SetColor({1.f, 1.f, 1.f, 1.f});
    Label->SetOutlineColor({0.f, 0.f, 0.4f, 1.f});
    Plain = MakeRect("Plain", rect)->GetGameObject().AddComponent<engine::Text>();
    // Turning rich text off sets this text apart from Label. The look test then finds one entry in
    // each of the two text lists.
    Plain->SetRichText(false);
    Plain->SetColor({0.5f, 1.f, 0.5f, 1.f});
    Frames(1);
  }
  engine::UiSystem& Ui() { return engine::UiSystem::Of(**World); }

  engine::Image* Face = nullptr;
  engine::Image* Icon = nullptr;
  engine::Text* Label = nullptr;
  engine::Text* Plain = nullptr;
  ExtendedButton* Button = nullptr;
};

TEST_F(ExtendedButtonTest, PressReleaseAndDragEventsFollowTheButtonsOwnHandling) {
  std::vector<std::string> calls;
  // The pressed state is read inside the callback and written into the recorded string. The
  // expected list thus fixes the moment of the state change as well as the order: pressed during
  // the down event, no longer pressed during the up event.
  Button->OnDownEvent.Add([&](const engine::PointerEventData& e) {
    calls.push_back(Button->IsPressed() ? "OnDownEvent(pressed)" : "OnDownEvent");
    EXPECT_EQ(e.Position, glm::vec2(540.f, 960.f));
  });
  Button->onDown.Add([&] { calls.push_back("onDown"); });
  Button->OnBeginDragEvent.Add([&](const engine::PointerEventData&) { calls.push_back("OnBeginDragEvent"); });
  Button->OnDragEvent.Add([&](const engine::PointerEventData&) { calls.push_back("OnDragEvent"); });
  Button->OnEndDragEvent.Add([&](const engine::PointerEventData&) { calls.push_back("OnEndDragEvent"); });
  Button->OnUpEvent.Add([&](const engine::PointerEventData&) {
    calls.push_back(Button->IsPressed() ? "OnUpEvent(pressed)" : "OnUpEvent");
  });
  Button->onUp.Add([&] { calls.push_back("onUp"); });
  Button->OnClick.Add([&] { calls.push_back("click"); });

  // One press, one move of 30 units and one release must produce the whole sequence. The single
  // move yields both the begin-drag and the drag event.
  Ui().PointerPress(0, {540.f, 960.f});
  Ui().PointerMove(0, {570.f, 960.f});
  Ui().PointerRelease(0, {570.f, 960.f});
  // The button's own state changes before the extra events are raised; a drag it handles
  // itself keeps the click.
  const std::vector<std::string> expected = {"OnDownEvent(pressed)", "onDown", "OnBeginDragEvent", "OnDragEvent",
                                             "OnEndDragEvent",       "OnUpEvent", "onUp",           "click"};
  EXPECT_EQ(calls, expected);
}

TEST_F(ExtendedButtonTest, DisabledLookTintsEveryListedElementButTheOwnPicture) {
  // The lists are checked before any colour, because an element missing from them would not be
  // tinted at all.
  Button->SetUpLook();
  ASSERT_EQ(Button->m_OriginalImage.Get(), Face);
  ASSERT_EQ(Button->m_Images.size(), 2u);  // the face and the icon
  ASSERT_EQ(Button->m_RichTexts.size(), 1u);
  ASSERT_EQ(Button->m_Texts.size(), 1u);
  engine::ColorBlock colors;
  // The tint multiplies each component, alpha included. The icon's (1, 0.8, 0.2, 1) becomes (0.5,
  // 0.4, 0.1, 0.5), and the label's outline (0, 0, 0.4, 1) becomes (0, 0, 0.2, 0.5).
  colors.DisabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  Button->SetColors(colors);
  const glm::vec4 face = Face->Color();

  Button->SetInteractable(false);
  EXPECT_FALSE(Button->Interactable());
  EXPECT_EQ(Face->Color(), face) << "the button's own tint handles its picture";
  EXPECT_EQ(Icon->Color(), glm::vec4(0.5f, 0.4f, 0.1f, 0.5f));
  EXPECT_EQ(Label->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Label->OutlineColor(), glm::vec4(0.f, 0.f, 0.2f, 0.5f));
  EXPECT_EQ(Plain->Color(), glm::vec4(0.25f, 0.5f, 0.25f, 0.5f));

  // Disabling twice does not darken further: the stored colours are the reference.
  Button->SetInteractable(false);
  EXPECT_EQ(Icon->Color(), glm::vec4(0.5f, 0.4f, 0.1f, 0.5f));
  // Enabling gives back the full colours, outline included, even after two disables in a row.
  Button->SetInteractable(true);
  EXPECT_EQ(Icon->Color(), glm::vec4(1.f, 0.8f, 0.2f, 1.f));
  EXPECT_EQ(Label->OutlineColor(), glm::vec4(0.f, 0.f, 0.4f, 1.f));
  EXPECT_EQ(Plain->Color(), glm::vec4(0.5f, 1.f, 0.5f, 1.f));
}

// A switch: a button, a title, two places and the two-picture knob.
class ToggleButtonTest : public UiToolkitTest {
 protected:
  void SetUp() override {
    UiToolkitTest::SetUp();
    engine::RectTransform* root = MakeRect("Toggle", nullptr, {0.f, 0.f}, {200.f, 80.f});
    Root = &root->GetGameObject();
    Root->AddComponent<engine::Image>();
    Root->AddComponent<engine::Button>();
    // The title and the two places are found by these names, so a rename here breaks the lookup
    // and the tests that rest on it.
    MakeRect("Title", root)->GetGameObject().AddComponent<engine::Text>();
    MakeRect("offPosition", root, {-50.f, 0.f});
    MakeRect("onPosition", root, {50.f, 0.f});
    engine::RectTransform* knob = MakeRect("Knob", root, {-50.f, 0.f}, {70.f, 70.f});
    Knob = &knob->GetGameObject();
    Pictures = Knob->AddComponent<ImageToggle>();
    Pictures->OnImage = MakeRect("On", knob)->GetGameObject().AddComponent<engine::Image>();
    Pictures->OffImage = MakeRect("Off", knob)->GetGameObject().AddComponent<engine::Image>();
    Toggle = Root->AddComponent<ToggleButton>();
    // Runs after the children and the button exist, since it looks them up. AddComponent has
    // already enabled the toggle without references, hence the switch off and on that follows.
    Toggle->SetReferences();
    // As a scene would wake it: with its references set.
    Toggle->SetEnabled(false);
    Toggle->SetEnabled(true);
  }
  // The knob and the two places share one parent, so this value compares directly with their -50
  // and 50.
  float KnobX() const { return Knob->GetTransform().LocalPosition().x; }
  // Raises the button's event without a pointer or a hit test, so it can also be used while the
  // toggle is disabled.
  void Click() {
    Toggle->m_Button->OnClick.Raise();
  }

  engine::GameObject* Root = nullptr;
  engine::GameObject* Knob = nullptr;
  ImageToggle* Pictures = nullptr;
  ToggleButton* Toggle = nullptr;
};

TEST_F(ToggleButtonTest, ReferencesComeFromTheNamedChildren) {
  EXPECT_EQ(Toggle->m_Button.Get(), Root->GetComponent<engine::Button>());
  EXPECT_EQ(Toggle->m_ToggleImage.Get(), Pictures);
  // Stops the test here if the title was not found, as the next line dereferences it.
  ASSERT_TRUE(Toggle->m_Title);
  EXPECT_EQ(Toggle->m_Title->GetGameObject().Name(), "Title");
  EXPECT_EQ(Toggle->m_OffPosition->GetGameObject().Name(), "offPosition");
  EXPECT_EQ(Toggle->m_OnPosition->GetGameObject().Name(), "onPosition");
}

TEST_F(ToggleButtonTest, SetTellsThePreviousCallbackThenInstallsTheNewOne) {
  std::vector<std::string> told;
  Toggle->Set("Sound", false, [&](bool on) { told.push_back(std::string("first:") + (on ? "on" : "off")); });
  // The second Set reports its new value, true, to the callback still installed, which gives
  // "first:on". The new callback is not told about the value it arrives with; it first hears of
  // the click below.
  Toggle->Set("Music", true, [&](bool on) { told.push_back(std::string("second:") + (on ? "on" : "off")); });
  EXPECT_EQ(Toggle->m_Title->GetText(), "Music");
  EXPECT_EQ(told, (std::vector<std::string>{"first:on"}));
  EXPECT_FLOAT_EQ(KnobX(), 50.f) << "Set places the knob at once";
  EXPECT_TRUE(Pictures->OnImage->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Pictures->OffImage->GetGameObject().ActiveSelf());

  // The click flips the state and tells the callback immediately, while the knob is still at 50.
  // It reaches -50 within the 0.3 seconds waited next.
  Click();
  EXPECT_EQ(told.back(), "second:off");
  EXPECT_FALSE(Toggle->IsOn());
  EXPECT_FLOAT_EQ(KnobX(), 50.f) << "a click slides the knob";
  Seconds(0.3f);
  EXPECT_NEAR(KnobX(), -50.f, 1e-3f);
  EXPECT_TRUE(Pictures->OffImage->GetGameObject().ActiveSelf());
}

TEST_F(ToggleButtonTest, DisablingRemovesEveryClickListenerAndEnablingReappliesTheStateAtOnce) {
  int others = 0;
  Toggle->m_Button->OnClick.Add([&] { ++others; });
  Toggle->SetState(true, true);
  Frames(3);  // mid-slide
  // Disabling clears the button's whole click list, so a listener added from elsewhere is lost
  // with the toggle's own and has to be added again by its owner.
  Toggle->SetEnabled(false);
  Click();
  EXPECT_EQ(others, 0) << "another part's listener is gone too";
  EXPECT_TRUE(Toggle->IsOn()) << "the state survives disabling";

  Toggle->SetEnabled(true);
  EXPECT_FLOAT_EQ(KnobX(), 50.f) << "no animation when re-enabled";
  // Long enough for a leftover slide to move the knob away from 50. The click after it shows that
  // enabling put the toggle's own listener back.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(KnobX(), 50.f) << "the interrupted slide does not come back";
  Click();
  EXPECT_FALSE(Toggle->IsOn());
}

// Works without the UI fixture: a bare world is enough, declared first because the objects are
// created in it. Set and Toggle are each followed by a check of both pictures, so a state with two
// shown or none would fail.
TEST(ImageToggleTest, ExactlyOnePictureShows) {
  engine::testing::TestWorld world;
  auto* toggle = engine::GameObject::Create("toggle")->AddComponent<ImageToggle>();
  engine::GameObject* on = engine::GameObject::CreateWith<engine::RectTransform>("on", &toggle->GetTransform());
  engine::GameObject* off = engine::GameObject::CreateWith<engine::RectTransform>("off", &toggle->GetTransform());
  toggle->OnImage = on->AddComponent<engine::Image>();
  toggle->OffImage = off->AddComponent<engine::Image>();
  toggle->Set(false);
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_FALSE(on->ActiveSelf());
  toggle->Toggle();
  EXPECT_TRUE(toggle->m_State);
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
}

}  // namespace
}  // namespace ZandorSDKSlim::UI
