/*
 * Checks the two kinds of global access: managers that live on scene objects and are found or
 * created by Singleton, and configuration objects cached by SingletonAsset. CountingManager counts
 * its awakenings, which lets a test tell a real initialisation from a mere lookup. The manager
 * tests follow that count through creation, duplicates, scene loads and DontDestroyLoad; the asset
 * tests go from an unloaded cache to a loaded one.
 */
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "sdk/core/singleton.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ZandorSDKSlim {

// A manager that counts its initialisations.
class CountingManager : public Singleton<CountingManager> {
 public:
  static inline int AwakeCount = 0;
  // A duplicate never gets this far, so AwakeCount rises only for a manager that became the
  // instance.
  void OnAwakeEvent() override {
    Singleton::OnAwakeEvent();
    ++AwakeCount;
  }
  bool IsDuplicate() const { return m_IsDestroyed; }
};

namespace Assets::Testing {
// Sits two namespaces deeper to show that the created object's name carries the full path, with
// dots in place of the double colons.
class NestedManager : public Singleton<NestedManager> {};

struct TestAsset : SingletonAsset<TestAsset> {
  static constexpr const char* k_ResourcePath = "config/DoesNotExist.json";
  int Value = 0;
  // Succeeds without reading the path, so an Instance() that is not null would reveal that the
  // missing file had not been noticed first.
  static std::shared_ptr<TestAsset> LoadAsset(const std::filesystem::path&) { return std::make_shared<TestAsset>(); }
};
}  // namespace Assets::Testing

namespace {

using engine::GameObject;

class SingletonTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The count is static and would otherwise carry over from the previous test.
    CountingManager::AwakeCount = 0;
  }
  // A scene object whose manager is configured before it wakes, as a scene sets it up.
  static CountingManager* MakeManager(const std::string& i_Name, bool i_DontDestroyLoad = false) {
    GameObject* object = GameObject::Create(i_Name);
    object->SetActive(false);
    auto* manager = object->AddComponent<CountingManager>();
    manager->DontDestroyLoad = i_DontDestroyLoad;
    object->SetActive(true);
    return manager;
  }
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectThatHasAwokenWhenTheLookupReturns) {
  // IsInstanceNull only looks; it is Instance() below that creates the object.
  EXPECT_TRUE(CountingManager::IsInstanceNull());
  CountingManager* manager = CountingManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject().Name(), "[Singleton] ZandorSDKSlim.CountingManager");
  EXPECT_EQ(CountingManager::AwakeCount, 1);
  EXPECT_FALSE(CountingManager::IsInstanceNull());
  EXPECT_EQ(CountingManager::Instance(), manager);
  EXPECT_EQ(CountingManager::AwakeCount, 1);

  EXPECT_EQ(Assets::Testing::NestedManager::Instance()->GetGameObject().Name(),
            "[Singleton] ZandorSDKSlim.Assets.Testing.NestedManager");
}

TEST_F(SingletonTest, ASecondManagerDestroysItsOwnObjectAndNeverInitialises) {
  CountingManager* first = MakeManager("First");
  CountingManager* second = MakeManager("Second");
  // Taken while the duplicate still exists. After the frame below neither this pointer nor second
  // may be used, which is why the final checks search by name.
  GameObject* secondObject = &second->GetGameObject();
  // The duplicate is gone from lookups at once and from the scene at the end of the frame.
  EXPECT_TRUE(second->IsDuplicate());
  EXPECT_TRUE(secondObject->IsDestroying());
  EXPECT_EQ(CountingManager::AwakeCount, 1);
  EXPECT_EQ(CountingManager::Instance(), first);
  World->Frames(1);
  EXPECT_EQ((*World)->FindByName("Second"), nullptr);
  EXPECT_NE((*World)->FindByName("First"), nullptr);
}

TEST_F(SingletonTest, ALookupThatFindsAManagerBeforeItWakesLetsItInitialiseOnce) {
  (*World)->BeginActivationBatch();
  // Within the batch the awake hook is held back, so the component exists but has not initialised.
  GameObject* object = GameObject::Create("Pending");
  auto* pending = object->AddComponent<CountingManager>();
  EXPECT_EQ(CountingManager::Instance(), pending);  // found while its creation hook still waits
  EXPECT_EQ(CountingManager::AwakeCount, 0);
  (*World)->EndActivationBatch();
  EXPECT_EQ(CountingManager::AwakeCount, 1);
  // When the hook finally runs, the manager finds itself already registered by the lookup and must
  // not take itself for a duplicate.
  EXPECT_FALSE(pending->IsDuplicate());
}

TEST_F(SingletonTest, AfterItsSceneUnloadsTheNextLookupFindsTheNewScenesManager) {
  engine::SceneManager& scenes = (*World)->Scenes();
  scenes.RegisterScene("A", [](engine::Scene&) { MakeManager("ManagerA"); });
  scenes.RegisterScene("B", [](engine::Scene&) { MakeManager("ManagerB"); });
  scenes.RegisterScene("Empty", [](engine::Scene&) {});
  scenes.LoadScene("A");
  EXPECT_EQ(CountingManager::Instance()->GetGameObject().Name(), "ManagerA");
  // The default load mode replaces scene A, and its manager goes with it. The check uses
  // IsInstanceNull because Instance() would create a new manager.
  scenes.LoadScene("Empty");
  EXPECT_TRUE(CountingManager::IsInstanceNull());
  scenes.LoadScene("B", engine::eLoadSceneMode::Additive);
  EXPECT_EQ(CountingManager::Instance()->GetGameObject().Name(), "ManagerB");
  // One awakening each for ManagerA and ManagerB; a third would mean that a lookup had created a
  // manager of its own.
  EXPECT_EQ(CountingManager::AwakeCount, 2);
}

TEST_F(SingletonTest, DontDestroyLoadKeepsTheManagerAcrossLoadsAndTheNewScenesCopyGoes) {
  engine::SceneManager& scenes = (*World)->Scenes();
  scenes.RegisterScene("A", [](engine::Scene&) { MakeManager("ManagerA", true); });
  scenes.RegisterScene("B", [](engine::Scene&) { MakeManager("ManagerB"); });
  scenes.LoadScene("A");
  CountingManager* kept = CountingManager::Instance();
  // The manager from A survives this load, so the one that B builds wakes as a duplicate and
  // destroys its object.
  scenes.LoadScene("B");
  // Destruction completes at the end of a frame, so one has to run before the search by name.
  World->Frames(1);
  EXPECT_EQ(CountingManager::Instance(), kept);
  EXPECT_TRUE(kept->DontDestroyLoad);
  EXPECT_EQ((*World)->FindByName("ManagerB"), nullptr);
  EXPECT_EQ(CountingManager::AwakeCount, 1);
}

TEST_F(SingletonTest, AnAssetThatIsNeitherLoadedNorInTheResourcesYieldsNothing) {
  using Assets::Testing::TestAsset;
  // The cached asset is static and independent of the world, so it is cleared here and again at
  // the end for later tests.
  TestAsset::Unload();
  EXPECT_EQ(TestAsset::Instance(), nullptr);
  auto loaded = std::make_shared<TestAsset>();
  loaded->Value = 7;
  // Puts the object into the cache directly, which makes Instance() work without a file.
  TestAsset::AddLoaded(loaded);
  ASSERT_NE(TestAsset::Instance(), nullptr);
  EXPECT_EQ(TestAsset::Instance()->Value, 7);
  TestAsset::Unload();
  EXPECT_EQ(TestAsset::Instance(), nullptr);
}

TEST_F(SingletonTest, TheShippedConfigurationAssetsLoadFromTheContentFolder) {
  // Capturing begins before the first lookups, since SetUp has unloaded both assets and they are
  // read from disk here.
  testing::LogCapture log;
  ASSERT_NE(GameConfig::Instance(), nullptr);
  ASSERT_NE(GameSettings::Instance(), nullptr);
  EXPECT_EQ(GameConfig::Instance(), GameConfig::Instance());
  // An empty text is found in any line, so a single warning of whatever content fails this check.
  EXPECT_FALSE(log.Contains("")) << "the shipped files hold no unknown field";
}

}  // namespace
}  // namespace ZandorSDKSlim
