// The steering lesson in the real "Main" scene, headless: the first level's start screen slides a
// hand under "hold and drag to steer" and its fight shows a ghost drag until the player's finger
// first steers; after that drag neither shows again, in this launch or the next; other levels
// never show them.
#include "game/flow/game_manager.h"
#include "game/ui/steering_lesson.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/rect_transform.h"

#include "tests/game/main_scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;

SteeringHint& Hint() { return *engine::World::Current().FindObjectOfType<SteeringHint>(true); }
GhostDrag& Ghost() { return *engine::World::Current().FindObjectOfType<GhostDrag>(true); }
bool Shown(const engine::Ref<engine::GameObject>& i_Object) { return i_Object && i_Object->ActiveInHierarchy(); }
bool GhostShown() { return Shown(engine::Ref<engine::GameObject>(&Ghost().Ghost->GetGameObject())); }

// The start screen as it shows: the lesson or the usual tap ripple, never both.
void ExpectStartScreen(bool i_Lesson) {
  EXPECT_EQ(Shown(Hint().Lesson), i_Lesson);
  EXPECT_EQ(Shown(Hint().TapRipple), !i_Lesson);
}

class SteeringLessonTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Input::State().CancelAll();
    std::filesystem::remove_all(m_Data);
  }
  std::filesystem::path m_Data = main_scene::FreshDataFolder("steering_lesson");
};

TEST_F(SteeringLessonTest, TheFirstLevelTeachesTheDragUntilThePlayersFirstDrag) {
  {
    main_scene::Launch game(m_Data);
    ASSERT_EQ(StorageManager::Instance()->CurrentLevel(), 1);
    ExpectStartScreen(true);
    // The hand slides along its track.
    const float before = Hint().Hand->AnchoredPosition().x;
    game.Frames(10);
    EXPECT_NE(Hint().Hand->AnchoredPosition().x, before);

    UIManager::Instance()->TapToStart();
    game.Frames(1);
    EXPECT_TRUE(GhostShown());
    // The ghost's hand pulls away from where a thumb would land.
    game.Frames(static_cast<int>((GhostDrag::k_Delay + 0.5f * GhostDrag::k_Cycle) / 0.02f));
    EXPECT_GT(glm::length(Ghost().Hand->AnchoredPosition()), 50.f);

    // A finger that lands and trembles is not steering yet.
    engine::Input::State().PointerDown(0, {540.f, 700.f});
    game.Frames(1);
    engine::Input::State().PointerMove(0, {546.f, 704.f});
    game.Frames(2);
    EXPECT_TRUE(GhostShown());
    EXPECT_FALSE(SteeringLesson::Learned());
    // It drags: the lesson is over, and stored.
    engine::Input::State().PointerMove(0, {640.f, 790.f});
    game.Frames(2);
    EXPECT_FALSE(GhostShown());
    EXPECT_TRUE(SteeringLesson::Learned());
    engine::Input::State().PointerUp(0, {640.f, 790.f});
    game.Frames(1);

    // The same level again in this launch: the usual screen, and no ghost.
    GameManager::Instance()->ResetLevel();
    game.Frames(3);
    ASSERT_EQ(StorageManager::Instance()->CurrentLevel(), 1);
    ExpectStartScreen(false);
    UIManager::Instance()->TapToStart();
    game.Frames(60);
    EXPECT_FALSE(GhostShown());
  }
  // The player comes back another day.
  main_scene::Launch again(m_Data);
  ExpectStartScreen(false);
  UIManager::Instance()->TapToStart();
  again.Frames(60);
  EXPECT_FALSE(GhostShown());
}

TEST_F(SteeringLessonTest, OnlyTheFirstLevelTeaches) {
  main_scene::Launch game(m_Data);
  StorageManager::Instance()->SetCurrentLevel(2);
  GameManager::Instance()->ResetLevel();
  game.Frames(3);
  ExpectStartScreen(false);
  UIManager::Instance()->TapToStart();
  game.Frames(60);
  EXPECT_FALSE(GhostShown());
  // Not having dragged yet, a player sent back to the first level is taught there.
  EXPECT_FALSE(SteeringLesson::Learned());
  StorageManager::Instance()->SetCurrentLevel(1);
  GameManager::Instance()->ResetLevel();
  game.Frames(3);
  ExpectStartScreen(true);
}

}  // namespace
