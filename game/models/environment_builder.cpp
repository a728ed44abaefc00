/*
 * Builds the scenery of a named environment: a root carrying the atmosphere, a ground slab and one
 * merged mesh of everything that stands on it. FindPreset supplies seed, colours and a preset
 * function, which scatters shapes through a Scenery; Spot chooses where, the shape helpers add the
 * geometry. All random values come from the one seeded generator in Scenery, so the order of draws
 * is part of the layout: adding, dropping or moving a draw changes everything placed after it.
 */
#include "game/models/environment_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/models/environment_atmosphere.h"
#include "game/models/model_kit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <string>

namespace {

using models::Hex;

// These must match the names in FindPreset's table, since a name offered here but absent there
// builds nothing. The warning in BuildEnvironment spells them out too.
constexpr std::array<std::string_view, 4> k_Names{"Meadow", "Desert", "Glacier", "Candy"};
// Half of this is 160, beyond the fog's end at 140, so from near the middle the edge of the ground
// is lost in fog.
constexpr float k_GroundSize = 320.0f;

// The matrix applies the scale first, then the yaw, then the move, so neither scale nor yaw shifts
// the element from its spot. With a scale of 2 and a yaw of 90, the point (1, 0, 0) lands at
// i_Position + (0, 0, -2).
glm::mat4 Place(const glm::vec3& i_Position, float i_Yaw = 0.0f, const glm::vec3& i_Scale = glm::vec3(1.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), i_Position);
  m = glm::rotate(m, glm::radians(i_Yaw), {0.0f, 1.0f, 0.0f});
  return glm::scale(m, i_Scale);
}

// The scenery of one preset, merged into one vertex-coloured mesh drawn with one material.
class Scenery {
 public:
  explicit Scenery(uint32_t i_Seed) : m_Rng(i_Seed) {}

  engine::MeshData Mesh;

  // Adds a shape painted i_Color, placed by i_At (the element's frame) then i_Local (the shape's).
  void Add(engine::MeshData i_Shape, const glm::vec4& i_Color, const glm::mat4& i_At, const glm::mat4& i_Local = glm::mat4(1.0f)) {
    // The merged mesh is drawn with a single material, so the index lists of a shape with several
    // submeshes are joined into the first. A shape with one submesh, or none, passes through
    // unchanged.
    if (i_Shape.SubMeshes.size() > 1) {
      for (size_t i = 1; i < i_Shape.SubMeshes.size(); ++i)
        i_Shape.SubMeshes[0].insert(i_Shape.SubMeshes[0].end(), i_Shape.SubMeshes[i].begin(), i_Shape.SubMeshes[i].end());
      i_Shape.SubMeshes.resize(1);
    }
    // Colour comes from the vertices, painted on the next line, so texture coordinates are
    // dropped.
    i_Shape.UVs.clear();
    models::Paint(i_Shape, i_Color);
    Mesh.Append(i_Shape, i_At * i_Local);
  }

  float Range(float i_Min, float i_Max) { return m_Rng.Range(i_Min, i_Max); }
  // A colour a little lighter or darker, so a field of the same thing does not look stamped.
  glm::vec4 Vary(const glm::vec4& i_Color, float i_Amount = 0.08f) {
    // The sign picks the direction and the size the strength: 0.05 lightens by 0.05, -0.03 darkens
    // by 0.03. The sign is flipped for Darker so both get an amount that is not negative.
    const float k = Range(-i_Amount, i_Amount);
    return k > 0.0f ? models::Lighter(i_Color, k) : models::Darker(i_Color, -k);
  }
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& i_Choices) {
    // The draw is cut down to an index, and the min guards the upper end: with three choices 2.7
    // gives 2, and a draw of exactly 3.0 is brought back to 2 instead of reading past the array.
    return i_Choices[std::min(N - 1, static_cast<size_t>(Range(0.0f, static_cast<float>(N))))];
  }

  // A spot on the ground outside the arena's clear square, mostly in front of the camera (+Z).
  // Tall things keep away from the strip right under the camera, where they would hide the arena.
  // i_Radius is how far the thing reaches from its spot (unit: m).
  glm::vec3 Spot(bool i_Tall, float i_Radius, float i_Reach = 48.0f) {
    // Draws and rejects until a spot fits. An attempt takes three draws, or five when it goes into
    // the wedge, so a rejected spot also shifts the random values that follow.
    for (int attempt = 0; attempt < 64; ++attempt) {
      // The range leans forward: a reach of 48 spans z from -28.8 to 57.6.
      float x = Range(-i_Reach, i_Reach), z = Range(-i_Reach * 0.6f, i_Reach * 1.2f);
      if (Range(0.0f, 1.0f) < 0.55f) {
        // Most of it beyond the far wall, in the wedge the camera looks into.
        z = Range(k_EnvironmentClearHalfSize, std::max(i_Reach, k_EnvironmentClearHalfSize + 4.0f));
        // The wedge widens with distance: 8 m to each side at the edge of the clear square, and 8
        // + 0.9 * 20 = 26 m at 20 m beyond it.
        x = Range(-1.0f, 1.0f) * (8.0f + 0.9f * (z - k_EnvironmentClearHalfSize));
      }
      // Taking the larger of the two distances tests against a square, not a circle. The spot must
      // lie at least the thing's own reach plus 0.3 m outside it, so nothing pokes into the arena
      // as long as i_Radius is honest.
      if (std::max(std::abs(x), std::abs(z)) < k_EnvironmentClearHalfSize + 0.3f + i_Radius) continue;
      if (i_Tall && z < -11.0f && std::abs(x) < 20.0f) continue;
      return {x, k_EnvironmentGroundTop, z};
    }
    // After 64 failures the thing goes to a fixed corner, 49.3 on both axes for a reach of 48 and
    // a radius of 1.3, so the caller always gets a position.
    return {i_Reach + i_Radius, k_EnvironmentGroundTop, i_Reach + i_Radius};
  }

 private:
  models::Scatter m_Rng;
};

// The counterpart of Place for a shape within its element. Applied to a point, the order is scale,
// roll about Z, pitch about X, yaw about Y, then the move; changing the order of these lines would
// change every tilted shape that uses more than one angle.
glm::mat4 Local(const glm::vec3& i_Position, const glm::vec3& i_Scale = glm::vec3(1.0f), const glm::vec3& i_Euler = glm::vec3(0.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), i_Position);
  if (i_Euler.y != 0.0f) m = glm::rotate(m, glm::radians(i_Euler.y), {0.0f, 1.0f, 0.0f});
  if (i_Euler.x != 0.0f) m = glm::rotate(m, glm::radians(i_Euler.x), {1.0f, 0.0f, 0.0f});
  if (i_Euler.z != 0.0f) m = glm::rotate(m, glm::radians(i_Euler.z), {0.0f, 0.0f, 1.0f});
  return glm::scale(m, i_Scale);
}

// ---- Shapes shared by several presets -----------------------------------------------------------

void RoundTree(Scenery& io_S, const glm::mat4& i_At, const glm::vec4& i_Leaves, const glm::vec4& i_Trunk) {
  // A 1.6 high trunk centred at 0.8 stands on the ground, and its top is hidden in the crown,
  // whose underside is at 2.2 - 0.99 = 1.21.
  io_S.Add(engine::MakeCylinder(0.2f, 1.6f, 6, true), i_Trunk, i_At, Local({0.0f, 0.8f, 0.0f}));
  // Each ball of leaves draws its own shade, so the two stand out from each other.
  io_S.Add(engine::MakeSphere(1.1f, 7, 5, true), io_S.Vary(i_Leaves), i_At, Local({0.0f, 2.2f, 0.0f}, {1.0f, 0.9f, 1.0f}));
  io_S.Add(engine::MakeSphere(0.7f, 6, 4, true), io_S.Vary(i_Leaves), i_At, Local({0.45f, 2.9f, 0.2f}));
}

void Pine(Scenery& io_S, const glm::mat4& i_At, const glm::vec4& i_Needles, const glm::vec4& i_Trunk, bool i_Snowy) {
  io_S.Add(engine::MakeCylinder(0.16f, 1.0f, 6, true), i_Trunk, i_At, Local({0.0f, 0.5f, 0.0f}));
  // Drawn once and used for every green tier, so one tree keeps a single shade while neighbours
  // differ.
  const glm::vec4 needles = io_S.Vary(i_Needles);
  io_S.Add(models::MakeCone(1.1f, 1.5f, 7), needles, i_At, Local({0.0f, 0.7f, 0.0f}));
  io_S.Add(models::MakeCone(0.85f, 1.3f, 7), needles, i_At, Local({0.0f, 1.5f, 0.0f}));
  io_S.Add(models::MakeCone(0.6f, 1.1f, 7), i_Snowy ? Hex(0xF8FBFF) : needles, i_At, Local({0.0f, 2.25f, 0.0f}));
}

void Rock(Scenery& io_S, const glm::mat4& i_At, const glm::vec4& i_Color, float i_Size) {
  // The centre sits at only 0.25 of the size while the half height is 0.7, so the rock is partly
  // buried and its tilt shows no gap underneath. The size is applied here, which is why callers
  // give Place no scale. The widest half extent, 1.25, explains the 1.3 * s they pass to Spot.
  io_S.Add(engine::MakeSphere(1.0f, 6, 4, true), io_S.Vary(i_Color), i_At,
           Local({0.0f, 0.25f * i_Size, 0.0f}, glm::vec3(1.25f, 0.7f, 1.0f) * i_Size, {io_S.Range(-10.f, 10.f), 0.0f, io_S.Range(-10.f, 10.f)}));
}

// i_Size holds half extents, as the sphere has a radius of 1. The centre is sunk by 0.15 of the
// height, so a hill with a y of 4 rises 3.4 above the ground.
void Mound(Scenery& io_S, const glm::mat4& i_At, const glm::vec4& i_Color, const glm::vec3& i_Size) {
  io_S.Add(engine::MakeSphere(1.0f, 12, 6, true), io_S.Vary(i_Color, 0.04f), i_At, Local({0.0f, -0.15f * i_Size.y, 0.0f}, i_Size));
}

// ---- Presets ------------------------------------------------------------------------------------

void Meadow(Scenery& io_S) {
  const glm::vec4 trunk = Hex(0x8D6346);
  const std::array<glm::vec4, 3> leaves{Hex(0x5DBB63), Hex(0x7BD389), Hex(0x3FA34D)};
  const std::array<glm::vec4, 4> petals{Hex(0xFF6B6B), Hex(0xFFD93D), Hex(0xFFFFFF), Hex(0xC77DFF)};
  for (int i = 0; i < 6; ++i) {  // hills far behind
    const glm::vec3 size{io_S.Range(8.f, 14.f), io_S.Range(2.f, 4.f), io_S.Range(6.f, 10.f)};
    const glm::vec3 p = io_S.Spot(true, size.x, 70.0f);
    // A spot that is too near is dropped, not drawn again, so six is the upper limit and the seed
    // decides how many hills appear.
    if (p.z < 25.0f) continue;
    Mound(io_S, Place(p, io_S.Range(0.f, 360.f)), Hex(0x7CC46F), size);
  }
  for (int i = 0; i < 42; ++i) {
    // The same factor scales the tree and the radius given to Spot, so bigger trees keep further
    // from the arena; 1.4 asks for 1.82.
    const float s = io_S.Range(0.8f, 1.4f);
    RoundTree(io_S, Place(io_S.Spot(true, 1.3f * s), io_S.Range(0.f, 360.f), glm::vec3(s)), io_S.Pick(leaves), trunk);
  }
  for (int i = 0; i < 16; ++i) {
    const float s = io_S.Range(0.9f, 1.6f);
    Pine(io_S, Place(io_S.Spot(true, 1.1f * s), io_S.Range(0.f, 360.f), glm::vec3(s)), Hex(0x2E8B57), trunk, false);
  }
  for (int i = 0; i < 24; ++i) {
    const float s = io_S.Range(0.4f, 1.1f);
    Rock(io_S, Place(io_S.Spot(false, 1.3f * s, 36.0f), io_S.Range(0.f, 360.f)), Hex(0xA7A9AC), s);
  }
  for (int i = 0; i < 36; ++i) {  // bushes
    const float s = io_S.Range(0.6f, 1.2f);
    const glm::mat4 at = Place(io_S.Spot(false, 0.6f * s, 36.0f), io_S.Range(0.f, 360.f), glm::vec3(s));
    io_S.Add(engine::MakeSphere(0.5f, 6, 4, true), io_S.Vary(io_S.Pick(leaves)), at, Local({0.0f, 0.25f, 0.0f}, {1.2f, 0.8f, 1.0f}));
  }
  for (int i = 0; i < 70; ++i) {  // flowers
    // Too small for a turn or a scale to be worth a draw.
    const glm::mat4 at = Place(io_S.Spot(false, 0.1f, 30.0f));
    io_S.Add(engine::MakeCylinder(0.025f, 0.35f, 4, true), Hex(0x3FA34D), at, Local({0.0f, 0.17f, 0.0f}));
    io_S.Add(engine::MakeSphere(0.1f, 6, 4, true), io_S.Pick(petals), at, Local({0.0f, 0.38f, 0.0f}));
  }
}

void Desert(Scenery& io_S) {
  const glm::vec4 sand = Hex(0xEFC07A);
  const std::array<glm::vec4, 2> rock{Hex(0xE07A5F), Hex(0xD4875E)};
  const glm::vec4 cactus = Hex(0x5FAD56);
  for (int i = 0; i < 20; ++i) {  // dunes
    const glm::vec3 size{io_S.Range(5.f, 10.f), io_S.Range(1.f, 2.2f), io_S.Range(3.f, 6.f)};
    Mound(io_S, Place(io_S.Spot(false, size.x, 60.0f), io_S.Range(0.f, 360.f)), sand, size);
  }
  for (int i = 0; i < 8; ++i) {  // mesas far behind
    const float s = io_S.Range(1.5f, 3.0f);
    const glm::vec3 p = io_S.Spot(true, 2.4f * s, 70.0f);
    // Further back than the hills of the other presets; as there, a nearer spot is skipped, so
    // eight is a maximum.
    if (p.z < 38.0f) continue;
    const glm::mat4 at = Place(p, io_S.Range(0.f, 360.f), glm::vec3(s));
    const glm::vec4 colour = io_S.Pick(rock);
    // The lower block ends at 2.6 and the upper, 1.2 high and centred at 3.2, begins there. The
    // upper one is turned by 20 degrees so the sides of the two do not line up.
    io_S.Add(engine::MakeCylinder(2.4f, 2.6f, 7, true), colour, at, Local({0.0f, 1.3f, 0.0f}));
    io_S.Add(engine::MakeCylinder(2.0f, 1.2f, 7, true), models::Lighter(colour, 0.2f), at,
             Local({0.0f, 3.2f, 0.0f}, glm::vec3(1.0f), {0.0f, 20.0f, 0.0f}));
  }
  for (int i = 0; i < 34; ++i) {  // cacti
    const float s = io_S.Range(0.7f, 1.3f);
    const glm::mat4 at = Place(io_S.Spot(true, 0.95f * s), io_S.Range(0.f, 360.f), glm::vec3(s));
    const glm::vec4 colour = io_S.Vary(cactus);
    io_S.Add(engine::MakeCapsule(0.3f, 2.4f, 8, 2), colour, at, Local({0.0f, 1.2f, 0.0f}));
    for (float side : {-1.0f, 1.0f}) {
      // Each arm is left out three times in ten, so about half the cacti have both arms and one in
      // eleven has none.
      if (io_S.Range(0.f, 1.f) < 0.3f) continue;
      const float h = io_S.Range(0.9f, 1.5f);
      // An arm is a lying capsule out of the trunk and an upright one at its end. The upright
      // reaches 0.72 + 0.18 = 0.9 from the axis, within the 0.95 * s reserved by Spot.
      io_S.Add(engine::MakeCapsule(0.18f, 0.7f, 8, 2), colour, at, Local({side * 0.45f, h, 0.0f}, glm::vec3(1.0f), {0.0f, 0.0f, 90.0f}));
      io_S.Add(engine::MakeCapsule(0.18f, 0.9f, 8, 2), colour, at, Local({side * 0.72f, h + 0.35f, 0.0f}));
    }
  }
  for (int i = 0; i < 30; ++i) {
    const float s = io_S.Range(0.3f, 1.0f);
    Rock(io_S, Place(io_S.Spot(false, 1.3f * s, 36.0f), io_S.Range(0.f, 360.f)), io_S.Pick(rock), s);
  }
  for (int i = 0; i < 20; ++i) {  // dry tufts
    const float s = io_S.Range(0.5f, 0.9f);
    const glm::mat4 at = Place(io_S.Spot(false, 0.5f * s, 32.0f), io_S.Range(0.f, 360.f), glm::vec3(s));
    io_S.Add(engine::MakeSphere(0.5f, 5, 3, true), Hex(0xB5A46B), at, Local({0.0f, 0.2f, 0.0f}, {1.0f, 0.7f, 1.0f}));
  }
}

void Glacier(Scenery& io_S) {
  const std::array<glm::vec4, 3> ice{Hex(0xBDE0FE), Hex(0xA2D2FF), Hex(0xD7F0FF)};
  const glm::vec4 snow = Hex(0xF4F9FF);
  for (int i = 0; i < 8; ++i) {  // icebergs far behind
    const float s = io_S.Range(3.0f, 6.0f);
    const glm::vec3 p = io_S.Spot(true, 2.2f * s, 70.0f);
    if (p.z < 25.0f) continue;
    const glm::mat4 at = Place(p, io_S.Range(0.f, 360.f), glm::vec3(s));
    // With so few segments the sphere comes out as a pointed crystal. Its lower tip is at 1.2 -
    // 1.8 = -0.6, so the block looks rooted in the ground.
    io_S.Add(engine::MakeSphere(1.0f, 4, 2, true), io_S.Pick(ice), at, Local({0.0f, 1.2f, 0.0f}, {1.6f, 1.8f, 1.3f}));
    io_S.Add(engine::MakeSphere(1.0f, 4, 2, true), snow, at, Local({0.9f, 0.6f, 0.5f}, {1.0f, 1.0f, 0.9f}, {0.0f, 30.0f, 0.0f}));
  }
  for (int i = 0; i < 40; ++i) {  // ice shards
    const float s = io_S.Range(0.6f, 1.5f);
    const glm::mat4 at = Place(io_S.Spot(true, 1.1f * s), io_S.Range(0.f, 360.f), glm::vec3(s));
    const glm::vec4 colour = io_S.Pick(ice);
    // The tip reaches 0.7 below the ground, enough to hide the foot when the shard leans by up to
    // 14 degrees.
    io_S.Add(engine::MakeSphere(1.0f, 4, 2, true), colour, at,
             Local({0.0f, 1.1f, 0.0f}, {0.55f, 1.8f, 0.55f}, {io_S.Range(-14.f, 14.f), 45.0f, io_S.Range(-14.f, 14.f)}));
    // About six in ten shards get a smaller, paler one leaning against them.
    if (io_S.Range(0.f, 1.f) < 0.6f)
      io_S.Add(engine::MakeSphere(1.0f, 4, 2, true), models::Lighter(colour, 0.25f), at,
               Local({0.6f, 0.6f, 0.2f}, {0.35f, 1.0f, 0.35f}, {0.0f, 10.0f, -22.0f}));
  }
  for (int i = 0; i < 22; ++i) {
    const float s = io_S.Range(0.9f, 1.5f);
    Pine(io_S, Place(io_S.Spot(true, 1.1f * s), io_S.Range(0.f, 360.f), glm::vec3(s)), Hex(0x3C8D7E), Hex(0x6B4F3A), true);
  }
  for (int i = 0; i < 26; ++i) {  // snow drifts
    const glm::vec3 size{io_S.Range(1.5f, 4.f), io_S.Range(0.5f, 1.2f), io_S.Range(1.2f, 3.f)};
    Mound(io_S, Place(io_S.Spot(false, size.x, 50.0f), io_S.Range(0.f, 360.f)), snow, size);
  }
  for (int i = 0; i < 24; ++i) {  // ice blocks
    // Here the scale goes into Local rather than Place. The block is centred at 0.3 * s with a
    // half height of 0.5 * s, so a fifth of it is sunk, and 0.8 * s covers its half diagonal of
    // 0.71 * s.
    const float s = io_S.Range(0.5f, 1.0f);
    io_S.Add(engine::MakeBox(glm::vec3(1.0f)), io_S.Pick(ice), Place(io_S.Spot(false, 0.8f * s, 34.0f), io_S.Range(0.f, 360.f)),
             Local({0.0f, 0.3f * s, 0.0f}, glm::vec3(s), {io_S.Range(-15.f, 15.f), 0.0f, io_S.Range(-15.f, 15.f)}));
  }
}

void Candy(Scenery& io_S) {
  const std::array<glm::vec4, 5> sweets{Hex(0xFF70A6), Hex(0x70D6FF), Hex(0xFFD670), Hex(0xC77DFF), Hex(0x06D6A0)};
  const glm::vec4 white = Hex(0xFFFFFF);
  for (int i = 0; i < 26; ++i) {  // lollipops
    const float s = io_S.Range(0.8f, 1.5f);
    const glm::mat4 at = Place(io_S.Spot(true, 0.9f * s), io_S.Range(0.f, 360.f), glm::vec3(s));
    const glm::vec4 colour = io_S.Pick(sweets);
    io_S.Add(engine::MakeCylinder(0.08f, 2.4f, 6, true), white, at, Local({0.0f, 1.2f, 0.0f}));
    // The disc is stood on edge by a quarter turn about X. Its lower rim is at 2.05 and the stick
    // ends at 2.4, so the two overlap.
    io_S.Add(engine::MakeCylinder(0.85f, 0.26f, 16, true), colour, at, Local({0.0f, 2.9f, 0.0f}, glm::vec3(1.0f), {90.0f, 0.0f, 0.0f}));
    // The disc's face is at 0.13, so a ring of 0.09 thickness at 0.12 stands out by 0.08. Only
    // this face has one.
    io_S.Add(models::MakeTorus(0.5f, 0.09f, 16, 5), white, at, Local({0.0f, 2.9f, 0.12f}, glm::vec3(1.0f), {90.0f, 0.0f, 0.0f}));
  }
  for (int i = 0; i < 18; ++i) {  // cotton-candy trees
    const float s = io_S.Range(0.9f, 1.5f);
    const glm::mat4 at = Place(io_S.Spot(true, 1.4f * s), io_S.Range(0.f, 360.f), glm::vec3(s));
    const glm::vec4 colour = io_S.Pick(sweets);
    io_S.Add(engine::MakeCylinder(0.12f, 1.8f, 6, true), Hex(0xF7E1D7), at, Local({0.0f, 0.9f, 0.0f}));
    io_S.Add(engine::MakeSphere(0.9f, 10, 7, false), models::Lighter(colour, 0.35f), at, Local({0.0f, 2.3f, 0.0f}));
    io_S.Add(engine::MakeSphere(0.6f, 10, 7, false), models::Lighter(colour, 0.5f), at, Local({0.55f, 2.8f, 0.2f}));
  }
  for (int i = 0; i < 20; ++i) {  // candy sticks, striped
    const float s = io_S.Range(0.8f, 1.3f);
    const glm::mat4 at = Place(io_S.Spot(true, 0.3f * s), io_S.Range(0.f, 360.f), glm::vec3(s));
    // Seven pieces of 0.34 stack to 2.38. Even ones are red, so the stick starts and ends red and
    // the ball at 2.45 covers the top.
    for (int k = 0; k < 7; ++k)
      io_S.Add(engine::MakeCylinder(0.16f, 0.34f, 8, true), k % 2 ? white : Hex(0xEF476F), at,
               Local({0.0f, 0.17f + 0.34f * static_cast<float>(k), 0.0f}));
    io_S.Add(engine::MakeSphere(0.22f, 8, 6, false), Hex(0xEF476F), at, Local({0.0f, 2.45f, 0.0f}));
  }
  // Radius and height pairs, from the rim on the ground to the closed tip on the axis. The widest,
  // 0.7, is what the loop passes to Spot.
  const std::array<glm::vec2, 5> gumdrop{glm::vec2(0.7f, 0.0f), glm::vec2(0.68f, 0.25f), glm::vec2(0.55f, 0.55f),
                                         glm::vec2(0.3f, 0.78f), glm::vec2(0.0f, 0.85f)};
  for (int i = 0; i < 34; ++i) {  // gumdrops
    const float s = io_S.Range(0.5f, 1.1f);
    io_S.Add(engine::MakeLathe(gumdrop, 10, true), io_S.Pick(sweets),
             Place(io_S.Spot(false, 0.7f * s, 36.0f), io_S.Range(0.f, 360.f), glm::vec3(s)));
  }
  for (int i = 0; i < 16; ++i) {  // donuts
    const float s = io_S.Range(0.7f, 1.2f);
    const glm::mat4 at = Place(io_S.Spot(false, 1.05f * s, 36.0f), io_S.Range(0.f, 360.f), glm::vec3(s));
    // The outer edge is 0.7 + 0.32 = 1.02 from the centre, just within the 1.05 * s given to Spot.
    io_S.Add(models::MakeTorus(0.7f, 0.32f, 16, 8), Hex(0xD4A373), at,
             Local({0.0f, 0.3f, 0.0f}, glm::vec3(1.0f), {io_S.Range(-8.f, 8.f), 0.0f, 0.0f}));
    io_S.Add(models::MakeTorus(0.7f, 0.28f, 16, 8), io_S.Pick(sweets), at, Local({0.0f, 0.4f, 0.0f}, {1.0f, 0.8f, 1.0f}));
  }
  for (int i = 0; i < 6; ++i) {  // frosting hills far behind
    const glm::vec3 size{io_S.Range(8.f, 14.f), io_S.Range(2.f, 4.f), io_S.Range(6.f, 10.f)};
    const glm::vec3 p = io_S.Spot(true, size.x, 70.0f);
    if (p.z < 25.0f) continue;
    Mound(io_S, Place(p, io_S.Range(0.f, 360.f)), Hex(0xFFB3C6), size);
  }
}

struct Preset {
  std::string_view Name;
  uint32_t Seed;  // of the scenery layout
  uint32_t Ground;
  // Called once with an empty Scenery to fill its mesh.
  void (*Build)(Scenery&);
  engine::RenderSettingsData Atmosphere;
};

glm::vec3 Rgb(uint32_t i_Hex) { return glm::vec3(Hex(i_Hex)); }

engine::RenderSettingsData Atmosphere(uint32_t i_SkyTop, uint32_t i_Horizon, uint32_t i_AmbientSky, uint32_t i_AmbientGround) {
  engine::RenderSettingsData s;
  s.SkyTopColor = Rgb(i_SkyTop);
  s.SkyHorizonColor = Rgb(i_Horizon);
  // The fog takes the horizon's colour, so distant ground and scenery fade into the sky without a
  // visible edge.
  s.FogColor = Rgb(i_Horizon);
  s.AmbientSkyColor = Rgb(i_AmbientSky);
  s.AmbientGroundColor = Rgb(i_AmbientGround);
  s.AmbientIntensity = 0.7f;
  s.Fog = true;
  s.FogStartDistance = 40.0f;
  s.FogEndDistance = 140.0f;
  return s;
}

const Preset* FindPreset(std::string_view i_Name) {
  // Static, so the table is made at the first call and the returned pointers stay valid; the mesh
  // builder in BuildEnvironment captures one.
  static const std::array<Preset, 4> s_Presets{{
      {"Meadow", 11u, 0x8FD27E, Meadow, Atmosphere(0x4FA3E3, 0xCFEBFF, 0xBFDDF5, 0x8AA27A)},
      {"Desert", 23u, 0xF3D08F, Desert, Atmosphere(0x3D9BE0, 0xFFE3B8, 0xCFE0F0, 0xB79468)},
      {"Glacier", 37u, 0xB4D8F6, Glacier, Atmosphere(0x6FA8DC, 0xEAF6FF, 0xD4E8FA, 0x9FB3C8)},
      {"Candy", 41u, 0xFFD1E3, Candy, Atmosphere(0x9BB8FF, 0xFFE0EF, 0xE6D6FF, 0xC99AB0)},
  }};
  // The match is exact and case counts: "meadow" finds nothing and gives null.
  for (const Preset& preset : s_Presets)
    if (preset.Name == i_Name) return &preset;
  return nullptr;
}

}  // namespace

std::span<const std::string_view> EnvironmentNames() { return k_Names; }

// Returns null after a warning when the name is unknown, so callers need to check the result.
engine::GameObject* BuildEnvironment(std::string_view i_Name, engine::Transform* i_Parent) {
  const Preset* preset = FindPreset(i_Name);
  if (!preset) {
    engine::Log::Warning("BuildEnvironment: no environment preset named \"{}\" (Meadow, Desert, Glacier or Candy)", i_Name);
    return nullptr;
  }
  const std::string name(preset->Name);
  engine::GameObject* root = engine::GameObject::Create("Environment " + name, i_Parent);
  root->AddComponent<EnvironmentAtmosphere>()->Settings = preset->Atmosphere;

  // The slab is the same for every preset, hence a name without the preset's; only the material's
  // colour differs.
  auto ground = models::SharedMesh("Environment ground", [] { return engine::MakeBox({k_GroundSize, 0.4f, k_GroundSize}); });
  // The slab is 0.4 thick, so placing its centre 0.2 below the ground level puts its top face
  // exactly there.
  engine::GameObject* plane = models::AddPart("Ground", root->GetTransform(), ground,
                                              models::SharedMaterial(Hex(preset->Ground), 0.05f),
                                              {0.0f, k_EnvironmentGroundTop - 0.2f, 0.0f});
  plane->GetComponent<engine::MeshRenderer>()->CastShadows = false;

  auto scenery = models::SharedMesh("Environment scenery " + name, [preset] {
    // The unsigned product wraps at 32 bits, which is well defined, and turns the small seeds into
    // widely spaced ones: 11 becomes 3428989595.
    Scenery s(preset->Seed * 2654435761u);
    preset->Build(s);
    // Mesh is a member of the local, so without the move it would be copied on return.
    return std::move(s.Mesh);
  });
  // The material is plain white, leaving the colours to the vertices.
  models::AddPart("Scenery", root->GetTransform(), scenery, models::SharedMaterial(glm::vec4(1.0f), 0.15f));
  return root;
}
