/*
 * Runs a rider's physics step and keeps its vehicle, timers and health bar up to date. Start and
 * the shop's selection event go through UpdateSkin, which sets the SelectedBike that the other
 * methods read. While the game is Playing and the rider lives, FixedUpdate advances the timers,
 * refreshes the bar, then moves the rider from touch input or the bot's own choices. Both kinds of
 * rider share PlayerMoveForward and RotateTowards. Slices and collisions come in through their own
 * methods and set timers and flags that later steps read.
 */
#include "game/play/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "game/core/match.h"
#include "game/input/input_manager.h"
#include "game/play/bike.h"
#include "game/play/health_bar_fill.h"
#include "game/play/sliceable_object.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::eGameState;
namespace Shop = ZandorSDKSlim::Shop;

namespace {
const ZandorSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }

// The rotation whose forward (+Z) looks along i_Direction with world up kept up.
glm::quat LookRotation(const glm::vec3& i_Direction) {
  // The direction must not be zero, since normalising it would give NaN; both callers test the
  // length first.
  const glm::vec3 f = glm::normalize(i_Direction);
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Close to vertical, the cross product with world up shrinks towards zero and gives no usable
  // right axis, so Z stands in as up.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = {0.0f, 0.0f, 1.0f};
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

// Component-wise lerp of the shorter arc, normalised.
glm::quat Nlerp(const glm::quat& i_From, glm::quat i_To, float i_T) {
  i_T = std::clamp(i_T, 0.0f, 1.0f);
  // A quaternion and its negative are the same rotation. A negative dot means the blend would take
  // the long way round, and flipping the sign avoids that.
  if (glm::dot(i_From, i_To) < 0.0f) i_To = -i_To;
  return glm::normalize(glm::quat(i_From.w + (i_To.w - i_From.w) * i_T, i_From.x + (i_To.x - i_From.x) * i_T,
                                  i_From.y + (i_To.y - i_From.y) * i_T, i_From.z + (i_To.z - i_From.z) * i_T));
}

void SetSkinParameter(Shop::ItemSelector& i_Skin, std::string_view i_Name, bool i_Value) {
  // The cast gives null for an empty reference or an animator without this interface, and the
  // parameter is then skipped.
  if (auto* params = dynamic_cast<Shop::IItemAnimatorParameters*>(i_Skin.SelectedItemAnimator.Get()))
    params->SetBool(i_Name, i_Value);
}
}  // namespace

float PlayerController::StepSeconds() const { return engine::Time::FixedDeltaTime(); }

// ---- Set-up ----------------------------------------------------------------------------------

void PlayerController::Start() {
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(0.02f);
  // Holds the normal step length, not a scale. SlowMotion multiplies it by the time scale, so a
  // scale of 0.5 gives steps of 0.01 s.
  m_InitialTimeScale = 0.02f;
  UpdateSkin();
  Bike* bike = SelectedBike.Get();
  SliceableObject* core = bike ? bike->VehiculeCore.Get() : nullptr;
  // Read after UpdateSkin, which may have written StartHealth into the core; without a core, 100
  // is used.
  m_MaxHealth = core ? core->HealthPoints : 100.0f;
}

void PlayerController::OnEnable() {
  // Bots pick their items at random and ignore the shop. OnDisable makes the same test, so IsBot
  // must not change between the two calls.
  if (IsBot) return;
  m_SelectionChangedHandler = ZandorSDKSlim::Shop::ShopManager::SelectionChanged.Add([this] { UpdateSkin(); });
  m_LevelCompletedHandler = ZandorSDKSlim::GameManagerBase::OnLevelCompleted.Add([this] { UpdatePlayerKills(); });
}

void PlayerController::OnDisable() {
  if (IsBot) return;
  ZandorSDKSlim::Shop::ShopManager::SelectionChanged.Remove(m_SelectionChangedHandler);
  ZandorSDKSlim::GameManagerBase::OnLevelCompleted.Remove(m_LevelCompletedHandler);
}

// Does nothing unless both selectors are set. Bots choose at random and the player's rider takes
// the shop's selection; with no shop data the selectors are left as they are. It runs again on
// each selection change, which also refills the core's health when StartHealth is above 0.
void PlayerController::UpdateSkin() {
  Shop::ItemSelector* skin = SelectedSkin.Get();
  Shop::ItemSelector* bikes = BikeSelector.Get();
  if (!skin || !bikes) return;
  if (IsBot) {
    skin->SelectRandom();
    bikes->SelectRandom();
  } else if (Shop::ShopData* data = ZandorSDKSlim::Shop::ShopManager::ShopsData()) {
    skin->SelectItem(data->GetSelectedItem(Shop::eItemType::Skin));
    bikes->SelectItem(data->GetSelectedItem(Shop::eItemType::Weapon));
  }
  SelectedBike = bikes->GetSelectedItems<Bike>();
  Bike* bike = SelectedBike.Get();
  if (!bike) return;
  bike->Player = this;
  if (SliceableObject* core = bike->VehiculeCore.Get(); core && StartHealth > 0.0f)
    core->HealthPoints = core->CurrentHealthPoints = StartHealth;
  if (engine::CapsuleCollider* shape = bike->Collider.Get(); shape && MainCollider) {
    // The rider's own capsule takes over the vehicle's shape, and the vehicle's collider is then
    // switched off so that the two don't both collide.
    MainCollider->SetCenter(shape->Center());
    MainCollider->SetRadius(shape->Radius());
    MainCollider->SetHeight(shape->Height());
    MainCollider->SetEnabled(true);
    shape->SetEnabled(false);
  }
  if (engine::Transform* mount = bike->PlayerMountPosition.Get()) {
    engine::Transform& skinTransform = skin->GetTransform();
    skinTransform.SetRotation(mount->Rotation());
    skinTransform.SetLocalScale(mount->LocalScale());
  }
  SetSkinParameter(*skin, "Taunt", false);
  SetSkinParameter(*skin, "Driving", true);
}

bool PlayerController::CompareVehiculeCore(engine::GameObject* i_CompareObject) {
  Bike* bike = SelectedBike.Get();
  if (!bike) return false;
  if (!bike->VehiculeCore) bike->Init();
  SliceableObject* core = bike->VehiculeCore.Get();
  if (!core) return false;
  // True when the object is something other than the vehicle's core. False means either a match or
  // a rider with no vehicle or core.
  return i_CompareObject != &core->GetGameObject();
}

// ---- Physics step ----------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
  ZandorSDKSlim::GameManagerBase* game = ZandorSDKSlim::GameManagerBase::BaseInstance();
  // Timers stand still too while the rider is dead or the game isn't Playing.
  if (IsDead || !game || game->GameState != eGameState::Playing) return;
  const auto& gp = GamePlay();
  // These come before the movement because PlayerMoveForward reads the TurboSpeed and m_DoSlowDown
  // they set, so a change takes effect in the same step.
  if (gp.EnableTurboBoost) CalculateTurboBoost();
  if (gp.EnableSlowMo) SlowMotion();
  SlowDown();
  UpdateHealth();
  if (IsBot) {
    BotBehaviourA();
  } else {
    InputManager* input = InputManager::Instance();
    if (input && input->IsPointerDown) {
      PlayerMoveForward();
      // Screen drag maps to the ground plane: drag x becomes world x and drag y becomes world z.
      // The turn follows the move, so this step's drive still uses the old heading.
      RotateTowards({input->DragDirection.x, 0.0f, input->DragDirection.y});
      IsMoving = true;
    } else {
      Deseleration();
      IsMoving = false;
    }
  }
  if (Bike* bike = SelectedBike.Get()) {
    if (engine::Animator* wheels = bike->WheelAnimator.Get()) wheels->SetBool("Spin", IsMoving);
    if (IsMoving) bike->RotateWheels();
  }
}

void PlayerController::PlayerMoveForward() {
  engine::Rigidbody* body = PlayerRB.Get();
  if (!body) return;
  const auto& gp = GamePlay();
  const float dt = StepSeconds();
  float speed = gp.MouvementSpeed + TurboSpeed;
  if (gp.SizeAffectSpeed) speed *= Size;
  m_CurrentSpeed = speed;
  // A speed of 300 at a step of 0.02 gives a velocity of 6 along the rider's forward.
  glm::vec3 drive = GetTransform().Forward() * speed * dt;
  if (IsBot) {
    drive *= 1.0f - gp.SpeedReduction;
    // Only bots lose drive to a hit; for the player's rider the slow-down timer just shows the
    // canvas.
    if (m_DoSlowDown && gp.BotSlowsDownWhenHitByPlayer) drive *= m_SlowDownRate;
  }
  m_DummyForce = drive;
  // The drive is speed × step length taken as a velocity, so tuned speeds are large numbers and
  // slow motion slows riders twice (time scale and step length), as designed.
  glm::vec3 velocity{drive.x, body->Velocity().y, drive.z};
  // Off the ground the drive is replaced, not added to: the rider drops straight down at a fixed
  // speed and can't steer its path.
  if (!m_IsGrounded) velocity = {0.0f, -gp.ExtraDownForce, 0.0f};
  body->SetVelocity(velocity);
}

void PlayerController::RotateTowards(const glm::vec3& i_Direction) {
  if (glm::length(i_Direction) <= 0.0f) return;
  const float dt = StepSeconds();
  engine::Transform& t = GetTransform();
  const glm::quat current = t.Rotation();
  const glm::quat target = LookRotation(i_Direction);
  if (IsBot) {
    // Covers a fraction of the remaining angle, so bots turn fast at first and ease in. The
    // player's branch below turns at a nearly steady rate.
    t.SetRotation(Nlerp(current, target, dt * GamePlay().BotRotationSpeed));
    return;
  }
  m_DummyTargetRot = target;
  const float dot = std::abs(glm::dot(current, target));
  // Nearly aligned already; stopping here also avoids dividing by a tiny angle below. The absolute
  // value above treats a quaternion and its negative as equal.
  if (dot > 1.0f - 1e-6f) {
    m_DummyAngle = 0.0f;
    return;
  }
  m_DummyAngle = 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
  if (m_DummyAngle <= 0.0f) return;
  // Dividing by the angle keeps the turn per step about constant. With dt 0.02, RotationSpeed 10
  // and a reference of 45, an angle of 90 gives 0.1 and an angle of 45 gives 0.2, both about 9
  // degrees.
  m_DummyT = dt * GamePlay().RotationSpeed * (GamePlay().SmallRotationRefrence / m_DummyAngle);
  t.SetRotation(Nlerp(current, target, std::min(m_DummyT, 1.0f)));
}

void PlayerController::Deseleration() {
  engine::Rigidbody* body = PlayerRB.Get();
  if (!body) return;
  const glm::vec3 v = body->Velocity();
  // Sideways speed loses 1% per step, leaving about 61% after 50 steps. Upward speed is capped,
  // while falling speed is untouched.
  body->SetVelocity({v.x * 0.99f, std::min(v.y, VelocityLimit_Y), v.z * 0.99f});
}

void PlayerController::CalculateTurboBoost() {
  const auto& gp = GamePlay();
  const float dt = StepSeconds();
  if (TurboTime >= 0.0f) {
    // Climbs by acceleration times step length up to the cap; once TurboTime is below zero, the
    // other branch lets the speed fall back to 0.
    TurboSpeed = std::min(TurboSpeed + gp.TurboSpeedAcceleration * dt, gp.TurboSpeedBoost);
    TurboTime -= dt;
    if (NitroFx) NitroFx->SetActive(true);
  } else {
    TurboSpeed = TurboSpeed > 0.0f ? std::max(0.0f, TurboSpeed - gp.TurboSpeedDecelaration * dt) : 0.0f;
    if (NitroFx) NitroFx->SetActive(false);
  }
}

void PlayerController::ObjectSliced() {
  // Restarts the timer instead of adding to it, so quick slices prolong the boost but never stack
  // it.
  TurboTime = GamePlay().TurboTime;
  if (GamePlay().EnableDash) Dash();
}

void PlayerController::Dash() {
  engine::Rigidbody* body = PlayerRB.Get();
  if (!body) return;
  engine::Transform& t = GetTransform();
  glm::vec3 forward = t.Forward();
  // A nose-down rider is levelled first, so that the dash doesn't drive it into the ground. The
  // length test skips a rider pointing straight down, which has no heading left.
  if (forward.y < 0.0f) {
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-5f) t.SetRotation(LookRotation(forward));
  }
  // DashDirection is in the rider's local space, so this must come after the levelling above.
  const glm::vec3 offset = t.TransformDirection(GamePlay().DashDirection) * GamePlay().DashDistance;
  body->MovePosition(body->Position() + offset);
  const glm::vec3 v = body->Velocity();
  body->SetVelocity({v.x, 0.0f, v.z});
}

void PlayerController::SlowMotion() {
  const auto& gp = GamePlay();
  const float dt = StepSeconds();
  float scale = engine::Time::TimeScale();
  if (m_SlowMoTime > 0.0f) {
    // Moves towards the slow scale without passing it: from 1.0, a transition speed of 5 and a
    // step of 0.02 give 0.9.
    scale = scale > gp.SlowMoTimeScale ? std::max(gp.SlowMoTimeScale, scale - gp.SlowMoTransitionSpeed * dt)
                                       : gp.SlowMoTimeScale;
    // The step length shrinks with the scale, so slow steps take less off the timer: 0.01 s each
    // at scale 0.5.
    m_SlowMoTime -= dt;
    if (TrailFx) TrailFx->Emitting = true;
  } else {
    scale = scale < 1.0f ? std::min(1.0f, scale + gp.SlowMoTransitionSpeed * dt) : 1.0f;
    if (TrailFx) TrailFx->Emitting = false;
  }
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(m_InitialTimeScale * scale);
}

void PlayerController::SlowDown() {
  Bike* bike = SelectedBike.Get();
  engine::GameObject* canvas = bike ? bike->CanvasHolder.Get() : nullptr;
  if (m_SlowDownTime > 0.0f) {
    m_DoSlowDown = true;
    m_SlowDownTime -= StepSeconds();
    if (canvas) {
      canvas->SetActive(true);
      // Set again on each step, because the rider's turning would otherwise carry the canvas round
      // with it.
      canvas->GetTransform().SetForward({0.0f, 0.0f, -1.0f});
    }
  } else {
    m_DoSlowDown = false;
    if (canvas) canvas->SetActive(false);
  }
}

void PlayerController::UpdateHealth() {
  Bike* bike = SelectedBike.Get();
  SliceableObject* core = bike ? bike->VehiculeCore.Get() : nullptr;
  // The maximum is the divisor below, so zero or less leaves the bar as it was.
  if (!core || m_MaxHealth <= 0.0f) return;
  if (auto* bar = bike->HealthBar.Get()) bar->SetFillAmount(core->CurrentHealthPoints / m_MaxHealth);
}

void PlayerController::OnCollisionEnter(const engine::Collision& i_Collision) {
  engine::GameObject& other = i_Collision.OtherObject();
  if (other.CompareTag("Ground")) {
    ++m_GroundContacts;
    m_IsGrounded = true;
  }
  if (other.CompareTag("Out") && Match::Current().IsStarted) {
    // Set before GotCut, which fills in Sliced when no cause is given. A rider already dead keeps
    // its first cause.
    if (!IsDead) DeathCause = eDeathCause::Out;
    GotCut();
  }
}

void PlayerController::OnCollisionExit(const engine::Collision& i_Collision) {
  if (!i_Collision.OtherObject().CompareTag("Ground")) return;
  // Leaving one tile while still on its neighbour keeps the rider grounded.
  m_GroundContacts = std::max(0, m_GroundContacts - 1);
  m_IsGrounded = m_GroundContacts > 0;
}

// ---- Bots ------------------------------------------------------------------------------------

void PlayerController::BotBehaviourA() {
  const float dt = StepSeconds();
  // Without a target the bot wanders until m_FindTargetDelay runs out, then draws one. With a
  // target it chases until that rider dies or ChaseTargetMax is reached, and giving up starts the
  // wait again.
  if (!m_HasTarget) {
    if (m_FindTargetDelay <= 0.0f) {
      FindTarget();
      IsMoving = false;
    } else {
      m_FindTargetDelay -= dt;
      RandomDestination();
    }
    return;
  }
  IsMoving = true;
  PlayerController* target = m_TargetController.Get();
  if (!target || target->IsDead) {
    m_HasTarget = false;
    return;
  }
  PlayerMoveForward();
  glm::vec3 toTarget = target->GetTransform().Position() - GetTransform().Position();
  // Height is dropped so that the bot turns only about the vertical and doesn't tilt towards a
  // higher or lower target.
  toTarget.y = 0.0f;
  if (glm::length(toTarget) > 1e-5f) RotateTowards(glm::normalize(toTarget));
  m_ChasingTarget += dt;
  if (m_ChasingTarget >= GamePlay().ChaseTargetMax) {
    m_HasTarget = false;
    m_ChasingTarget = 0.0f;
    m_FindTargetDelay = GamePlay().FindTargetDelay;
  }
}

void PlayerController::FindTarget() {
  const auto& riders = Match::Current().Riders();
  m_TargetController.Reset();
  if (!riders.empty()) m_TargetController = riders[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(riders.size())))];
  PlayerController* pick = m_TargetController.Get();
  // A draw that hits the bot itself or a dead rider isn't repeated at once: the bot wanders for
  // another FindTargetDelay first.
  m_HasTarget = pick && !pick->IsDead && pick != this;
  m_FindTargetDelay = GamePlay().FindTargetDelay;
}

void PlayerController::RandomDestination() {
  if (m_HasDistination) {
    PlayerMoveForward();
    const glm::vec3 toGoal = m_TargetPosition - GetTransform().Position();
    if (glm::length(toGoal) > 1e-5f) RotateTowards(glm::normalize(toGoal));
    // Within 1 unit counts as arrived; the next wandering step draws a new goal.
    if (glm::length(toGoal) < 1.0f) m_HasDistination = false;
    IsMoving = true;
    return;
  }
  // Draws a point in a square centred on the world origin, 24 units wide at the default
  // m_ArenaSize of 12, and probes it from height 5. A miss or an "Out" hit sets no goal, so the
  // next wandering step tries again.
  const float x = engine::Random::Range(-m_ArenaSize, m_ArenaSize);
  const float z = engine::Random::Range(-m_ArenaSize, m_ArenaSize);
  const glm::vec3 origin{x, 5.0f, z};
  const glm::vec3 down = -GetTransform().Up();
  if (!engine::Physics::Raycast(origin, down, 50.0f, m_Hit, engine::Physics::k_DefaultRaycastLayers, false) || !m_Hit.Collider)
    return;
  engine::GameObject* hit = m_Hit.GetGameObject();
  if (!hit || hit->CompareTag("Out")) return;
  m_HasDistination = true;
  // Over an object that isn't ground, the goal drops to height 0 at the drawn point instead of
  // lying on top of that object.
  m_TargetPosition = hit->CompareTag("Ground") ? m_Hit.Point : glm::vec3(x, 0.0f, z);
}

void PlayerController::FakeEyesApproche() {
  const glm::vec3 origin = RaycastPoint ? RaycastPoint->Position() : GetTransform().Position();
  const bool edge = !engine::Physics::Raycast(origin, -GetTransform().Up(), 50.0f, m_Hit) || !m_Hit.GetGameObject() ||
                    m_Hit.GetGameObject()->CompareTag("Out");
  if (edge) {
    RotateTowards({0.0f, 0.0f, 1.0f});
  } else {
    PlayerMoveForward();
    IsMoving = true;
  }
}
