/*
 * Builds the demo scene in the fixture's world, presses and releases the pointer at the centre of
 * its button, and checks that the label text and the image colour both differ afterwards.
 */
#include "app/demo_scene.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

TEST_F(UiTest, TheDemoButtonReactsToATap) {
  app::BuildDemoScene(*m_World);
  m_World.Frames(1);  // components start
  GameObject* button = m_World->FindByName("DemoButton");
  ASSERT_NE(button, nullptr);
  auto* label = button->GetComponentInChildren<Text>();
  auto* image = button->GetComponent<Image>();
  ASSERT_NE(m_World->FindByName("DemoTitle"), nullptr);
  // Text and colour are copied before the tap, so the comparison at the end is with old values.
  const std::string before = label->GetText();
  const glm::vec4 colorBefore = image->Color();

  const glm::vec2 centre = static_cast<RectTransform&>(button->GetTransform()).WorldRect().Center();
  EXPECT_EQ(Ui().Raycast(centre), image) << "the label lets the pointer through to the button";
  Ui().PointerPress(0, centre);
  Ui().PointerRelease(0, centre);
  EXPECT_NE(label->GetText(), before);
  EXPECT_NE(image->Color(), colorBefore);
}

}  // namespace
}  // namespace engine::testing
