/*
 * Plays menu show and hide animations, a sprite flight and a money bill's hop and flight, and
 * checks where each one ends. An animation is started by one call, simulated seconds then pass,
 * and alpha, position, scale or size is read back. Waits are chosen against the configured times:
 * shorter ones interrupt an animation, longer ones let it finish. The menu tests share a helper
 * that builds a panel with a known resting look, to which a show has to return.
 */
#include "sdk/ui/menu_animator.h"
#include "sdk/ui/sprite_lerp_anim.h"
#include "sdk/ui/tweenable_money_bill.h"
#include "tests/sdk/ui/ui_fixture.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ZandorSDKSlim::Animation {
namespace {

using testing::UiToolkitTest;
using eType = MenuAnimator::AnimationData::eType;

class MenuAnimatorTest : public UiToolkitTest {
 protected:
  // Builds a panel resting at (10, 20) with a picture at alpha 0.8. Hide is a copy of show with
  // only its type changed, so both take 0.3 seconds. Each call replaces Rect, and Picture too when
  // one is asked for, so they refer to the latest panel.
  MenuAnimator* MakeElement(eType i_Show, eType i_Hide, bool i_Picture = true) {
    engine::RectTransform* rect = MakeRect("Panel", nullptr, {10.f, 20.f});
    Rect = rect;
    if (i_Picture) {
      Picture = rect->GetGameObject().AddComponent<engine::Image>();
      Picture->SetColor({1.f, 0.5f, 0.f, 0.8f});
    }
    auto* animator = rect->GetGameObject().AddComponent<MenuAnimator>();
    animator->m_ShowAnimation.Type = i_Show;
    animator->m_ShowAnimation.Time = 0.3f;
    animator->m_ShowAnimation.Ease = engine::eEase::Linear;
    // Has the same x as the resting place, so a move changes y alone, between 20 and -900.
    animator->m_ShowAnimation.Position = {10.f, -900.f};
    animator->m_HideAnimation = animator->m_ShowAnimation;
    animator->m_HideAnimation.Type = i_Hide;
    return animator;
  }
  engine::RectTransform* Rect = nullptr;
  engine::Image* Picture = nullptr;
};

TEST_F(MenuAnimatorTest, FullTimesAddDelayToTime) {
  MenuAnimator* animator = MakeElement(eType::Fade, eType::Fade);
  animator->m_HideAnimation.Time = 0.3f;
  animator->m_HideAnimation.Delay = 0.2f;
  animator->m_ShowAnimation.Time = 0.25f;
  animator->m_ShowAnimation.Delay = 0.f;
  EXPECT_FLOAT_EQ(animator->FullTimeHide(), 0.5f);
  EXPECT_FLOAT_EQ(animator->FullTimeShow(), 0.25f);
}

TEST_F(MenuAnimatorTest, RepeatedShowsRestoreTheRestingLookFirst) {
  // Each type is interrupted twice at 0.1 of its 0.3 seconds. If a restart took the half-way look
  // as the resting one, the last show would end short, for example at an alpha below 0.8. Alpha,
  // position and scale are checked for each type, so a change to a property the type should leave
  // alone is noticed as well.
  for (eType type : {eType::Fade, eType::MoveAnchor, eType::Scale}) {
    SCOPED_TRACE(static_cast<int>(type));
    MenuAnimator* animator = MakeElement(type, type);
    animator->StartShowAnimation();
    Seconds(0.1f);
    animator->StartShowAnimation();  // interrupted mid-way: starts again from the rest look
    Seconds(0.1f);
    animator->StartShowAnimation();
    Seconds(0.5f);
    EXPECT_NEAR(Picture->Color().a, 0.8f, 1e-4f);
    EXPECT_NEAR(Rect->AnchoredPosition().y, 20.f, 1e-3f);
    EXPECT_NEAR(Rect->LocalScale().x, 1.f, 1e-4f);

    // The hide leaves the panel transparent, moved away or shrunk to nothing. The show after it
    // must get back to the resting look from there, not take the hidden one for it.
    animator->StartHideAnimation();
    Seconds(0.5f);
    switch (type) {
      case eType::Fade: EXPECT_NEAR(Picture->Color().a, 0.f, 1e-4f); break;
      case eType::MoveAnchor: EXPECT_NEAR(Rect->AnchoredPosition().y, -900.f, 1e-3f); break;
      default: EXPECT_NEAR(Rect->LocalScale().x, 0.f, 1e-4f); break;
    }
    animator->StartShowAnimation();
    Seconds(0.5f);
    EXPECT_NEAR(Picture->Color().a, 0.8f, 1e-4f);
    EXPECT_NEAR(Rect->AnchoredPosition().y, 20.f, 1e-3f);
    EXPECT_NEAR(Rect->LocalScale().x, 1.f, 1e-4f);
    // Removes the panel before the next type builds its own. Rect and Picture must not be used
    // between here and the next MakeElement.
    engine::GameObject::Destroy(&Rect->GetGameObject());
    Frames(1);
  }
}

TEST_F(MenuAnimatorTest, AnimationsRunOnUnscaledTime) {
  MenuAnimator* animator = MakeElement(eType::Scale, eType::Scale);
  engine::Time::SetTimeScale(0.f);
  animator->StartHideAnimation();
  Seconds(0.5f);
  // The time scale is shared by the whole process, so it goes back to 1 for the tests that follow.
  engine::Time::SetTimeScale(1.f);
  EXPECT_NEAR(Rect->LocalScale().x, 0.f, 1e-4f);
}

TEST_F(MenuAnimatorTest, AFadeWithoutPictureOrTextDoesNothingAndTextAlphaWins) {
  MenuAnimator* bare = MakeElement(eType::Fade, eType::Fade, false);
  // With nothing to fade, the hide must not fall back on another effect such as scaling. The
  // resting look is still recorded, only without a picture.
  bare->StartHideAnimation();
  Seconds(0.5f);
  EXPECT_EQ(Rect->LocalScale(), glm::vec3(1.f));
  ASSERT_TRUE(bare->Defaults().has_value());
  EXPECT_FALSE(bare->Defaults()->Image);

  engine::RectTransform* label = MakeRect("Label");
  auto* text = label->GetGameObject().AddComponent<engine::Text>();
  text->SetColor({1.f, 1.f, 1.f, 0.6f});
  auto* animator = label->GetGameObject().AddComponent<MenuAnimator>();
  animator->m_HideAnimation.Type = eType::Fade;
  animator->m_HideAnimation.Time = 0.2f;
  animator->StartHideAnimation();
  Seconds(0.3f);
  EXPECT_NEAR(text->Color().a, 0.f, 1e-4f);
  // The text rested at alpha 0.6, so the show has to rise from 0 to 0.6 and not to full opacity.
  animator->StartShowAnimation();
  EXPECT_NEAR(text->Color().a, 0.f, 1e-4f) << "a shown fade starts transparent";
  Seconds(0.5f);
  EXPECT_NEAR(text->Color().a, 0.6f, 1e-4f);
}

TEST_F(MenuAnimatorTest, SwitchTypesToggleTheirTargetAtOnceAndShowOnEnable) {
  MenuAnimator* animator = MakeElement(eType::EnableGO, eType::DisableGO);
  engine::GameObject* badge = MakeRect("Badge")->GetGameObject().ParentObject();
  badge = &MakeRect("Badge2")->GetGameObject();
  badge->SetActive(false);
  animator->m_ShowAnimation.TargetObject = badge;
  animator->m_HideAnimation.TargetObject = badge;
  // No time passes between the start and the check, so a delay that was honoured would leave the
  // badge hidden.
  animator->m_ShowAnimation.Delay = 5.f;  // not applied to switches
  animator->StartShowAnimation();
  EXPECT_TRUE(badge->ActiveSelf());
  animator->StartHideAnimation();
  EXPECT_FALSE(badge->ActiveSelf());

  // The hide above left the badge inactive. If it is active after the switch off and on, enabling
  // alone has started the show.
  animator->m_ShowAnimationOnEnable = true;
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(UiToolkitTest, SpriteLerpAnimFliesToTheTargetsDrawnSizeAndCallsBackOnce) {
  engine::RectTransform* start = MakeRect("Start", nullptr, {-300.f, -500.f}, {200.f, 200.f});
  start->SetLocalScale({0.5f, 0.5f, 1.f});
  engine::RectTransform* target = MakeRect("Target", nullptr, {400.f, 800.f}, {80.f, 60.f});
  // The flight ends at size times scale: 80 x 1.5 and 60 x 2 both give 120. The start's size and
  // scale are copied separately instead, 200 and 0.5, not multiplied into 100.
  target->SetLocalScale({1.5f, 2.f, 1.f});
  engine::RectTransform* sprite = MakeRect("Sprite");
  auto* anim = sprite->GetGameObject().AddComponent<SpriteLerpAnim>();
  int arrived = 0;
  anim->Animate(*start, *target, {0.5f, engine::eEase::InQuad, 0}, [&] { ++arrived; });
  EXPECT_EQ(sprite->Position(), start->Position()) << "the three-argument form starts from the copy";
  EXPECT_EQ(sprite->SizeDelta(), glm::vec2(200.f, 200.f));
  EXPECT_EQ(sprite->LocalScale(), glm::vec3(0.5f, 0.5f, 1.f));
  Seconds(0.6f);
  EXPECT_EQ(arrived, 1);
  EXPECT_NEAR(glm::distance(sprite->Position(), target->Position()), 0.f, 1e-3f);
  EXPECT_NEAR(sprite->SizeDelta().x, 120.f, 1e-3f);
  EXPECT_NEAR(sprite->SizeDelta().y, 120.f, 1e-3f);

  // Disabled mid-flight: stopped where it is, no callback.
  anim->Animate(*start, *target, {0.5f, engine::eEase::Linear, 0}, [&] { ++arrived; });
  Seconds(0.2f);
  // Stops the flight with 0.3 seconds left. The wait after re-enabling is longer than that, so a
  // flight that resumed would change the position and raise the count.
  anim->SetEnabled(false);
  const glm::vec3 stopped = sprite->Position();
  anim->SetEnabled(true);
  Seconds(0.5f);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(sprite->Position(), stopped);
}

TEST_F(UiToolkitTest, AMoneyBillHopsFliesCallsBackAndRemovesItself) {
  engine::RectTransform* icon = MakeRect("Icon", nullptr, {300.f, 700.f});
  engine::RectTransform* billRect = MakeRect("Bill", nullptr, {0.f, 0.f});
  auto* bill = billRect->GetGameObject().AddComponent<UI::TweenableMoneyBill>();
  bill->m_TweenSettings.hight = 100.f;
  // This reference turns false once the object is destroyed, so it can still be tested at the end,
  // when the plain pointers to the bill may no longer be used.
  engine::Ref<engine::GameObject> billObject(&billRect->GetGameObject());
  const float startY = billRect->Position().y;
  int called = 0;
  bill->TweenToPosition(*icon, [&] { ++called; });
  // Falls between the end of the rise and the start of the flight at 0.6 seconds. With the next
  // wait the total is 1.15 seconds, just past the end of the flight.
  Seconds(0.55f);
  EXPECT_NEAR(billRect->Position().y, startY + 100.f, 1.f) << "the hop";
  EXPECT_EQ(called, 0);
  Seconds(0.6f);  // flight from 0.6 s to 1.1 s
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(billObject) << "the bill removed itself";
}

}  // namespace
}  // namespace ZandorSDKSlim::Animation
