/*
 * Turns trigger contact into damage, and used-up health into a kill or a cut. OnTriggerStay
 * filters the contact, caches the touched SliceableObject and picks one of two damage paths, which
 * share DamageStep. The slicing path sends its request through RequestCut, and the answer comes
 * back later in CallBackMethod, which credits the rider and throws the pieces. Contacts also fill
 * m_SlicingTime, which FixedUpdate drains to decide whether the sparks show.
 */
#include "game/play/slicing_saw.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/stack_trace.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/core/match.h"
#include "game/core/tags.h"
#include "game/play/bike.h"
#include "game/play/debris_destroy.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_config.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cstdlib>
#include <exception>

namespace {

const ZandorSDKSlim::GamePlayVariablesEditor& GamePlay() { return ZandorSDKSlim::GameConfig::Instance()->GamePlay; }

constexpr glm::vec3 k_Up{0.0f, 1.0f, 0.0f};

void MarkDebris(engine::GameObject& i_Object) { i_Object.SetTag(std::string(TagName(eTags::Debris))); }

// One vanishing timer per object: a piece touched again while it waits is not rescheduled.
void AddDebrisTimer(engine::GameObject& i_Object) {
  if (!i_Object.GetComponent<DebrisDestroy>()) i_Object.AddComponent<DebrisDestroy>();
}

}  // namespace

void SlicingSaw::SetBike(Bike* i_Bike) { m_Bike = i_Bike; }

Bike* SlicingSaw::GetBike() const { return m_Bike.Get(); }

PlayerController* SlicingSaw::Player() const {
  Bike* bike = m_Bike.Get();
  return bike ? bike->Player.Get() : nullptr;
}

float SlicingSaw::ImpulseStrength() const { return GamePlay().CarSliceExplosionStrength; }

void SlicingSaw::Start() {
  // A bike given through SetBike before this runs wins over the ancestor search.
  if (!m_Bike) m_Bike = GetComponentInParent<Bike>();
  if (engine::GameObject* fx = ContactFx.Get()) {
    engine::ParticleSystem* system = fx->GetComponent<engine::ParticleSystem>();
    // A particle system on the effect object itself is preferred; its children are searched only
    // when it has none.
    m_ContactParticleFx = system ? system : fx->GetComponentInChildren<engine::ParticleSystem>(true);
  }
}

// ---- Sparks ----------------------------------------------------------------------------------

void SlicingSaw::FixedUpdate() {
  if (m_SlicingTime > 0.0f) {
    BeginSliceFx();
    m_SlicingTime -= engine::Time::FixedDeltaTime();
  } else {
    EndSliceFx();
  }
}

void SlicingSaw::BeginSliceFx() {
  SlicerComboStrength = 0.0f;
  engine::GameObject* fx = ContactFx.Get();
  // Must be tested before the activation below: the hidden state is what tells a new bite from a
  // continuing one, so the event is raised once per appearance of the sparks and not on every
  // step.
  if (fx && !fx->ActiveSelf()) OnBiteStarted.Raise(*this);
  if (fx) fx->SetActive(true);
  // A system woken once keeps its state across hides; a stopped one is started again.
  if (engine::ParticleSystem* sparks = m_ContactParticleFx.Get(); sparks && !sparks->IsEmitting()) sparks->Play();
}

void SlicingSaw::EndSliceFx() {
  SlicerComboStrength = 0.0f;
  if (engine::GameObject* fx = ContactFx.Get()) fx->SetActive(false);
}

// ---- Contact ---------------------------------------------------------------------------------

void SlicingSaw::OnTriggerStay(engine::Collider& i_Other) {
  engine::GameObject& other = i_Other.GetGameObject();
  engine::Transform* parent = GetTransform().Parent();
  // Skips the object two levels above the saw, so the saw does not grind the hierarchy it is
  // mounted in.
  if (parent && parent->Parent() == &other.GetTransform()) return;
  if (!Match::Current().IsStarted) return;
  PlayerController* owner = Player();
  if (!owner || owner->IsDead) return;
  if (!owner->CompareVehiculeCore(&other)) return;

  // m_ExtraLogs is a trail of how far the contact got; ReportError sends its last value along with
  // the exception.
  m_ExtraLogs = "Nothing";
  if (!other.CompareTag(TagName(eTags::Sliceable)) && !other.CompareTag(TagName(eTags::Bike))) return;
  try {
    // Adds more than FixedUpdate takes away, so the sparks outlast the contact. At a step of 0.02
    // s a contact adds 0.03 s and a step drains 0.02 s: ten steps of touching one object leave
    // about 0.1 s of sparks.
    m_SlicingTime += 1.5f * engine::Time::FixedDeltaTime();
    if (!m_Slicebale) {
      m_Slicebale = other.GetComponent<SliceableObject>();
      if (!m_Slicebale) {
        m_ExtraLogs = "SlicableNullReturn";
        return;
      }
    } else if (&m_Slicebale->GetGameObject() != &other) {
      // The result may be null here. The slicing path then skips the contact, while
      // DealDamageThenDestroy throws and the handler below reports it.
      m_Slicebale = other.GetComponent<SliceableObject>();
      m_ExtraLogs = "NewSlicable";
    }
    m_ExtraLogs = "AfterSlicableVerification";
    if (!GamePlay().IsSlicingEnabled) {
      DealDamageThenDestroy(i_Other);
    } else if (SliceableObject* target = m_Slicebale.Get(); target && !target->CompareTag(TagName(eTags::Debris))) {
      DealingDamageThenSlice(i_Other);
    }
  } catch (const std::exception& e) {
    // Caught here so that a failing contact does not throw into the physics step that called it.
    ReportError(e.what());
  } catch (...) {
    ReportError("unknown exception");
  }
}

void SlicingSaw::ReportError(const std::string& i_Message) {
  const std::string stack = engine::StackTrace();
  engine::Log::Error("OnTriggerStay Error: {} Stack: {}", i_Message, stack);
  SliceableObject* target = m_Slicebale.Get();
  const std::string targetName = target ? target->GetGameObject().Name() : "null";
  if (auto* hub = ZandorSDKSlim::AnalyticsManager::Instance())
    hub->LogGAException(
        "OnTriggerStay",
        fmt::format("m_ExtraLogs={0} m_Slicebale={1} Exception={2}", m_ExtraLogs, targetName, i_Message), stack);
}

// ---- Damage ----------------------------------------------------------------------------------

bool SlicingSaw::DamageStep(PlayerController& i_Attacker, SliceableObject& i_Target, PlayerController* i_Victim,
                            bool i_SlicingMode) {
  const auto& gp = GamePlay();
  const float dt = engine::Time::FixedDeltaTime();
  // Told to the attacker even on the step that finds the health used up; the victim's counterpart
  // below is called only while health remains.
  if (i_Victim) i_Attacker.InflictingDamage(i_Victim);
  // Tested before the loss is taken, so the kill or cut comes one contact after the health runs
  // out. With 1 point left and a loss of 3, this step ends at -2 and returns false; the next one
  // returns true.
  if (i_Target.CurrentHealthPoints <= 0.0f) return true;
  if (i_Victim) i_Victim->RecievingDamage(&i_Attacker);
  // Raised before the loss is computed, so this step's own share of the combo already counts.
  SlicerComboStrength += dt * gp.PlayerDamageCombo;
  // Props take PlayerDamage from bots and humans alike; riders take BotDamage from a bot and twice
  // PlayerDamage from a human. With a step of 0.02 s, PlayerDamage 50, size 1 and no combo, a
  // human takes 1 point from a prop and 2 from a rider.
  float loss;
  if (!i_Victim)
    loss = dt * (gp.PlayerDamage + SlicerComboStrength) * i_Attacker.Size;
  else if (i_Attacker.IsBot)
    loss = dt * (gp.BotDamage + SlicerComboStrength) * i_Attacker.Size;
  else
    loss = 2.0f * dt * (gp.PlayerDamage + SlicerComboStrength) * i_Attacker.Size;
  i_Target.CurrentHealthPoints -= loss;
  if (i_SlicingMode && !i_Victim) i_Attacker.InflictingDamageToObject();
  return false;
}

void SlicingSaw::DealDamageThenDestroy(engine::Collider& i_Other) {
  SliceableObject* target = m_Slicebale.Get();
  if (!target)
    throw std::runtime_error("DealDamageThenDestroy: " + i_Other.GetGameObject().Name() + " has no SliceableObject");
  // Dereferenced without a test because OnTriggerStay has already returned when the saw has no
  // owner. Another caller must make sure of that first.
  PlayerController& attacker = *Player();
  PlayerController* victim = target->Player();
  if (!DamageStep(attacker, *target, victim, false)) return;

  engine::GameObject& other = i_Other.GetGameObject();
  engine::GameObject& targetObject = target->GetGameObject();
  if (other.CompareTag(TagName(eTags::Bike)) && victim && !victim->IsDead) {
    // The killer counts the kill before the death can end the level: a win pays every kill.
    attacker.CutPlayer(victim);
    victim->GotCut();
    MarkDebris(targetObject);
    AddDebrisTimer(targetObject);
  } else if (!other.CompareTag(TagName(eTags::Sliceable))) {
    // Reached by a Bike object with no living rider: it gets a timer, but no credit and no new
    // tag.
    AddDebrisTimer(targetObject);
  } else {
    target->CurrentHealthPoints = target->HealthPoints;
    MarkDebris(targetObject);
    AddDebrisTimer(targetObject);
  }
}

void SlicingSaw::DealingDamageThenSlice(engine::Collider& i_Other) {
  // Relies on OnTriggerStay having found both the target and the owner; neither is tested again
  // here.
  SliceableObject& target = *m_Slicebale.Get();
  PlayerController& attacker = *Player();
  PlayerController* victim = target.Player();
  if (!DamageStep(attacker, target, victim, true)) return;

  engine::GameObject& other = i_Other.GetGameObject();
  if (other.CompareTag(TagName(eTags::Bike)) && victim && !victim->IsDead) {
    // Only the rider's case handles a missing object, because a kill must still be settled. For a
    // prop the same exception travels up to OnTriggerStay and is reported there.
    try {
      RequestCut(i_Other, target, victim);
    } catch (const SliceMissingObjectError&) {
      // Nothing left to cut: the kill stands without pieces.
      attacker.CutPlayer(victim);
      victim->GotCut();
      MarkDebris(target.GetGameObject());
      AddDebrisTimer(target.GetGameObject());
    }
  } else if (other.CompareTag(TagName(eTags::Sliceable))) {
    RequestCut(i_Other, target, nullptr);
    // Runs whether or not the request was accepted, since RequestCut does not pass Slice's answer
    // on. The credit for a finished cut comes separately, from Credit.
    attacker.InflictingDamageToObject();
  } else {
    // A Bike object with no living rider leaves here without the refill below, so its health stays
    // used up.
    return;
  }
  // A refused request leaves the target whole, at full health.
  target.CurrentHealthPoints = target.HealthPoints;
}

void SlicingSaw::RequestCut(engine::Collider& i_Other, SliceableObject& i_Target, PlayerController* i_Victim) {
  const engine::Bounds bounds = i_Other.Bounds();
  glm::vec3 point;
  // Chooses how evenly the object is split. For bounds from 0 to 2 along one axis and a saw at 3,
  // the perfect cut passes through 1, the middle, while the contact cut passes through 2, the
  // nearest point of the box.
  if (GamePlay().AlwaysPerfectSlice) {
    point = bounds.Center;
  } else {
    m_ContactPoint = bounds.ClosestPoint(GetTransform().Position());
    point = m_ContactPoint;
  }
  // The saw's right axis is the normal, so the cut lies in the plane of the saw's up and forward
  // axes and turns with the vehicle.
  const engine::Plane plane = engine::Plane::FromPointNormal(point, GetTransform().Right());
  CutRequest request;
  request.Target = &i_Target;
  request.Victim = i_Victim;
  request.IsRider = i_Victim != nullptr;
  // Parent and piece limit are read now, because the target may already be on its way out when the
  // answer arrives.
  request.Parent = i_Target.GetTransform().Parent();
  request.MaxSlices = i_Target.MaxSlices;
  engine::Ref<SlicingSaw> self(this);
  // Id 0 makes this an anonymous cut, held back by the target's delayBetweenSlices and not by a
  // remembered id. If the saw is gone when the answer comes, the answer is dropped, and with it
  // the credit and the impulses.
  i_Target.Slice(plane, 0, [self, request](const SliceResult& i_Result) {
    if (SlicingSaw* saw = self.Get()) saw->CallBackMethod(i_Result, request);
  });
}

// ---- The slicer's answer -----------------------------------------------------------------------

void SlicingSaw::Credit(const CutRequest& i_Request) {
  PlayerController* attacker = Player();
  if (i_Request.IsRider) {
    // A rider that died some other way meanwhile is not killed, nor credited, twice.
    PlayerController* victim = i_Request.Victim.Get();
    // A victim already gone ends the credit as well, since its death can no longer be confirmed or
    // caused here.
    if (!victim || victim->IsDead) return;
    // The killer counts the kill before the death can end the level: a win pays every kill.
    if (attacker) attacker->CutPlayer(victim);
    // Outside the attacker's test: the victim dies even when the saw has lost its owner meanwhile.
    victim->GotCut();
  } else if (attacker) {
    attacker->ObjectSliced();
  }
}

void SlicingSaw::CallBackMethod(const SliceResult& i_Result, const CutRequest& i_Request) {
  const auto& gp = GamePlay();
  if (i_Result.Sliced) OnCut.Raise(*this);
  if (!i_Result.Sliced) {
    // A cut that produced no pieces still counts: the whole object becomes debris and is credited
    // as if it had been cut. If the target has vanished, nothing is credited.
    if (SliceableObject* target = i_Request.Target.Get()) {
      MarkDebris(target->GetGameObject());
      AddDebrisTimer(target->GetGameObject());
      Credit(i_Request);
    }
    return;
  }
  Credit(i_Request);
  m_ResultObjRBPos = i_Result.Positive;
  m_ResultObjRBNeg = i_Result.Negative;
  m_ResultObjRBPosRB = m_ResultObjRBPos ? m_ResultObjRBPos->GetComponent<engine::Rigidbody>() : nullptr;
  m_ResultObjRBNegRB = m_ResultObjRBNeg ? m_ResultObjRBNeg->GetComponent<engine::Rigidbody>() : nullptr;

  engine::Transform* parent = i_Request.Parent.Get();
  // The pieces are reached through the parent's children, so without a parent the method ends
  // here, with the credit already given.
  if (!parent) return;
  // The pieces and their siblings; the cut object itself is on its way out.
  std::vector<engine::GameObject*> children;
  for (engine::Transform* child : parent->Children())
    if (!child->GetGameObject().IsDestroying()) children.push_back(&child->GetGameObject());
  const size_t n = children.size();
  // Below the limit the pieces are not marked as debris. With MaxSlices 3 and a parent that held
  // only the object, the first cut leaves two children, and 2 < 3 keeps them in play; cutting one
  // of those gives three, and the final stage below takes them all.
  if (gp.MultipleSlicing && static_cast<int>(n) < i_Request.MaxSlices) {
    if (n < 2) return;
    std::vector<engine::Rigidbody*> bodies;
    for (engine::GameObject* child : children) child->GetComponentsInChildren(bodies, true);
    m_DummyRB.assign(bodies.begin(), bodies.end());
    for (engine::Rigidbody* body : bodies) body->SetIsKinematic(false);
    // Pushes only the last two bodies of the list: with five, indices 3 and 4. The size test keeps
    // the unsigned subtraction from wrapping when there are fewer than two.
    for (size_t i = bodies.size() >= 2 ? bodies.size() - 2 : 0; i < bodies.size(); ++i)
      bodies[i]->AddForce(k_Up * gp.DebrisImpulseOnDestroy, engine::eForceMode::Impulse);
    return;
  }
  PlayerController* attacker = Player();
  // Covers every remaining child of the parent, so pieces of earlier cuts and other siblings
  // become debris along with the new ones.
  for (engine::GameObject* piece : children) {
    MarkDebris(*piece);
    AddDebrisTimer(*piece);
    engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>();
    // A piece without a body of its own keeps its tag and timer and only misses the push.
    if (!body) continue;
    body->SetIsKinematic(false);
    glm::vec3 toward{0.0f};
    if (attacker) {
      const glm::vec3 d = attacker->GetTransform().Position() - piece->GetTransform().Position();
      // Normalizing a near-zero vector would give unusable numbers, so a piece at the attacker's
      // position keeps a zero direction and is pushed straight up.
      if (glm::length(d) > 1e-5f) toward = glm::normalize(d);
    }
    // The two unit vectors are added, not normalized again: a piece level with the attacker gets
    // about 1.41 times the configured impulse, at 45 degrees toward the attacker.
    body->AddForce((toward + k_Up) * gp.DebrisImpulseOnDestroy, engine::eForceMode::Impulse);
  }
}
