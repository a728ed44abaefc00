/*
 * Works out how much of the screen's top is covered and shifts rectangles by that amount.
 * KeepBelowSafeTop records a rectangle's rest position. The follower then recomputes the band in
 * each LateUpdate and lays the rectangle out again when the band differs from the one last used.
 */
#include "game/ui/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "sdk/core/game_config.h"

#include <algorithm>

int SafeAreaTopPixels() {
  int content = 0;
  if (const auto* config = ZandorSDKSlim::GameConfig::Instance()) content = config->HUD.SafeAreaTop;
  // Whatever the sources say, the band never takes more than half the screen.
  return std::clamp(std::max(engine::Screen::SafeAreaTop(), content), 0, engine::Screen::Height() / 2);
}

void SafeTopFollower::OnEnable() { Apply(); }

void SafeTopFollower::LateUpdate() { Apply(); }

void SafeTopFollower::Apply() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!rect) return;
  const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
  // Pixels become canvas units here: 132 px at a scale factor of 1.1 gives a band of 120.
  const float band = static_cast<float>(SafeAreaTopPixels()) / scale;
  // m_Applied starts at -1 and a band is at least 0, so the first call always gets past this test.
  if (band == m_Applied) return;
  m_Applied = band;
  if (Mode == eMode::Move) {
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, RestY - band});
  } else {
    rect->SetOffsetMax({rect->OffsetMax().x, RestY - band});
  }
}

SafeTopFollower& KeepBelowSafeTop(engine::RectTransform& i_Rect, SafeTopFollower::eMode i_Mode) {
  auto* follower = i_Rect.GetGameObject().AddComponent<SafeTopFollower>();
  follower->Mode = i_Mode;
  follower->RestY = i_Mode == SafeTopFollower::eMode::Move ? i_Rect.AnchoredPosition().y : i_Rect.OffsetMax().y;
  return *follower;
}
