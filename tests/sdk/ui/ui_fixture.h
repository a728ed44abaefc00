/*
 * Prepares a world with one root canvas object before a test, and gives tests short calls to hang
 * rects under it and step time. SetUp runs the base set-up before creating anything, and the
 * transform it stores becomes MakeRect's default parent.
 */
#pragma once
// A headless world with a portrait screen, an in-memory store and a canvas to build on.
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ZandorSDKSlim::testing {

class UiToolkitTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Screen::Reset();
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    RootScaler = root->AddComponent<engine::CanvasScaler>();
    Canvas = &root->GetTransform();
  }
  // Screen is reached through static calls, so a size changed in one test would reach the next
  // without this reset.
  void TearDown() override {
    SdkTest::TearDown();
    engine::Screen::Reset();
  }

  engine::RectTransform* MakeRect(const char* i_Name, engine::Transform* i_Parent = nullptr,
                                  glm::vec2 i_Position = glm::vec2(0.f), glm::vec2 i_Size = {100.f, 100.f}) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent ? i_Parent : Canvas);
    // The cast holds because CreateWith was given RectTransform as the object's transform type.
    auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
    rect->SetSizeDelta(i_Size);
    rect->SetAnchoredPosition(i_Position);
    return rect;
  }
  void Frames(int i_Count) { World->Frames(i_Count); }
  void Seconds(float i_Seconds) { World->Simulate(i_Seconds); }

  // This is the root object's transform, not its engine::Canvas component.
  engine::Transform* Canvas = nullptr;
  engine::CanvasScaler* RootScaler = nullptr;
};

}  // namespace ZandorSDKSlim::testing
