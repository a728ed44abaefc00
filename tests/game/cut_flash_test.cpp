// The white flash of a cut's faces on a piece: only the faces drawn with the cut material light
// up, through a copy, on unscaled time; then the piece draws with the shared material again.
#include "game/play/cut_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace {

// Follows one flash from start to end: which material slots are swapped, how the glow fades while
// game time is stopped, and that the shared material returns once it is over.
TEST(CutFlashTest, TheCutFacesGlowWhiteAndFadeBackToTheSharedMaterialEvenWhileTimeStands) {
  engine::testing::TestWorld world{0.02f};
  auto body = engine::Material::Create({0.2f, 0.3f, 0.8f, 1.0f}, "Body");
  auto cut = engine::Material::Create({0.9f, 0.6f, 0.4f, 1.0f}, "Cut");
  engine::GameObject* piece = engine::GameObject::Create("Piece");
  auto* own = piece->AddComponent<engine::MeshRenderer>();
  // Slot 0 must keep the body material while slot 1 flashes, so the swap has to work per slot and
  // not per renderer.
  own->SetSharedMaterials({body, cut});
  engine::GameObject* part = engine::GameObject::Create("Part", &piece->GetTransform());
  auto* child = part->AddComponent<engine::MeshRenderer>();
  child->SetSharedMaterials({cut});
  // It has no parent, so it shares only the material with the piece and must stay out of the
  // flash.
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* unrelated = other->AddComponent<engine::MeshRenderer>();
  unrelated->SetSharedMaterials({cut});

  EXPECT_EQ(CutFlash::Light(*piece, nullptr), nullptr);
  EXPECT_EQ(CutFlash::Light(*other, engine::Material::Create()), nullptr) << "no face of that material";
  CutFlash* flash = CutFlash::Light(*piece, cut);
  ASSERT_NE(flash, nullptr);
  const auto glowing = flash->FlashMaterial();
  EXPECT_EQ(own->SharedMaterials()[0], body);
  EXPECT_EQ(own->SharedMaterials()[1], glowing);
  EXPECT_EQ(child->SharedMaterials()[0], glowing);
  EXPECT_EQ(unrelated->SharedMaterials()[0], cut) << "another object cut with it stays as it is";
  EXPECT_EQ(glowing->Color, glm::vec4(1.0f));
  EXPECT_EQ(glowing->EmissionColor, glm::vec3(1.0f));
  // The shared material keeps its own colour during the flash; whitening it directly would also
  // light up the unrelated object.
  EXPECT_EQ(cut->Color, glm::vec4(0.9f, 0.6f, 0.4f, 1.0f));

  // The hit-stop of the same kill freezes game time; the flash runs on.
  engine::Time::SetTimeScale(0.0f);
  world.Frames(5);  // 0.1 s
  EXPECT_GT(flash->Glow(), 0.1f);
  EXPECT_LT(flash->Glow(), 0.9f);
  EXPECT_LT(glowing->EmissionColor.r, 0.9f);
  // Blue shows the fade best: it has to fall from 1.0 to 0.4, while red only goes from 1.0 to 0.9.
  EXPECT_GT(glowing->Color.b, cut->Color.b) << "still whiter than the cut";
  // Fifteen frames of 0.02 s make 0.3 s in all, and the flash must end within them with the time
  // scale still at 0.
  world.Frames(10);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(own->SharedMaterials()[1], cut);
  EXPECT_EQ(child->SharedMaterials()[0], cut);
  // The component has removed itself by now, so the flash pointer must not be used from here on.
  EXPECT_EQ(piece->GetComponent<CutFlash>(), nullptr);
}

TEST(CutFlashTest, APieceDestroyedMidFlashAndASecondFlashLeaveNoCopyBehind) {
  engine::testing::TestWorld world{0.02f};
  auto cut = engine::Material::Create({0.9f, 0.6f, 0.4f, 1.0f}, "Cut");
  engine::GameObject* piece = engine::GameObject::Create("Piece");
  auto* renderer = piece->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({cut});
  CutFlash* first = CutFlash::Light(*piece, cut);
  world.Frames(5);
  // The slot holds the glowing copy at this point, not the cut material, yet lighting with the cut
  // material must still find the running flash.
  CutFlash* second = CutFlash::Light(*piece, cut);
  EXPECT_EQ(first, second) << "one flash per piece, started over";
  // Five frames had already dimmed the glow, so a value near 1 shows that the fade restarted.
  EXPECT_GT(second->Glow(), 0.99f);
  EXPECT_EQ(renderer->SharedMaterials()[0], second->FlashMaterial());
  // Only the flash component is destroyed, mid-fade; the renderer stays and must have its shared
  // material back one frame later.
  engine::GameObject::Destroy(second);
  world.Frames(1);
  EXPECT_EQ(renderer->SharedMaterials()[0], cut);
}

}  // namespace
