#pragma once
// A headless world for tests: fixed frame time, nothing rendered; step time and assert.
#include "engine/core/world.h"

#include <string>
#include <vector>

namespace engine::testing {

class TestWorld {
 public:
  explicit TestWorld(float i_FrameTime = 1.0f / 60.0f) : m_World(WorldOptions{true, i_FrameTime}) {}
  World& operator*() { return m_World; }
  World* operator->() { return &m_World; }
  void Frames(int i_Count) {
    for (int i = 0; i < i_Count; ++i) m_World.RunFrame(m_World.Options().HeadlessFrameTime);
  }
  void Simulate(float i_Seconds) { m_World.Step(i_Seconds); }

 private:
  World m_World;
};

// Records hook calls in order, shared by the lifecycle tests.
struct CallLog {
  std::vector<std::string> Lines;
  void Add(std::string i_Line) { Lines.push_back(std::move(i_Line)); }
};

}  // namespace engine::testing
