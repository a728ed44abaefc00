/*
 * Works as a latch: one matching object turns it on, further matches are ignored until a matching
 * exit turns it off. Enter and stay share one path, so when one object leaves while another
 * remains, the next stay turns it on again.
 */
#include "game/play/trigger_check_base.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

#include <algorithm>

bool TriggerCheckBase::CheckTag(std::string_view i_Tag) const {
  return std::any_of(TagsToCheck.begin(), TagsToCheck.end(), [&](eTags t) { return TagName(t) == i_Tag; });
}

void TriggerCheckBase::Entered(engine::Collider& i_Other) {
  engine::GameObject& other = i_Other.GetGameObject();
  if (IsActive || !CheckTag(other.Tag())) return;
  IsActive = true;
  const bool present = std::any_of(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(),
                                   [&](const engine::Ref<engine::GameObject>& o) { return o.Get() == &other; });
  if (!present) ObjectsInsideTrigger.emplace_back(&other);
  if (OnIsActive) OnIsActive();
}

void TriggerCheckBase::OnTriggerEnter(engine::Collider& i_Other) { Entered(i_Other); }

void TriggerCheckBase::OnTriggerStay(engine::Collider& i_Other) { Entered(i_Other); }

void TriggerCheckBase::OnTriggerExit(engine::Collider& i_Other) {
  engine::GameObject& other = i_Other.GetGameObject();
  if (!IsActive || !CheckTag(other.Tag())) return;
  IsActive = false;
  // The leaving object need not be listed, since only the one that turned the trigger on is
  // recorded; erasing then removes nothing.
  std::erase_if(ObjectsInsideTrigger, [&](const engine::Ref<engine::GameObject>& o) { return o.Get() == &other; });
  if (OnIsNotActive) OnIsNotActive();
}

// Clears the state silently: OnIsNotActive is not called.
void TriggerCheckBase::Reset() {
  IsActive = false;
  ObjectsInsideTrigger.clear();
}
