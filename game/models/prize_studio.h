#pragma once
// The slot machine's pictures, drawn from the game's own models in a studio far below the
// arena, each by a camera of its own into a texture the interface shows:
// - one picture per prize of the table, drawn once: coin prizes as gold (a sack, stacks, a
//   chest, a lucky seven), a skin prize as a rider, a vehicle prize as a saw vehicle;
// - the stand: a turning pedestal that shows the granted skin or vehicle, drawn while a prize
//   window shows it;
// - the coin shower: where the coin window's 3D coins fall, drawn while that window shows.
// In a world that draws nothing no model is built; the textures stay empty.
#include "sdk/slot_machine/prize_data.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace ZandorSDKSlim::Shop {
class ItemSelector;
}

namespace prize_studio {

// Switches a studio camera on while the window it sits on shows (a live picture), off after;
// the stand's other selector shows nothing meanwhile.
class LiveCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> CameraObject;
  engine::Ref<ZandorSDKSlim::Shop::ItemSelector> Hide;
  void OnEnable() override;
  void OnDisable() override;
};

struct Stand {
  engine::Ref<ZandorSDKSlim::Shop::ItemSelector> Skins;
  engine::Ref<ZandorSDKSlim::Shop::ItemSelector> Bikes;
  engine::Ref<engine::GameObject> CameraObject;
  engine::SpritePtr Picture;
};

struct CoinShower {
  // Where the coins are made, above the camera's view.
  engine::Ref<engine::Transform> Parent;
  // One gold coin with a Rigidbody.
  engine::Template Coin;
  engine::Ref<engine::GameObject> CameraObject;
  engine::SpritePtr Picture;
};

class Studio {
 public:
  // The studio's root under i_Parent; i_Draws: the world draws (else nothing is built).
  Studio(engine::Transform* i_Parent, bool i_Draws);

  // The picture of a prize (drawn once, at the next render). Its native size is i_Size.
  engine::SpritePtr PrizePicture(const ZandorSDKSlim::Assets::SlotMachine::PrizeData& i_Prize, float i_Size);
  Stand BuildStand();
  CoinShower BuildCoinShower();

 private:
  // A spot of its own for the next shot, and the camera filming it into a new texture.
  engine::Transform& NextSpot(const char* i_Name);
  engine::GameObject* AddCamera(engine::Transform& i_Spot, const std::shared_ptr<engine::RenderTexture>& i_Target,
                                const glm::vec3& i_Position, float i_Pitch, float i_FieldOfView);

  engine::Ref<engine::Transform> m_Root;
  bool m_Draws = false;
  int m_Spots = 0;
};

}  // namespace prize_studio
