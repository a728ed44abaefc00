/*
 * Gives each object a distinct id, counted from 1, and an anchor whose target is cleared on
 * destruction, which empties its handles.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> s_NextInstanceId{1};
}

Object::Object() : m_InstanceId(s_NextInstanceId++), m_Anchor(std::make_shared<ObjectAnchor>()) {
  m_Anchor->Target = this;
}

Object::~Object() { m_Anchor->Target = nullptr; }

}  // namespace engine
