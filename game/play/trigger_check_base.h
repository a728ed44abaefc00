#pragma once
// Watches a trigger for objects with chosen tags: turns active when one enters (or stays) and
// inactive when one leaves, with a callback for each change.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/tags.h"

#include <functional>
#include <string_view>
#include <vector>

class TriggerCheckBase : public engine::Component {
 public:
  std::vector<eTags> TagsToCheck;
  bool IsActive = false;
  std::function<void()> OnIsActive;
  std::function<void()> OnIsNotActive;
  std::vector<engine::Ref<engine::GameObject>> ObjectsInsideTrigger;

  // True when i_Tag names one of TagsToCheck.
  bool CheckTag(std::string_view i_Tag) const;
  void OnTriggerEnter(engine::Collider& i_Other) override;
  void OnTriggerStay(engine::Collider& i_Other) override;
  void OnTriggerExit(engine::Collider& i_Other) override;
  void Reset();

 private:
  void Entered(engine::Collider& i_Other);
};
