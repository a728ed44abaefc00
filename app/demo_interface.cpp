/*
 * Builds a canvas with a title block at the top and a tappable button near the bottom, in the
 * world made current on entry. The button's object carries the image, the click source and a
 * component that listens for clicks. When that component starts it looks up the image, the button
 * and the label below them, and from then on a tap recolours the image and rewrites the label. The
 * texts ignore raycasts so that they don't take taps meant for the button.
 */
#include "app/demo_scene.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <array>
#include <string>

namespace app {

namespace {

using namespace engine;

// The cast is unchecked, so the object must have been created with CreateWith<RectTransform>; a
// plain Transform here would be undefined behaviour.
RectTransform& Rect(GameObject* i_Object) { return static_cast<RectTransform&>(i_Object->GetTransform()); }

// The label fills its parent by default. A caller wanting another place re-anchors the returned
// text's rect, as the subtitle does.
Text* AddLabel(Transform& i_Parent, const char* i_Name, const std::string& i_Value, float i_Size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, &i_Parent);
  Rect(go).Stretch();
  auto* text = go->AddComponent<Text>();
  text->SetText(i_Value);
  text->SetFontSize(i_Size);
  text->SetAlignment(eTextAnchor::MiddleCenter);
  text->SetBold(true);
  text->SetRaycastTarget(false);
  return text;
}

// Each tap moves the button to the next colour and counts the taps on its label.
class DemoTapCounter : public Component {
 public:
  void Start() override {
    m_Button = GetComponent<Button>();
    m_Image = GetComponent<Image>();
    m_Label = GetComponentInChildren<Text>();
    // The callback holds a bare this, so the connection is kept as a member and lives no longer
    // than the component.
    if (m_Button) m_Connection = ScopedConnection(m_Button->OnClick, [this] { Tapped(); });
  }

 private:
  void Tapped() {
    static constexpr std::array<glm::vec4, 4> k_Colors{glm::vec4(0.98f, 0.62f, 0.16f, 1), glm::vec4(0.25f, 0.78f, 0.45f, 1),
                                                       glm::vec4(0.30f, 0.55f, 0.98f, 1), glm::vec4(0.90f, 0.30f, 0.45f, 1)};
    ++m_Taps;
    // The count has already gone up, so the first tap picks entry 1, green. The fourth gives 4 % 4
    // = 0, the orange the button starts with.
    if (m_Image) m_Image->SetColor(k_Colors[static_cast<size_t>(m_Taps) % k_Colors.size()]);
    if (m_Label) m_Label->SetText(m_Taps == 1 ? "TAPPED ONCE" : "TAPPED " + std::to_string(m_Taps) + "×");
  }

  Button* m_Button = nullptr;
  Image* m_Image = nullptr;
  Text* m_Label = nullptr;
  ScopedConnection m_Connection;
  int m_Taps = 0;
};

}  // namespace

void AddDemoInterface(World& i_World) {
  i_World.MakeCurrent();
  GameObject* root = GameObject::CreateWith<RectTransform>("DemoCanvas");
  root->AddComponent<Canvas>()->SetSortingOrder(0);
  root->AddComponent<CanvasScaler>();  // reference 1080 × 1920, matching the width

  // Title across the top.
  GameObject* title = GameObject::CreateWith<RectTransform>("DemoTitle", &root->GetTransform());
  Rect(title).SetAnchors({0, 1}, {1, 1});
  Rect(title).SetPivot({0.5f, 1});
  // The anchors span the parent's width and the size delta is added to it: 1080 - 80 leaves 1000
  // units.
  Rect(title).SetSizeDelta({-80, 220});
  Rect(title).SetAnchoredPosition({0, -120});
  Text* titleText = title->AddComponent<Text>();
  titleText->SetText("SAW ARENA");
  titleText->SetFontSize(130);
  titleText->SetBold(true);
  titleText->SetAlignment(eTextAnchor::MiddleCenter);
  titleText->SetOutlineColor({0.08f, 0.06f, 0.18f, 1});
  titleText->SetOutlineWidth(6);
  titleText->SetShadow(true, {0, 0, 0, 0.4f}, {6, -8});
  titleText->SetRaycastTarget(false);
  Text* subtitle = AddLabel(title->GetTransform(), "DemoSubtitle", "engine demo", 44);
  RectTransform& subtitleRect = Rect(&subtitle->GetGameObject());
  // Replaces the stretch from AddLabel: anchored to the title's bottom edge with its pivot on top,
  // the subtitle hangs just below the title.
  subtitleRect.SetAnchors({0, 0}, {1, 0});
  subtitleRect.SetPivot({0.5f, 1});
  subtitleRect.SetSizeDelta({0, 60});
  subtitleRect.SetAnchoredPosition({0, 0});
  subtitle->SetBold(false);
  subtitle->SetOutlineColor({0.08f, 0.06f, 0.18f, 1});
  subtitle->SetOutlineWidth(4);

  // A pill button near the bottom that reacts to taps.
  auto pill = Sprite::RoundedRect(70);
  pill->HasGradient = true;
  pill->GradientTop = {1.0f, 1.0f, 1.0f, 1};
  pill->GradientBottom = {0.78f, 0.78f, 0.78f, 1};
  pill->HasShadow = true;
  pill->ShadowOffset = {0, -10};
  pill->ShadowSoftness = 16;
  GameObject* button = GameObject::CreateWith<RectTransform>("DemoButton", &root->GetTransform());
  Rect(button).SetAnchors({0.5f, 0}, {0.5f, 0});
  Rect(button).SetSizeDelta({620, 170});
  Rect(button).SetAnchoredPosition({0, 260});
  auto* image = button->AddComponent<Image>();
  image->SetSprite(pill);
  image->SetColor({0.98f, 0.62f, 0.16f, 1});
  button->AddComponent<Button>();
  AddLabel(button->GetTransform(), "DemoButtonLabel", "TAP ME", 76);
  // Added last, so the Image, Button and label that Start looks for are already in place whenever
  // it runs.
  button->AddComponent<DemoTapCounter>();
}

}  // namespace app
