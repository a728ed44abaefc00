#pragma once
// An item model whose parts are built the first time it is shown. A rider carries one model per
// skin and per vehicle of the catalogue, of which it shows one of each: the hidden ones cost an
// empty object until an item selector shows them.
//
// The builder runs in the creation hook, inside an activation batch, so the parts it makes wake
// together once they are whole and the item selector that showed the model finds its animator
// and ragdoll already set.
#include "engine/core/component.h"

#include <functional>

namespace engine {
class GameObject;
}

class DeferredItemModel : public engine::Component {
 public:
  using Builder = std::function<void(engine::GameObject& i_Root)>;

  explicit DeferredItemModel(Builder i_Builder) : m_Builder(std::move(i_Builder)) {}

  bool IsBuilt() const { return m_Built; }
  // Builds now if it has not been built (a shop stand may want a model before showing it).
  void Build();

  void Awake() override { Build(); }

 private:
  Builder m_Builder;
  bool m_Built = false;
};
