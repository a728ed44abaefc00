/*
 * Runs a table of shape generators through one parameterized check, then pins down triangle counts
 * and placement in separate tests. Cases() pairs each generator with a volume bracket and a
 * submesh count, and GoogleTest runs the PrimitiveTest body once per entry. That body first
 * asserts that the arrays fit together, because the later loops index them directly, and then
 * looks at edges, volume, UVs and normals.
 */
#include "engine/render/primitives.h"

#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/render/mesh_checks.h"

namespace engine {
namespace {

constexpr double k_Pi = std::numbers::pi;

struct PrimitiveCase {
  std::string Name;
  // Called inside the test body, so a generator's failure is reported under its own case and not
  // while the suite is being registered.
  std::function<MeshData()> Make;
  double MinVolume, MaxVolume;
  size_t SubMeshes = 1;
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the object's raw bytes.
void PrintTo(const PrimitiveCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

std::vector<PrimitiveCase> Cases() {
  // Radius 0.5 cubed is 0.125, which gives about 0.5236. Flat facets between points on a sphere
  // cut volume away, so this serves as an upper bound, with a lower bound that loosens for coarser
  // meshes.
  const double sphere = 4.0 / 3.0 * k_Pi * 0.125;
  // A 16-sided prism: (n / 2) r^2 sin(2 pi / n) h.
  const double prism16 = 8.0 * 0.25 * std::sin(2.0 * k_Pi / 16.0);
  return {
      {"Box", [] { return MakeBox({1, 2, 3}); }, 6.0 - 1e-6, 6.0 + 1e-6},
      {"CylinderSmooth", [] { return MakeCylinder(0.5f, 1.0f, 16, false); }, prism16 - 1e-5, prism16 + 1e-5},
      {"CylinderFlat", [] { return MakeCylinder(0.5f, 1.0f, 16, true); }, prism16 - 1e-5, prism16 + 1e-5},
      {"Sphere", [] { return MakeSphere(0.5f, 24, 16); }, sphere * 0.95, sphere},
      {"SphereFlat", [] { return MakeSphere(0.5f, 12, 8, true); }, sphere * 0.8, sphere},
      {"SphereClampedCounts", [] { return MakeSphere(0.5f, 1, 1); }, 0.01, sphere},
      {"Capsule", [] { return MakeCapsule(0.5f, 2.0f, 16, 4); }, (k_Pi * 0.25 + sphere) * 0.95, k_Pi * 0.25 + sphere},
      {"CapsuleAllSphere", [] { return MakeCapsule(0.5f, 0.5f, 12, 3); }, sphere * 0.85, sphere},
      {"SawDiscWithHole", [] { return MakeToothedDisc(); }, k_Pi * (0.42 * 0.42 - 0.08 * 0.08) * 0.05 * 0.95,
       k_Pi * (0.25 - 0.08 * 0.08) * 0.05},
      {"SawDiscSolid", [] { return MakeToothedDisc({.HoleRadius = 0.0f}); }, k_Pi * 0.42 * 0.42 * 0.05 * 0.95,
       k_Pi * 0.25 * 0.05},
      {"TreeIcosphere", [] { return MakeTree(); }, 0.1, 2.0, 2},
      {"TreeCone", [] { return MakeTree({.CrownShape = eCrownShape::Cone}); }, 0.1, 2.0, 2},
      {"Barrel", [] { return MakeBarrel(0.4f, 1.0f, 12, 0.15f); }, k_Pi * 0.34 * 0.34 * 0.9, k_Pi * 0.16},
      {"BarrelSmooth", [] { return MakeBarrel(0.4f, 1.0f, 12, 0.15f, false); }, k_Pi * 0.34 * 0.34 * 0.9,
       k_Pi * 0.16},
      {"LatheVase",
       [] {
         // The upper bound for this profile is a cylinder of its widest radius, 0.5, over its
         // height of 1.
         const std::vector<glm::vec2> profile = {{0.3f, 0.0f}, {0.5f, 0.4f}, {0.2f, 0.8f}, {0.25f, 1.0f}};
         return MakeLathe(profile, 10, false);
       },
       0.05, k_Pi * 0.25},
  };
}

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsClosedOutwardAndWellFormed) {
  const PrimitiveCase& c = GetParam();
  const MeshData mesh = c.Make();
  ASSERT_EQ(mesh.Validate(), "");
  ASSERT_EQ(mesh.SubMeshes.size(), c.SubMeshes);
  ASSERT_EQ(mesh.UVs.size(), mesh.VertexCount());
  EXPECT_EQ(test::UnusedVertices(mesh), 0u);

  // Every submesh is a closed surface on its own (the tree's trunk and crown take
  // separate materials), so the whole is too.
  for (size_t s = 0; s < mesh.SubMeshes.size(); ++s) {
    // Passing the submesh index limits the check to that submesh, so a gap in one cannot be hidden
    // by triangles of another.
    const test::EdgeReport report = test::CheckEdges(mesh, static_cast<int>(s));
    EXPECT_TRUE(report.Closed()) << "submesh " << s << ": " << report.Describe();
    EXPECT_EQ(report.Degenerate, 0u);
  }
  const double volume = mesh.Volume();
  EXPECT_GE(volume, c.MinVolume);
  EXPECT_LE(volume, c.MaxVolume);

  EXPECT_LT(test::MaxNormalLengthError(mesh), 1e-5f);
  for (const auto& uv : mesh.UVs) {
    EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << uv.x << ", " << uv.y;
  }
  // Vertex normals agree with the winding: they point out of the face they belong to.
  for (const auto& sub : mesh.SubMeshes) {
    for (size_t t = 0; t < sub.size(); t += 3) {
      const glm::vec3 a = mesh.Positions[sub[t]], b = mesh.Positions[sub[t + 1]], c2 = mesh.Positions[sub[t + 2]];
      // Left unnormalised because the sign alone matters. A triangle without area gives a zero
      // vector and fails the strict comparison below.
      const glm::vec3 face = glm::cross(b - a, c2 - a);
      for (int k = 0; k < 3; ++k) {
        ASSERT_GT(glm::dot(face, mesh.Normals[sub[t + k]]), 0.0f) << "triangle " << t / 3;
      }
    }
  }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PrimitiveCase>& i_Info) { return i_Info.param.Name; });

TEST(Primitives, SphereTriangleCountFollowsSegmentsAndRings) {
  for (const auto& [segments, rings] : {std::pair{24, 22}, std::pair{72, 70}, std::pair{224, 224}}) {
    // The two pole fans have one triangle per segment and the bands between have two: 24 segments
    // and 22 rings give 2 * 24 * 21 = 1008.
    EXPECT_EQ(MakeSphere(1.0f, segments, rings).TriangleCount(), static_cast<size_t>(2 * segments * (rings - 1)));
  }
}

TEST(Primitives, ShapesSitWhereDocumented) {
  const MeshBounds box = MakeBox({1, 2, 3}).Bounds();
  EXPECT_EQ(box.Min, glm::vec3(-0.5f, -1.0f, -1.5f));
  EXPECT_EQ(box.Max, glm::vec3(0.5f, 1.0f, 1.5f));

  // The second argument is the overall height including the round ends, hence 1.5 either way from
  // the centre.
  const MeshBounds capsule = MakeCapsule(0.5f, 3.0f).Bounds();
  EXPECT_FLOAT_EQ(capsule.Min.y, -1.5f);
  EXPECT_FLOAT_EQ(capsule.Max.y, 1.5f);

  const MeshBounds tree = MakeTree().Bounds();
  EXPECT_FLOAT_EQ(tree.Min.y, 0.0f);  // stands on the origin
  EXPECT_NEAR(tree.Max.y, 0.8f * 0.75f + 0.9f, 1e-5f);

  const MeshBounds disc = MakeToothedDisc().Bounds();
  EXPECT_NEAR(disc.Max.y - disc.Min.y, 0.05f, 1e-6f);
  EXPECT_LE(disc.Max.x, 0.5f + 1e-6f);
}

}  // namespace
}  // namespace engine
