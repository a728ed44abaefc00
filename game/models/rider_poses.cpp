/*
 * Computes the rider's poses as bone rotations and a hips offset. Apart from the fixed Limp, each
 * pose is worked out from the context's time through the periodic helpers Wave and Bounce, with
 * nothing remembered between calls, so a pose can be evaluated at any time and in any order. The
 * rider's controller refers to these functions as its states, the dances and taunts through
 * TauntVariants.
 */
#include "game/models/rider_poses.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

// Angles in degrees, in Transform's Euler convention. With the rest pose hanging along -Y:
// X < 0 swings a limb forward (-90: straight ahead), a bent knee or a forward lean is X > 0,
// Z < 0 raises a left (-X side) limb sideways and Z > 0 a right one, Y turns around the bone.

using engine::eBone;
using engine::Pose;
using engine::PoseContext;
using engine::QuatFromEuler;

namespace {

constexpr float k_TwoPi = 6.28318530718f;
// The dances and taunts take their periods as multiples of this, so a new value changes their
// tempo together and keeps their parts in step.
constexpr float k_Beat = 0.5f;  // s, 120 bpm

// Runs from -1 to 1. The phase counts in whole periods, not radians: 0.25 starts at the peak. The
// period must not be zero.
float Wave(float i_Time, float i_Period, float i_Phase = 0.0f) {
  return std::sin(k_TwoPi * (i_Time / i_Period + i_Phase));
}
float Bounce(float i_Time, float i_Period) { return std::fabs(std::sin(k_TwoPi * 0.5f * i_Time / i_Period)); }

void Hips(Pose& o_Pose, float i_X, float i_Y, float i_Z, const glm::vec3& i_Offset) {
  o_Pose.Rotate(eBone::Hips, i_X, i_Y, i_Z);
  o_Pose[eBone::Hips].Offset = i_Offset;
}

// Both legs bent at hip and knee; i_Splay spreads them apart.
void Legs(Pose& o_Pose, float i_HipLeft, float i_KneeLeft, float i_HipRight, float i_KneeRight, float i_Splay = 0.0f) {
  // Sideways signs are mirrored between the sides, so a positive splay moves both legs outwards.
  o_Pose.Rotate(eBone::UpperLegL, i_HipLeft, 0.0f, -i_Splay);
  o_Pose.Rotate(eBone::LowerLegL, i_KneeLeft, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperLegR, i_HipRight, 0.0f, i_Splay);
  o_Pose.Rotate(eBone::LowerLegR, i_KneeRight, 0.0f, 0.0f);
}

}  // namespace

void RiderPoses::Idle(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  const float breath = Wave(t, 3.2f);
  o_Pose[eBone::Hips].Offset = {0.0f, 0.005f * breath, 0.0f};
  o_Pose.Rotate(eBone::Spine, 2.0f + 1.5f * breath, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Neck, -1.0f - breath, 0.0f, 0.0f);
  // The head turns on a 7 s cycle against the breath's 3.2 s; the two line up again only after 112
  // s, which hides the loop.
  o_Pose.Rotate(eBone::Head, 2.0f + breath, 5.0f * Wave(t, 7.0f), 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -8.0f - 2.0f * breath);
  o_Pose.Rotate(eBone::UpperArmR, 0.0f, 0.0f, 8.0f + 2.0f * breath);
  o_Pose.Rotate(eBone::LowerArmL, -12.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::LowerArmR, -12.0f, 0.0f, 0.0f);
  Legs(o_Pose, -2.0f, 4.0f, -2.0f, 4.0f, 3.0f);
}

void RiderPoses::Driving(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  // The weights add up to 1, so the rumble stays within -1 and 1. The two frequencies, 7 and 3.3
  // per second, keep it from looking like a plain shake.
  const float rumble = 0.6f * Wave(t, 1.0f / 7.0f) + 0.4f * Wave(t, 1.0f / 3.3f);  // the road through the seat
  o_Pose[eBone::Hips].Offset = {0.0f, 0.004f * rumble, 0.0f};
  o_Pose.Rotate(eBone::Spine, 20.0f + rumble, 0.0f, 0.0f);
  // Neck and head take back the spine's lean, 20 - 14 - 6 = 0, so the rider looks straight ahead.
  o_Pose.Rotate(eBone::Neck, -14.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, -6.0f - 0.5f * rumble, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, -65.0f, 0.0f, -6.0f);
  o_Pose.Rotate(eBone::UpperArmR, -65.0f, 0.0f, 6.0f);
  o_Pose.Rotate(eBone::LowerArmL, -22.0f - rumble, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::LowerArmR, -22.0f - rumble, 0.0f, 0.0f);
  // The thighs point almost forward and the knees bend them back, -80 + 85 = 5, which leaves the
  // shins nearly upright.
  Legs(o_Pose, -80.0f, 85.0f, -80.0f, 85.0f, 7.0f);
}

void RiderPoses::DanceWave(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  const float sway = Wave(t, 4.0f * k_Beat);  // one side per two beats
  const float bounce = Bounce(t, k_Beat);
  const float wave = Wave(t, k_Beat);
  Hips(o_Pose, 0.0f, 0.0f, 6.0f * sway, {0.04f * sway, -0.03f + 0.03f * bounce, 0.0f});
  o_Pose.Rotate(eBone::Spine, 0.0f, 0.0f, -9.0f * sway);
  o_Pose.Rotate(eBone::Head, 0.0f, 0.0f, 7.0f * sway);
  // Both arms add the sway with the same sign, so they lean to one side together; the forearms
  // below use opposite signs and mirror each other.
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -150.0f + 15.0f * sway);
  o_Pose.Rotate(eBone::LowerArmL, 0.0f, 0.0f, -20.0f + 28.0f * wave);
  o_Pose.Rotate(eBone::UpperArmR, 0.0f, 0.0f, 150.0f + 15.0f * sway);
  o_Pose.Rotate(eBone::LowerArmR, 0.0f, 0.0f, 20.0f - 28.0f * wave);
  // The knees bend most when the bounce is at its lowest, matching the dropped hips, so the feet
  // stay near the floor.
  const float knees = 1.0f - bounce;
  Legs(o_Pose, -12.0f * knees, 24.0f * knees, -12.0f * knees, 24.0f * knees, 4.0f);
}

void RiderPoses::DanceDisco(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  // A full swing takes two beats, 1 s, and drives hips, arm and legs alike.
  const float swing = Wave(t, 2.0f * k_Beat);
  const float point = 0.5f + 0.5f * swing;  // 1: up and out, 0: down across the body
  const float bounce = Bounce(t, k_Beat);
  Hips(o_Pose, 0.0f, 15.0f * swing, 0.0f, {0.0f, -0.02f + 0.025f * bounce, 0.0f});
  o_Pose.Rotate(eBone::Spine, 0.0f, -8.0f * swing, 0.0f);
  o_Pose.Rotate(eBone::Head, 8.0f * bounce, -10.0f * swing, 0.0f);
  // Blends whole rotations, as the two ends differ on more than one axis; point stays within 0 and
  // 1, so the arm doesn't overshoot either end.
  o_Pose[eBone::UpperArmR].Rotation = glm::slerp(QuatFromEuler({-30.0f, 0.0f, -35.0f}), QuatFromEuler({0.0f, 0.0f, 155.0f}), point);
  o_Pose.Rotate(eBone::LowerArmR, 0.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -42.0f);  // hand on the hip
  o_Pose.Rotate(eBone::LowerArmL, 0.0f, 0.0f, 100.0f);
  // Splits the swing into its two halves so the legs bend in turn: a swing of 0.6 gives left 0.6
  // and right 0, and -0.6 the reverse.
  const float left = std::fmax(0.0f, swing);
  const float right = std::fmax(0.0f, -swing);
  Legs(o_Pose, -25.0f * left, 45.0f * left, -25.0f * right, 45.0f * right, 5.0f);
}

void RiderPoses::DanceFlap(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  // Two flaps per beat, from 0 to 1, which lifts the upper arms between 40 and 70 degrees; the
  // neck pecks once per beat.
  const float flap = 0.5f + 0.5f * Wave(t, k_Beat / 2.0f);
  const float peck = Wave(t, k_Beat);
  const float bounce = Bounce(t, k_Beat);
  Hips(o_Pose, 0.0f, 0.0f, 0.0f, {0.0f, -0.08f + 0.03f * bounce, 0.0f});
  o_Pose.Rotate(eBone::Spine, 15.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Neck, -20.0f + 15.0f * peck, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, -5.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, -20.0f, 0.0f, -40.0f - 30.0f * flap);
  o_Pose.Rotate(eBone::LowerArmL, -130.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmR, -20.0f, 0.0f, 40.0f + 30.0f * flap);
  o_Pose.Rotate(eBone::LowerArmR, -130.0f, 0.0f, 0.0f);
  Legs(o_Pose, -35.0f, 60.0f, -35.0f, 60.0f, 10.0f);
}

void RiderPoses::TauntFlex(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  const float pump = 0.5f + 0.5f * Wave(t, 1.5f * k_Beat);
  Hips(o_Pose, 0.0f, 0.0f, 0.0f, {0.0f, -0.01f * pump, 0.0f});
  o_Pose.Rotate(eBone::Spine, -5.0f - 3.0f * pump, 0.0f, 0.0f);  // chest out
  o_Pose.Rotate(eBone::Neck, -4.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, -10.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -90.0f);
  // On top of the upper arm's 90 degrees this brings the forearm to between 160 and 190, swinging
  // about the vertical.
  o_Pose.Rotate(eBone::LowerArmL, 0.0f, 0.0f, -70.0f - 30.0f * pump);
  o_Pose.Rotate(eBone::UpperArmR, 0.0f, 0.0f, 90.0f);
  o_Pose.Rotate(eBone::LowerArmR, 0.0f, 0.0f, 70.0f + 30.0f * pump);
  Legs(o_Pose, 0.0f, 5.0f * pump, 0.0f, 5.0f * pump, 12.0f);
}

void RiderPoses::TauntBeckon(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  // One curl per beat, from 0 to 1: the beckoning elbow bends from 20 to 90 degrees.
  const float curl = 0.5f + 0.5f * Wave(t, k_Beat);
  Hips(o_Pose, 0.0f, -10.0f, 0.0f, {0.0f, 0.0f, 0.0f});
  o_Pose.Rotate(eBone::Spine, -3.0f, 5.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, 0.0f, 0.0f, 10.0f * Wave(t, 4.0f * k_Beat));
  o_Pose.Rotate(eBone::UpperArmR, -75.0f, 0.0f, 5.0f);
  o_Pose.Rotate(eBone::LowerArmR, -20.0f - 70.0f * curl, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -35.0f);  // hand on the hip
  o_Pose.Rotate(eBone::LowerArmL, 0.0f, 0.0f, 95.0f);
  Legs(o_Pose, 0.0f, 3.0f, -10.0f, 12.0f, 8.0f);
}

void RiderPoses::Victory(const PoseContext& i_Context, Pose& o_Pose) {
  const float t = i_Context.Time;
  const float jump = Bounce(t, 0.6f);
  const float crouch = 1.0f - jump;
  // The hips rise to 0.18 at the top of a jump and sink to -0.04 on landing, where crouch is 1 and
  // the legs bend furthest. At 0.6 s a jump, the 2 s celebration holds a little over three.
  Hips(o_Pose, 0.0f, 0.0f, 0.0f, {0.0f, 0.18f * jump - 0.04f * crouch, 0.0f});
  o_Pose.Rotate(eBone::Spine, -8.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Neck, -6.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, -15.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmL, 0.0f, 0.0f, -150.0f + 10.0f * crouch);
  o_Pose.Rotate(eBone::LowerArmL, 0.0f, 0.0f, -10.0f * crouch);
  o_Pose.Rotate(eBone::UpperArmR, 0.0f, 0.0f, 150.0f - 10.0f * crouch);
  o_Pose.Rotate(eBone::LowerArmR, 0.0f, 0.0f, 10.0f * crouch);
  Legs(o_Pose, -30.0f * crouch, 55.0f * crouch, -30.0f * crouch, 55.0f * crouch, 6.0f);
}

// Takes no time from the context: the pose is still, and the slump into it comes from the
// transition's blend.
void RiderPoses::Limp(const PoseContext& /*i_Context*/, Pose& o_Pose) {
  Hips(o_Pose, 10.0f, 0.0f, 0.0f, {0.0f, -0.35f, 0.0f});
  o_Pose.Rotate(eBone::Spine, 45.0f, 0.0f, 10.0f);
  o_Pose.Rotate(eBone::Neck, 30.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::Head, 25.0f, 0.0f, 15.0f);
  o_Pose.Rotate(eBone::UpperArmL, -10.0f, 0.0f, -15.0f);
  o_Pose.Rotate(eBone::LowerArmL, -10.0f, 0.0f, 0.0f);
  o_Pose.Rotate(eBone::UpperArmR, -10.0f, 0.0f, 15.0f);
  o_Pose.Rotate(eBone::LowerArmR, -10.0f, 0.0f, 0.0f);
  Legs(o_Pose, -60.0f, 100.0f, -60.0f, 100.0f, 10.0f);
}

std::vector<engine::PoseFunction> RiderPoses::TauntVariants() {
  // The order is the meaning of the Index parameter, 0 to 4, dances before taunts; inserting or
  // moving an entry changes what the later numbers play.
  return {DanceWave, DanceDisco, DanceFlap, TauntFlex, TauntBeckon};
}
