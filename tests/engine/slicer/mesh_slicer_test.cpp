/*
 * Cuts meshes with SliceMesh and checks both pieces for closed edges, preserved volume, correct
 * sides and a well-formed cap. A table of named cuts gets the detailed checks, and a seeded search
 * then tries many planes through or very near vertices. Further tests cover attribute
 * interpolation, cap mapping, refused cuts, touching faces, cutting a piece again and damaged
 * input. Negative is the piece behind the plane and Positive the one its normal points into. The
 * cap goes into a submesh of its own, after the source's submeshes unless CapSubMesh names a slot.
 * When Cut is false both pieces are empty, so tests look at Cut before the geometry.
 */
#include "engine/slicer/mesh_slicer.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "tests/engine/render/mesh_checks.h"

namespace engine {
namespace {

// How far a vertex may stray over the plane, or a cap vertex off it. It cannot be zero, because
// vertices close to the plane are treated as lying on it and positions are rounded to float.
constexpr float k_SideTolerance = 2e-5f;

struct SliceCase {
  std::string Name;
  // Builds the mesh inside the test, so registering the suite creates planes but no geometry.
  std::function<MeshData()> Make;
  Plane Cut;
};

void PrintTo(const SliceCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

// Normals in the table need not have unit length. The cap check compares a dot product with 1,
// which holds because the plane ends up with a unit normal.
Plane Through(const glm::vec3& i_Point, const glm::vec3& i_Normal) { return Plane::FromPointNormal(i_Point, i_Normal); }

// The primitives test has a function of the same name; the unnamed namespace keeps the two apart
// at link time.
std::vector<SliceCase> Cases() {
  // Half the side of the default box. In the three-corner case the plane is x + y + z = -0.5,
  // which holds for the corners with one positive and two negative coordinates. It cuts off the
  // corner (-h, -h, -h) as a tetrahedron of volume 1/6.
  const float h = 0.5f;
  return {
      {"BoxTilted", [] { return MakeBox(); }, Through({0.05f, 0.1f, 0.0f}, {0.3f, 1.0f, 0.2f})},
      {"BoxAcrossFaceDiagonals", [] { return MakeBox(); }, Through({0.1f, 0, 0}, {1, 0, 0})},
      // Contains two vertical box edges: triangles with an edge lying in the plane.
      {"BoxThroughOppositeEdges", [] { return MakeBox(); }, Through({0, 0, 0}, {1, 0, -1})},
      // Meets the box in exactly three corners.
      {"BoxThroughThreeCorners", [] { return MakeBox(); }, Through({h, -h, -h}, {1, 1, 1})},
      {"CylinderTilted", [] { return MakeCylinder(0.5f, 1.0f, 16); }, Through({0, 0.1f, 0}, {0.4f, 1, 0})},
      // Along the axis, through two side columns and both cap centres.
      {"CylinderFlatAlongAxis", [] { return MakeCylinder(0.5f, 1.0f, 16, true); }, Through({0, 0, 0}, {1, 0, 0})},
      {"SphereOffCentre", [] { return MakeSphere(0.5f, 24, 16); }, Through({0.1f, 0.2f, -0.05f}, {1, 2, 3})},
      // The equator ring lies in the plane (within the snap tolerance).
      {"SphereThroughEquatorRing", [] { return MakeSphere(0.5f, 24, 16); }, Through({0, 0, 0}, {0, 1, 0})},
      {"SphereFlat", [] { return MakeSphere(0.5f, 12, 8, true); }, Through({0, 0.1f, 0}, {1, 1, 0})},
      {"Capsule", [] { return MakeCapsule(0.5f, 2.0f, 16, 4); }, Through({0, 0.7f, 0}, {0.2f, 1, 0.1f})},
      // Through the blade's thickness: a toothed, concave outline around a hole.
      {"SawDiscFlatCut", [] { return MakeToothedDisc(); }, Through({0, 0.003f, 0}, {0, 1, 0})},
      {"SawDiscAcross", [] { return MakeToothedDisc(); }, Through({0.013f, 0, 0}, {1, 0, 0.1f})},
      {"SawDiscSolidTilted", [] { return MakeToothedDisc({.HoleRadius = 0.0f}); }, Through({0, 0, 0}, {0.05f, 1, 0})},
      // Through trunk and crown where the crown swallows the trunk: nested outlines.
      {"TreeThroughOverlap", [] { return MakeTree(); }, Through({0, 0.7f, 0}, {0, 1, 0})},
      {"TreeConeVertical", [] { return MakeTree({.CrownShape = eCrownShape::Cone}); }, Through({0.02f, 0, 0}, {1, 0, 0})},
      {"Barrel", [] { return MakeBarrel(); }, Through({0, -0.1f, 0}, {0.3f, 1, 0.3f})},
  };
}

class SliceClosedTest : public testing::TestWithParam<SliceCase> {};

TEST_P(SliceClosedTest, GivesTwoClosedPiecesThatKeepTheVolume) {
  const SliceCase& c = GetParam();
  const MeshData mesh = c.Make();
  const MeshSliceResult result = SliceMesh(mesh, c.Cut);
  // The checks below need real pieces, so a refused cut ends the test here.
  ASSERT_TRUE(result.Cut);
  EXPECT_EQ(result.OpenCapLoops, 0u);

  // The cap is appended after the source's submeshes, so the old submesh count is its index. A
  // mesh with two materials has its cap in slot 2.
  const size_t capSlot = mesh.SubMeshes.size();
  const MeshData* pieces[2] = {&result.Negative, &result.Positive};
  for (int i = 0; i < 2; ++i) {
    const MeshData& piece = *pieces[i];
    SCOPED_TRACE(i == 0 ? "negative piece" : "positive piece");
    ASSERT_EQ(piece.Validate(), "");
    EXPECT_TRUE(test::AllFinite(piece));
    EXPECT_EQ(test::UnusedVertices(piece), 0u);
    ASSERT_EQ(piece.SubMeshes.size(), capSlot + 1);
    EXPECT_FALSE(piece.SubMeshes[capSlot].empty());
    // Without a submesh index the whole piece is checked. The original surfaces are open along the
    // cut, and their rim edges find partners in the cap alone.
    const test::EdgeReport report = test::CheckEdges(piece);
    EXPECT_TRUE(report.Closed()) << report.Describe();
    EXPECT_GT(piece.Volume(), 0.0);
    EXPECT_LT(test::MaxNormalLengthError(piece), 1e-4f);

    // Flips the signed distance for the negative piece, so one comparison serves both sides.
    const float sign = i == 0 ? -1.0f : 1.0f;
    for (const glm::vec3& p : piece.Positions) {
      ASSERT_GE(sign * c.Cut.SignedDistance(p), -k_SideTolerance) << p.x << ", " << p.y << ", " << p.z;
    }
    // Cap vertices lie on the plane and face out of their piece.
    for (uint32_t index : piece.SubMeshes[capSlot]) {
      EXPECT_NEAR(c.Cut.SignedDistance(piece.Positions[index]), 0.0f, k_SideTolerance);
      // Outward from the negative piece is along the plane normal, and from the positive piece
      // against it, hence the minus.
      EXPECT_NEAR(glm::dot(piece.Normals[index], c.Cut.Normal), -sign, 1e-5f);
    }
  }
  const double original = mesh.Volume();
  // The tolerance is relative to the source's volume, so small and large shapes are held to the
  // same standard.
  EXPECT_NEAR(result.Negative.Volume() + result.Positive.Volume(), original, 1e-4 * original);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SliceClosedTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SliceCase>& i_Info) { return i_Info.param.Name; });

// Planes through existing vertices, through three of them, and just either side of the
// snapping distance: the configurations where welding and cap loops go wrong.
TEST(SliceMesh, PlanesThroughVerticesKeepEveryPieceClosed) {
  const std::pair<const char*, MeshData> meshes[] = {
      {"box", MakeBox({1, 2, 3})},
      {"flat cylinder", MakeCylinder(0.5f, 1.0f, 7, true)},
      {"sphere", MakeSphere(0.5f, 16, 12)},
      {"saw disc", MakeToothedDisc()},
      {"tree", MakeTree()},
      {"barrel", MakeBarrel()},
  };
  // The seed is fixed so that the cut number in a failure message leads back to the same plane.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Draws from the same generator as the normals. Adding or removing a draw anywhere in the loop
  // changes all the planes that follow it.
  auto anyVertex = [&](const MeshData& i_Mesh) { return i_Mesh.Positions[random() % i_Mesh.Positions.size()]; };
  SliceOptions options;
  // Allows thin pieces, so that cuts close to a surface are tested and not refused for their size.
  options.MinPieceSize = 0.001f;
  for (const auto& [name, mesh] : meshes) {
    const double volume = mesh.Volume();
    int cuts = 0;
    for (int i = 0; i < 80; ++i) {
      // Four kinds of plane take turns by i % 4. Kind 0 keeps this random normal through a vertex,
      // kind 1 uses a coordinate axis, kind 2 passes through three vertices, and kind 3 is an axis
      // plane moved slightly off its vertex.
      glm::vec3 normal(unit(random), unit(random), unit(random));
      glm::vec3 point = anyVertex(mesh);
      if (i % 4 == 1) {
        normal = glm::vec3(0.0f);
        normal[i % 3] = 1.0f;
      } else if (i % 4 == 2) {
        const glm::vec3 b = anyVertex(mesh), c = anyVertex(mesh);
        normal = glm::cross(b - point, c - point);
      } else if (i % 4 == 3) {
        normal = glm::vec3(0.0f);
        normal[i % 3] = 1.0f;
        // Moves the plane to just within or just beyond the distance at which a vertex snaps to
        // it: i = 3 uses 0.9 of it and i = 7 uses 1.1.
        point[i % 3] += (i % 8 < 4 ? 0.9f : 1.1f) * options.SnapEpsilon;
      }
      // The three vertices drawn may coincide or lie on one line. Their cross product is then
      // close to zero and gives no direction for a plane.
      if (glm::length(normal) < 1e-6f) continue;
      const Plane plane = Plane::FromPointNormal(point, normal);
      const MeshSliceResult result = SliceMesh(mesh, plane, options);
      // A refused cut is a valid answer here, since many of these planes merely touch the mesh.
      // The count after the loop makes sure enough real cuts remain.
      if (!result.Cut) continue;
      ++cuts;
      SCOPED_TRACE(std::string(name) + " cut " + std::to_string(i));
      EXPECT_EQ(result.OpenCapLoops, 0u);
      EXPECT_TRUE(test::CheckEdges(result.Negative).Closed()) << test::CheckEdges(result.Negative).Describe();
      EXPECT_TRUE(test::CheckEdges(result.Positive).Closed()) << test::CheckEdges(result.Positive).Describe();
      EXPECT_NEAR(result.Negative.Volume() + result.Positive.Volume(), volume, 1e-4 * volume);
    }
    EXPECT_GT(cuts, 20) << name;  // planes through a box's corners often only touch it
  }
  // Found by this search: nearly along the blade's top face, through a vertex on the rim
  // of its hole, so the hole's outline touches the outer one at that vertex.
  const MeshData disc = MakeToothedDisc();
  // The hexadecimal literals state the floats exactly. Rounding them in decimal could shift the
  // plane off the vertex and lose the touching outlines.
  const MeshSliceResult grazing =
      SliceMesh(disc, Plane{{0x1.a21e52p-4f, -0x1.fca0f8p-1f, -0x1.aa157p-5f}, -0x1.00bcfap-6f}, options);
  ASSERT_TRUE(grazing.Cut);
  EXPECT_TRUE(test::CheckEdges(grazing.Positive).Closed()) << test::CheckEdges(grazing.Positive).Describe();
}

TEST(SliceMesh, InterpolatesAttributesOnTheCutAndMapsCapsPlanar) {
  // UVs and colours that are linear in the position stay exactly so under interpolation.
  MeshData sphere = MakeSphere(0.5f, 24, 16);
  sphere.Colors.resize(sphere.VertexCount());
  for (size_t i = 0; i < sphere.VertexCount(); ++i) {
    const glm::vec3 p = sphere.Positions[i];
    // Replaces the sphere's own UVs. A new vertex part of the way along an edge gets both its
    // position and its UV by the same blend, so u = x + 2y and v = z must still hold there.
    sphere.UVs[i] = glm::vec2(p.x + 2.0f * p.y, p.z);
    // Storing the position as the colour lets the loop below compare the two directly.
    sphere.Colors[i] = glm::vec4(p, 1.0f);
  }
  const Plane cut = Plane::FromPointNormal({0.05f, 0.0f, 0.1f}, {1, 0.5f, 0.2f});
  SliceOptions options;
  options.CapUVScale = 2.0f;
  options.CapColor = glm::vec4(1, 0, 0, 1);
  const MeshSliceResult result = SliceMesh(sphere, cut, options);
  ASSERT_TRUE(result.Cut);

  for (const MeshData* piece : {&result.Negative, &result.Positive}) {
    ASSERT_EQ(piece->Colors.size(), piece->VertexCount());
    // Submesh 0 is the sphere's surface, including the vertices added along the cut; submesh 1 is
    // the cap.
    for (uint32_t index : piece->SubMeshes[0]) {
      const glm::vec3 p = piece->Positions[index];
      EXPECT_NEAR(piece->UVs[index].x, p.x + 2.0f * p.y, 1e-5f);
      EXPECT_NEAR(piece->UVs[index].y, p.z, 1e-5f);
      EXPECT_NEAR(glm::length(glm::vec3(piece->Colors[index]) - p), 0.0f, 1e-5f);
      // Smooth sphere normals stay close to radial where they are interpolated.
      EXPECT_GT(glm::dot(piece->Normals[index], glm::normalize(p)), 0.99f);
    }
    // Cap UVs: an isometry of the plane scaled by CapUVScale, in the cut colour.
    const auto& cap = piece->SubMeshes[1];
    ASSERT_GE(cap.size(), 3u);
    for (size_t k = 1; k < cap.size(); ++k) {
      // Distances from the first cap corner are compared, so the test does not depend on where the
      // mapping has its origin or how it is turned. Points 0.3 apart in space must be 0.6 apart in
      // UV.
      const float world = glm::length(piece->Positions[cap[k]] - piece->Positions[cap[0]]);
      const float uv = glm::length(piece->UVs[cap[k]] - piece->UVs[cap[0]]);
      EXPECT_NEAR(uv, 2.0f * world, 1e-4f);
      EXPECT_EQ(piece->Colors[cap[k]], glm::vec4(1, 0, 0, 1));
    }
  }
  // Both caps map the same point to the same UV, so a cut texture lines up.
  const auto& negCap = result.Negative.SubMeshes[1];
  const auto& posCap = result.Positive.SubMeshes[1];
  for (uint32_t n : negCap) {
    for (uint32_t p : posCap) {
      // The exact comparison picks out points that the two caps have in common. Points without a
      // twin on the other side are passed over.
      if (result.Negative.Positions[n] == result.Positive.Positions[p]) {
        EXPECT_EQ(result.Negative.UVs[n], result.Positive.UVs[p]);
      }
    }
  }
}

TEST(SliceMesh, NoCutWhenThePlaneMissesGrazesOrLeavesASliver) {
  struct Case {
    const char* Name;
    Plane Cut;
    float MinPieceSize;
    bool ExpectCut;
  };
  // The top face of the box is at y = 0.5, so a plane at 0.495 leaves a slab 0.005 thick: too thin
  // for a minimum of 0.01, thick enough for 0.001. The corner case has a minimum of 0, so it must
  // be refused for having nothing in front of the plane and not for its size.
  const Case cases[] = {
      {"misses", Plane{{0, 1, 0}, 2.0f}, 0.01f, false},
      {"along the top face", Plane{{0, 1, 0}, 0.5f}, 0.01f, false},
      {"within snapping of the top face", Plane{{0, 1, 0}, 0.5f - 2e-6f}, 0.01f, false},
      {"through one corner only", Plane::FromPointNormal({0.5f, 0.5f, 0.5f}, {1, 1, 1}), 0.0f, false},
      {"sliver below the minimum", Plane{{0, 1, 0}, 0.495f}, 0.01f, false},
      {"thin slice above a smaller minimum", Plane{{0, 1, 0}, 0.495f}, 0.001f, true},
  };
  const MeshData box = MakeBox();
  for (const Case& c : cases) {
    SliceOptions options;
    options.MinPieceSize = c.MinPieceSize;
    const MeshSliceResult result = SliceMesh(box, c.Cut, options);
    EXPECT_EQ(result.Cut, c.ExpectCut) << c.Name;
    if (!c.ExpectCut) {
      // A refused cut does not hand the source back as one of the pieces. A caller that wants to
      // go on with the uncut mesh has to use its own.
      EXPECT_TRUE(result.Negative.Positions.empty() && result.Positive.Positions.empty()) << c.Name;
    } else {
      EXPECT_TRUE(test::CheckEdges(result.Positive).Closed()) << c.Name;
    }
  }
}

TEST(SliceMesh, FacesLyingInThePlaneGoToThePieceTheyBound) {
  // Two boxes stacked with touching faces in the plane y = 0: no rim, no cap, two
  // closed pieces.
  MeshData stack = MakeBox();
  // The first box is moved before the second is appended, because a later Transform would move
  // both. The stack then spans -1 to 0 and 0 to 1 in y.
  stack.Transform(glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.5f, 0)));
  stack.Append(MakeBox({0.5f, 1.0f, 0.5f}), glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)));
  const MeshSliceResult result = SliceMesh(stack, Plane{{0, 1, 0}, 0.0f});
  ASSERT_TRUE(result.Cut);
  EXPECT_TRUE(test::CheckEdges(result.Negative).Closed());
  EXPECT_TRUE(test::CheckEdges(result.Positive).Closed());
  EXPECT_NEAR(result.Negative.Volume(), 1.0, 1e-6);
  // The upper box measures 0.5 by 1 by 0.5, which gives 0.25.
  EXPECT_NEAR(result.Positive.Volume(), 0.25, 1e-6);
  // The cap slot exists even though it has no triangles, so later code can rely on its index.
  EXPECT_TRUE(result.Negative.SubMeshes[1].empty());
}

TEST(SliceMesh, PiecesCanBeCutAgainIntoTheSameCapSlot) {
  const MeshData sphere = MakeSphere(0.5f, 32, 24);
  MeshSliceResult first = SliceMesh(sphere, Plane::FromPointNormal({0, 0.05f, 0}, {0.2f, 1, 0}));
  ASSERT_TRUE(first.Cut);
  SliceOptions again;
  // Reuses the slot made by the first cut: the sphere has one submesh, so its cap went into slot
  // 1. By default a cap is appended, which would give these pieces a third submesh.
  again.CapSubMesh = 1;
  // Crosses the first cap, so the new rim runs over old cap triangles too.
  const MeshSliceResult second = SliceMesh(first.Positive, Plane::FromPointNormal({0.1f, 0, 0}, {1, 0, 0.3f}), again);
  ASSERT_TRUE(second.Cut);
  for (const MeshData* piece : {&second.Negative, &second.Positive}) {
    EXPECT_EQ(piece->SubMeshes.size(), 2u);
    EXPECT_TRUE(test::CheckEdges(*piece).Closed()) << test::CheckEdges(*piece).Describe();
  }
  // The first positive piece is represented by its two halves, so the three remaining pieces must
  // add up to the sphere.
  EXPECT_NEAR(first.Negative.Volume() + second.Negative.Volume() + second.Positive.Volume(), sphere.Volume(),
              1e-4 * sphere.Volume());
}

TEST(SliceMesh, SurvivesBrokenInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* Name;
    // Damages the mesh in place, after it has been built and before it is cut.
    std::function<void(MeshData&)> Break;
    bool StaysClosed;  // the damage leaves a closed surface to cut
  };
  const Case cases[] = {
      {"repeated indices", [](MeshData& m) { m.SubMeshes[0].insert(m.SubMeshes[0].end(), {0, 0, 1, 2, 2, 2}); }, true},
      {"zero-area triangle", [](MeshData& m) {
         // Taken before the new vertices are pushed, so it is the index of the first of them.
         const uint32_t base = static_cast<uint32_t>(m.Positions.size());
         for (int k = 0; k < 3; ++k) {
           // Gives x = -0.5, 0 and 0.5 with equal y and z: three different vertices on one line.
           // Comparing indices would not reveal that the triangle has no area.
           m.Positions.push_back(glm::vec3(-0.5f + 0.5f * k, 0.0f, 0.5f));
           m.Normals.push_back({0, 0, 1});
           m.UVs.push_back({0, 0});
         }
         m.SubMeshes[0].insert(m.SubMeshes[0].end(), {base, base + 1, base + 2});
       }, false},
      {"index out of range", [](MeshData& m) { m.SubMeshes[0].insert(m.SubMeshes[0].end(), {0, 1, 99999}); }, true},
      {"trailing partial triangle", [](MeshData& m) { m.SubMeshes[0].push_back(3); }, true},
      {"non-finite vertex", [nan](MeshData& m) {
         m.Positions.push_back({nan, 0, 0});
         m.Normals.push_back({0, 1, 0});
         m.UVs.push_back({0, 0});
         // The vertex was just pushed, so size() - 1 is its index. Leaving this triangle out
         // restores the closed cylinder.
         m.SubMeshes[0].insert(m.SubMeshes[0].end(), {0, 1, static_cast<uint32_t>(m.Positions.size() - 1)});
       }, true},
      {"no normals", [](MeshData& m) { m.Normals.clear(); }, true},
      {"UVs of the wrong length", [](MeshData& m) { m.UVs.resize(5); }, true},
      {"open: one face missing", [](MeshData& m) { m.SubMeshes[0].resize(m.SubMeshes[0].size() - 6); }, false},
      {"non-manifold fin", [](MeshData& m) {
         // A third triangle on an edge that two faces already share.
         const uint32_t base = static_cast<uint32_t>(m.Positions.size());
         m.Positions.insert(m.Positions.end(), {{0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {1.5f, 0.0f, 0.5f}});
         m.Normals.insert(m.Normals.end(), 3, {0, 0, 1});
         m.UVs.insert(m.UVs.end(), 3, {0, 0});
         m.SubMeshes[0].insert(m.SubMeshes[0].end(), {base, base + 1, base + 2});
       }, false},
      {"no triangles at all", [](MeshData& m) { m.SubMeshes.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built anew for each case, so one kind of damage does not carry over to the next.
    MeshData mesh = MakeCylinder(0.5f, 1.0f, 8, true);
    c.Break(mesh);
    const MeshSliceResult result = SliceMesh(mesh, Plane::FromPointNormal({0.05f, 0.01f, 0}, {1, 0.1f, 0}));
    for (const MeshData* piece : {&result.Negative, &result.Positive}) {
      // These checks apply to all the cases, including those where closed pieces cannot be
      // expected: whatever comes back must be finite and consistent.
      EXPECT_TRUE(test::AllFinite(*piece));
      EXPECT_EQ(piece->Validate(), "");
      EXPECT_EQ(test::UnusedVertices(*piece), 0u);
      if (c.StaysClosed) {
        EXPECT_TRUE(test::CheckEdges(*piece).Closed()) << test::CheckEdges(*piece).Describe();
      }
    }
    if (c.StaysClosed) {
      // Two empty pieces have no open edges either, so the closed cases must also prove that a cut
      // took place.
      EXPECT_TRUE(result.Cut);
    }
  }

  // The open cylinder leaves a rim that cannot close: no cap there, and it says so.
  MeshData open = MakeCylinder(0.5f, 1.0f, 8, true);
  // Six indices are the last two triangles of the submesh.
  open.SubMeshes[0].resize(open.SubMeshes[0].size() - 6);
  EXPECT_GT(SliceMesh(open, Plane::FromPointNormal({0.05f, 0, 0}, {1, 0.1f, 0})).OpenCapLoops, 0u);

  // Planes that mean nothing.
  const MeshData box = MakeBox();
  // A zero normal, a NaN in the normal and a NaN distance are each answered with no cut, without
  // an exception.
  EXPECT_FALSE(SliceMesh(box, Plane{glm::vec3(0.0f), 0.0f}).Cut);
  EXPECT_FALSE(SliceMesh(box, Plane{{nan, 1, 0}, 0.0f}).Cut);
  EXPECT_FALSE(SliceMesh(box, Plane{{0, 1, 0}, nan}).Cut);
}

TEST(SliceMesh, UnnormalisedPlaneCutsWhereItsNormalisedFormDoes) {
  const MeshData box = MakeBox();
  // Filled in directly, so the normal keeps its length of 4 and the plane is 4y = 1. Taking the
  // distance of 1 without dividing it by that length would put the plane above the box, and Cut
  // would be false.
  const MeshSliceResult scaled = SliceMesh(box, Plane{{0, 4, 0}, 1.0f});  // y = 0.25
  ASSERT_TRUE(scaled.Cut);
  // The part above y = 0.25 is 0.25 high on a base of 1 by 1.
  EXPECT_NEAR(scaled.Positive.Volume(), 0.25, 1e-6);
}

}  // namespace
}  // namespace engine
