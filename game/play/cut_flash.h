#pragma once
// The white flash of a kill's cut: the faces a saw just opened on a piece glow white and fade
// back to their own colour within a quarter of a second. Runs on unscaled time, so it shows
// through the hit-stop that freezes the action at the same moment. The shared cut material is
// never touched: the piece's cut faces draw with a copy while they glow, then with it again.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

class CutFlash : public engine::Component {
 public:
  static constexpr float k_Seconds = 0.25f;  // unscaled

  // Lights the cut faces of i_Piece and everything below it: the submeshes drawn with
  // i_CutMaterial. Null when the piece has none (nothing to light). A second flash on the same
  // piece starts over.
  static CutFlash* Light(engine::GameObject& i_Piece, const std::shared_ptr<engine::Material>& i_CutMaterial);

  // 1 at the cut, falling to 0 when the flash ends.
  float Glow() const;
  const std::shared_ptr<engine::Material>& FlashMaterial() const { return m_Flash; }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Slot {
    engine::Ref<engine::MeshRenderer> Renderer;
    size_t SubMesh = 0;
  };
  void Apply(float i_Glow);
  void PutBack();

  std::vector<Slot> m_Slots;
  std::shared_ptr<engine::Material> m_Shared;
  std::shared_ptr<engine::Material> m_Flash;
  float m_Left = 0.0f;  // unscaled seconds
};
