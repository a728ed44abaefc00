/*
 * Gives each test its own world and a known screen size, and puts the screen back afterwards. The
 * builders stack up: an image is a placed rectangle plus a component, and a rectangle needs a
 * parent, which usually starts with a canvas. Tests then reach the interface system of this world
 * through Ui() to build meshes.
 */
#pragma once
// A headless world with a screen of a chosen size and helpers that build interface trees.
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace engine::testing {

class UiTest : public ::testing::Test {
 protected:
  // m_World is constructed before this body runs, and members of a derived fixture after it, so a
  // canvas made there already sees this size.
  explicit UiTest(int i_Width = 1080, int i_Height = 1920) { Screen::SetSize(i_Width, i_Height, 320.0f); }
  // The screen size is static state, so it must not carry over into the next test.
  ~UiTest() override { Screen::Reset(); }

  Canvas* MakeCanvas(const char* i_Name = "Canvas", int i_SortingOrder = 0, float i_Match = 0.0f) {
    GameObject* go = GameObject::CreateWith<RectTransform>(i_Name);
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(i_Match);
    canvas->SetSortingOrder(i_SortingOrder);
    return canvas;
  }
  static RectTransform* MakeRect(const char* i_Name, Transform& i_Parent, glm::vec2 i_AnchorMin, glm::vec2 i_AnchorMax,
                                 glm::vec2 i_Pivot, glm::vec2 i_Position, glm::vec2 i_SizeDelta) {
    GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, &i_Parent);
    // The unchecked cast holds because the object was created with a RectTransform just above.
    auto& rect = static_cast<RectTransform&>(go->GetTransform());
    rect.SetAnchors(i_AnchorMin, i_AnchorMax);
    rect.SetPivot(i_Pivot);
    rect.SetSizeDelta(i_SizeDelta);
    rect.SetAnchoredPosition(i_Position);
    return &rect;
  }
  // A centred square image of i_Size canvas units at i_Position.
  static Image* MakeImage(const char* i_Name, Transform& i_Parent, glm::vec2 i_Position, float i_Size) {
    // Both anchors meet at the parent's centre, so the size delta is the full size.
    RectTransform* rect = MakeRect(i_Name, i_Parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, i_Position, {i_Size, i_Size});
    return rect->GetGameObject().AddComponent<Image>();
  }
  UiSystem& Ui() { return UiSystem::Of(*m_World); }

  TestWorld m_World;
};

}  // namespace engine::testing
