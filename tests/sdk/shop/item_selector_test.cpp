/*
 * Checks how the item selector shows one model of a list and exposes that model's animator and
 * ragdoll. Build creates a selector with numbered models, and the tests then select by index, by
 * item or at random. ShownCount verifies the visible result, while a recording animator keeps the
 * parameters that a dance request sets.
 */
#include "sdk/shop/item_selector.h"

#include "engine/core/random.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace ZandorSDKSlim::Shop;

// Being a component lets it fill a model's animator slot, while the interface overrides catch what
// the selector sends. The maps keep the last value for each name, and a name that was never set is
// absent, so at() throws for it.
class RecordingAnimator : public engine::Component, public IItemAnimatorParameters {
 public:
  void SetInteger(std::string_view i_Name, int i_Value) override { Ints[std::string(i_Name)] = i_Value; }
  void SetBool(std::string_view i_Name, bool i_Value) override { Bools[std::string(i_Name)] = i_Value; }
  std::map<std::string, int> Ints;
  std::map<std::string, bool> Bools;
};

// An empty type of its own, so that GetSelectedItems<Marker> can match nothing but the ragdoll.
class Marker : public engine::Component {};

class ItemSelectorTest : public ::testing::Test {
 protected:
  // Each model's ID equals its place in the list, and its holder is a separate object that has to
  // be switched along with it. A second call points m_Selector at a new selector, and the tests
  // use only the latest one.
  void Build(eItemType i_Type, int i_Count) {
    m_Selector = engine::GameObject::Create("Selector")->AddComponent<ItemSelector>();
    m_Selector->SetItemType(i_Type);
    std::vector<engine::Ref<ItemModel>> models;
    for (int i = 0; i < i_Count; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Model" + std::to_string(i));
      auto* model = object->AddComponent<ItemModel>();
      model->ID = i;
      model->ItemHolder = engine::GameObject::Create("Holder" + std::to_string(i));
      model->ItemAnimator = object->AddComponent<RecordingAnimator>();
      model->ItemRagdoll = object->AddComponent<Marker>();
      models.push_back(model);
    }
    m_Selector->SetItemList(models);
  }
  int ShownCount() const {
    int shown = 0;
    for (const auto& model : m_Selector->ItemList()) {
      const bool active = model->GetGameObject().ActiveSelf();
      // Counting also checks that model and holder agree, so a call can report a failure even when
      // the count is right.
      EXPECT_EQ(active, model->ItemHolder->ActiveSelf());
      shown += active ? 1 : 0;
    }
    return shown;
  }
  engine::testing::TestWorld m_World;
  ItemSelector* m_Selector = nullptr;
};

TEST_F(ItemSelectorTest, ShowsOneModelAndTakesItsAnimatorAndRagdoll) {
  Build(eItemType::Weapon, 3);
  m_Selector->SelectItem(2);
  EXPECT_EQ(ShownCount(), 1);
  EXPECT_TRUE(m_Selector->ItemList()[2]->GetGameObject().ActiveSelf());
  EXPECT_EQ(m_Selector->SelectedItemIndex(), 2);
  EXPECT_EQ(m_Selector->SelectedItemAnimator.Get(), m_Selector->ItemList()[2]->ItemAnimator.Get());
  EXPECT_EQ(m_Selector->Ragdoll.Get(), m_Selector->ItemList()[2]->ItemRagdoll.Get());
  EXPECT_EQ(m_Selector->GetSelectedItems<Marker>(), m_Selector->ItemList()[2]->ItemRagdoll.Get());

  Weapon item;
  item.Index = 1;
  m_Selector->SelectItem(&item);
  EXPECT_TRUE(m_Selector->ItemList()[1]->GetGameObject().ActiveSelf());
  // A null item selects index 0 and does not hide the list.
  m_Selector->SelectItem(nullptr);
  EXPECT_TRUE(m_Selector->ItemList()[0]->GetGameObject().ActiveSelf());
  EXPECT_EQ(ShownCount(), 1);
}

TEST_F(ItemSelectorTest, AnIndexAtTheEndHidesEveryModel) {
  Build(eItemType::Skin, 3);
  m_Selector->SelectItem(1);
  // With three models the valid indexes are 0 to 2. Both 3 and -1 leave nothing shown, and the
  // references taken from model 1 are cleared instead of going stale.
  m_Selector->SelectItem(3);
  EXPECT_EQ(ShownCount(), 0);
  EXPECT_FALSE(m_Selector->SelectedItemAnimator);
  EXPECT_EQ(m_Selector->GetSelectedItems<Marker>(), nullptr);
  m_Selector->SelectItem(-1);
  EXPECT_EQ(ShownCount(), 0);
}

TEST_F(ItemSelectorTest, DanceSetsTheSkinAnimatorOnly) {
  Build(eItemType::Skin, 2);
  // The fixed seed makes the 200 draws repeatable, so the check that both values turn up cannot
  // fail by chance from run to run.
  engine::Random::InitState(11);
  std::map<int, int> indexes;
  for (int i = 0; i < 200; ++i) {
    m_Selector->SelectItem(1, true);
    auto* animator = static_cast<RecordingAnimator*>(m_Selector->SelectedItemAnimator.Get());
    EXPECT_TRUE(animator->Bools.at("Taunt"));
    ++indexes[animator->Ints.at("Index")];
  }
  EXPECT_EQ(indexes.size(), 2u) << "Index is 0 or 1 at random";
  EXPECT_TRUE(indexes.count(0) && indexes.count(1));
  // Selecting without a dance writes "Taunt" as false explicitly; otherwise the true from the loop
  // would still be recorded.
  m_Selector->SelectItem(1, false);
  EXPECT_FALSE(static_cast<RecordingAnimator*>(m_Selector->SelectedItemAnimator.Get())->Bools.at("Taunt"));

  Build(eItemType::Weapon, 2);
  // A weapon gets the same dance request, but its animator receives no bool at all.
  m_Selector->SelectItem(0, true);
  EXPECT_TRUE(static_cast<RecordingAnimator*>(m_Selector->SelectedItemAnimator.Get())->Bools.empty());
}

TEST_F(ItemSelectorTest, SelectRandomCoversEveryModel) {
  Build(eItemType::Skin, 4);
  engine::Random::InitState(2);
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) {
    m_Selector->SelectRandom();
    // Checked on each draw, so a random pick must also hide the model chosen before it.
    EXPECT_EQ(ShownCount(), 1);
    ++seen[m_Selector->SelectedItemIndex()];
  }
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
