/*
 * Checks mesh editing and plane arithmetic on small generated shapes whose right answers can be
 * worked out by hand. Each mesh test builds a box, sphere or tree, changes it, then measures the
 * result by volume, by normals and by whether its edges still close. Volume is signed, so it also
 * reveals triangles that were turned inside out. The plane test first uses an axis-aligned plane
 * with round numbers, then carries a tilted one through a matrix and checks points that moved with
 * it.
 */
#include "engine/render/mesh_data.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "tests/engine/render/mesh_checks.h"

namespace engine {
namespace {

TEST(MeshData, TransformMovesNormalsAndKeepsMirroredMeshesOutward) {
  MeshData box = MakeBox();
  // Stretch along x, then mirror it: the volume must stay positive, the faces outward.
  box.Transform(glm::scale(glm::mat4(1.0f), glm::vec3(-2.0f, 1.0f, 1.0f)));
  // A scale of -2 mirrors the box, which reverses the winding of its triangles. Unless Transform
  // turns them back, the volume comes out as -2 instead of 2.
  EXPECT_NEAR(box.Volume(), 2.0, 1e-6);
  EXPECT_TRUE(test::CheckEdges(box).Closed());
  for (size_t i = 0; i < box.VertexCount(); ++i) {
    // Each box normal is its face's axis; the face centre lies along it.
    const glm::vec3& n = box.Normals[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
    // The box is centred on the origin, so an outward normal has a positive dot product with every
    // corner of its face.
    EXPECT_GT(glm::dot(n, box.Positions[i]), 0.0f);
  }

  // Shear-free non-uniform scale of a sphere: normals follow the inverse transpose.
  MeshData sphere = MakeSphere(1.0f, 16, 12);
  sphere.Transform(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 1.0f, 1.0f)));
  for (size_t i = 0; i < sphere.VertexCount(); ++i) {
    const glm::vec3 p = sphere.Positions[i];
    // The stretched sphere satisfies (x/2)² + y² + z² = 1, whose gradient is proportional to (x/4,
    // y, z). For the sphere point (0.707, 0.707, 0), now at (1.414, 0.707, 0), the normal is
    // (0.447, 0.894, 0); scaling the old normal like a position would lean it the wrong way,
    // towards x.
    const glm::vec3 expected = glm::normalize(glm::vec3(p.x / 4.0f, p.y, p.z));  // gradient of the ellipsoid
    EXPECT_NEAR(glm::dot(sphere.Normals[i], expected), 1.0f, 1e-4f);
  }
}

TEST(MeshData, AppendOffsetsIndicesAndFillsMissingAttributes) {
  MeshData mesh = MakeBox();
  MeshData coloured = MakeTree();
  coloured.Colors.assign(coloured.VertexCount(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  mesh.Append(coloured, glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)));

  ASSERT_EQ(mesh.Validate(), "");
  ASSERT_EQ(mesh.SubMeshes.size(), 2u);
  EXPECT_EQ(mesh.Colors.size(), mesh.VertexCount());
  EXPECT_EQ(mesh.Colors.front(), glm::vec4(1.0f));  // the box had none: white
  EXPECT_EQ(mesh.Colors.back(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // Moving a closed mesh doesn't change its volume, so the unit box and the tree simply add up.
  EXPECT_NEAR(mesh.Volume(), 1.0 + MakeTree().Volume(), 1e-5);
  EXPECT_FLOAT_EQ(mesh.Bounds().Max.x, 5.0f + MakeTree().Bounds().Max.x);
  // Indices appended without their offset would point the tree's triangles at the box's vertices
  // and leave edges open or overused.
  EXPECT_TRUE(test::CheckEdges(mesh).Closed());
}

TEST(MeshData, RecalculateNormalsGivesFlatFacesWithoutChangingTheShape) {
  MeshData sphere = MakeSphere(0.5f, 12, 8);
  const double volume = sphere.Volume();
  sphere.RecalculateNormals();
  // Flat shading needs a separate normal for each face, so no vertex is shared: three per
  // triangle. The edges still close below because CheckEdges joins corners by position.
  EXPECT_EQ(sphere.VertexCount(), sphere.TriangleCount() * 3);
  EXPECT_EQ(sphere.UVs.size(), sphere.VertexCount());
  EXPECT_NEAR(sphere.Volume(), volume, 1e-9);
  EXPECT_TRUE(test::CheckEdges(sphere).Closed());
  const auto& sub = sphere.SubMeshes[0];
  for (size_t t = 0; t < sub.size(); t += 3) {
    const glm::vec3 a = sphere.Positions[sub[t]], b = sphere.Positions[sub[t + 1]], c = sphere.Positions[sub[t + 2]];
    // The cross product follows the winding a, b, c. A triangle without area would give NaN here
    // and fail the comparison.
    const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::dot(sphere.Normals[sub[t + k]], face), 1.0f, 1e-5f);
  }
}

// Each case damages a fresh box in one way and expects the exact message. A box has 24 vertices,
// four for each of six faces, and 36 indices, so one extra index makes 37 and index 24 is the
// first out of range.
TEST(MeshData, ValidateNamesTheFirstProblem) {
  struct Case {
    const char* Expected;
    std::function<void(MeshData&)> Break;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"Normals: 23 entries for 24 positions", [](MeshData& m) { m.Normals.pop_back(); }},
      {"UVs: 3 entries for 24 positions", [](MeshData& m) { m.UVs.resize(3); }},
      {"Colors: 1 entries for 24 positions", [](MeshData& m) { m.Colors.resize(1); }},
      {"Positions[5]: not a finite number", [nan](MeshData& m) { m.Positions[5].y = nan; }},
      {"SubMeshes[0]: 37 indices is not whole triangles", [](MeshData& m) { m.SubMeshes[0].push_back(0); }},
      {"SubMeshes[1][2]: index 24 is past the 24 vertices", [](MeshData& m) { m.SubMeshes.push_back({0, 1, 24}); }},
  };
  EXPECT_EQ(MakeBox().Validate(), "");
  for (const Case& c : cases) {
    MeshData mesh = MakeBox();
    c.Break(mesh);
    EXPECT_EQ(mesh.Validate(), c.Expected);
  }
}

TEST(Plane, DistancesAndTransforms) {
  // The normal is given with length 10 and must be normalized, or the distances would be ten times
  // too large. The point (3, 5, 1) is then 5 - 2 = 3 in front.
  const Plane plane = Plane::FromPointNormal({0, 2, 0}, {0, 10, 0});
  EXPECT_EQ(plane.Normal, glm::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(plane.Distance, 2.0f);
  EXPECT_FLOAT_EQ(plane.SignedDistance({3, 5, 1}), 3.0f);
  EXPECT_EQ(plane.ClosestPoint({3, 5, 1}), glm::vec3(3, 2, 1));
  EXPECT_FLOAT_EQ(plane.Flipped().SignedDistance({3, 5, 1}), -3.0f);
  // A zero normal has no direction; it falls back to straight up instead of giving NaN.
  EXPECT_EQ(Plane::FromPointNormal({1, 1, 1}, glm::vec3(0.0f)).Normal, glm::vec3(0, 1, 0));

  // A tilted plane carried by a rotate-scale-translate matrix keeps its points on it.
  const Plane tilted = Plane::FromPointNormal({0.5f, 0.2f, -0.3f}, {1, 2, 3});
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(4, -1, 2)) *
                      glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 1, 0))) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 0.5f));
  const Plane moved = tilted.Transformed(m);
  EXPECT_NEAR(glm::length(moved.Normal), 1.0f, 1e-6f);
  // u and v are unit vectors lying in the plane. The cross product with the x axis works because
  // the tilted normal isn't parallel to it.
  const glm::vec3 u = glm::normalize(glm::cross(tilted.Normal, glm::vec3(1, 0, 0)));
  const glm::vec3 v = glm::cross(tilted.Normal, u);
  // Three points that aren't on one line determine a plane, so if all three stay on the moved
  // plane, it is the right one up to its facing. The check on the front point settles that.
  for (const glm::vec3 onPlane : {tilted.ClosestPoint({0, 0, 0}), tilted.ClosestPoint({0, 0, 0}) + u * 3.0f,
                                  tilted.ClosestPoint({0, 0, 0}) - v * 2.0f}) {
    EXPECT_NEAR(moved.SignedDistance(glm::vec3(m * glm::vec4(onPlane, 1.0f))), 0.0f, 1e-4f);
  }
  // Sides are kept: a point in front stays in front.
  const glm::vec3 front = tilted.ClosestPoint({0, 0, 0}) + tilted.Normal;
  EXPECT_GT(moved.SignedDistance(glm::vec3(m * glm::vec4(front, 1.0f))), 0.0f);
}

}  // namespace
}  // namespace engine
