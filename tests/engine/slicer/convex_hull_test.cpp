/*
 * Checks that ConvexHull encloses its input within a vertex limit, and that ClipConvexHull splits
 * a hull into two hulls on either side of a plane. HullMesh turns a hull into a MeshData so that
 * the mesh edge and volume checks can be used on it, while WorstOutside measures how far input
 * points stick out. Flat, collinear, repeated and non-finite points are tested apart from solid
 * ones, since they yield an outline or a few points instead of a closed surface.
 */
#include "engine/slicer/convex_hull.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "tests/engine/render/mesh_checks.h"

namespace engine {
namespace {

MeshData HullMesh(const ConvexHullMesh& i_Hull) {
  MeshData mesh;
  mesh.Positions = i_Hull.Points;
  // A hull carries no normals. These placeholders just keep the array as long as Positions; the
  // checks here use edges, volume and positions.
  mesh.Normals.assign(i_Hull.Points.size(), glm::vec3(0, 1, 0));
  mesh.SubMeshes.push_back(i_Hull.Indices);
  return mesh;
}

// Largest distance of any point outside the hull's faces.
float WorstOutside(const ConvexHullMesh& i_Hull, const std::vector<glm::vec3>& i_Points) {
  float worst = 0.0f;
  for (const glm::vec3& p : i_Points) {
    // Keeps the largest signed distance over the face planes. A point inside is behind all of them
    // and stays negative, while being in front of a single plane is enough to count as outside.
    float outside = -std::numeric_limits<float>::max();
    for (size_t t = 0; t < i_Hull.Indices.size(); t += 3) {
      const glm::vec3 a = i_Hull.Points[i_Hull.Indices[t]], b = i_Hull.Points[i_Hull.Indices[t + 1]],
                      c = i_Hull.Points[i_Hull.Indices[t + 2]];
      const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
      outside = std::max(outside, glm::dot(n, p - a));
    }
    // Since worst starts at 0, a fully enclosed cloud returns 0 and not a negative depth.
    worst = std::max(worst, outside);
  }
  return worst;
}

// The points fill a cube reaching i_Scale either way from the origin. A fixed seed makes a failing
// cloud come back on the next run.
std::vector<glm::vec3> RandomPoints(int i_Count, unsigned i_Seed, float i_Scale = 1.0f) {
  std::mt19937 random(i_Seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<glm::vec3> points(i_Count);
  for (auto& p : points) p = glm::vec3(unit(random), unit(random), unit(random)) * i_Scale;
  return points;
}

TEST(ConvexHull, StaysWithinTheVertexLimitAndContainsEveryPoint) {
  struct Case {
    const char* Name;
    std::vector<glm::vec3> Points;
    uint32_t MaxVertices;
    double MinVolume, MaxVolume;
  };
  const std::vector<glm::vec3> sphere = MakeSphere(1.0f, 96, 64).Positions;  // ~6k points, all on the hull
  // Also the lower bound for the unit sphere cases. A hull with few corners must reach beyond the
  // ball to hold all the sphere's points, so it ends up larger than the ball; one that merely
  // picked some of the input points would be smaller and fail.
  const double ball = 4.0 / 3.0 * 3.14159265;
  // Containing a round shape with few corners costs volume: about 7% at 64 corners.
  std::vector<glm::vec3> cube = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  // Maps the range -1 to 1 onto 0.05 to 0.95, strictly inside the cube, so none of these points
  // may become a corner.
  for (const auto& p : RandomPoints(500, 7)) cube.push_back(p * 0.45f + glm::vec3(0.5f));
  // The random cloud is drawn from a cube 4 units wide, hence the upper bound of 64. The last case
  // is a ball of radius 0.5, whose volume is 0.5236.
  const Case cases[] = {
      {"dense sphere", sphere, k_MaxHullVertices, ball, ball * 1.08},
      {"cube with inner points", cube, k_MaxHullVertices, 1.0 - 1e-6, 1.0 + 1e-6},
      {"random cloud", RandomPoints(3000, 3, 2.0f), k_MaxHullVertices, 30.0, 64.0},
      {"tight limit", sphere, 12, ball, ball * 2.0},
      {"far from the origin", [] {
         auto points = MakeSphere(0.5f, 32, 16).Positions;
         // Near 300 neighbouring floats are about 3e-5 apart, so this case shows whether the hull
         // copes with coarse coordinates.
         for (auto& p : points) p += glm::vec3(300.0f, -120.0f, 40.0f);
         return points;
       }(), k_MaxHullVertices, 0.5, 0.5236 * 1.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const ConvexHullMesh hull = ConvexHull(c.Points, c.MaxVertices);
    EXPECT_LE(hull.Points.size(), c.MaxVertices);
    // Four corners are the fewest that can enclose a volume.
    EXPECT_GE(hull.Points.size(), 4u);
    const MeshData mesh = HullMesh(hull);
    EXPECT_TRUE(test::CheckEdges(mesh).Closed()) << test::CheckEdges(mesh).Describe();
    EXPECT_GE(mesh.Volume(), c.MinVolume);
    EXPECT_LE(mesh.Volume(), c.MaxVolume);
    // The diagonal of the input's bounds scales the tolerance below. For the unit sphere it is
    // about 3.46, which allows roughly 1.7e-4.
    const float size = glm::length(MeshData{c.Points, {}, {}, {}, {}}.Bounds().Size());
    EXPECT_LE(WorstOutside(hull, c.Points), 2e-5f * size + 1e-4f);
  }
  // Eight corners and nothing else.
  EXPECT_EQ(ConvexHull(cube).Points.size(), 8u);
}

TEST(ConvexHull, DegenerateInputGivesAnOutlineWithoutTriangles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<glm::vec3> grid;
  for (int x = 0; x < 10; ++x) {
    // All points share y = 0.25, so they span a plane and no volume.
    for (int z = 0; z < 10; ++z) grid.push_back({x * 0.1f, 0.25f, z * 0.1f});
  }
  std::vector<glm::vec3> circle;
  // 200 steps of 0.0314159 make one full turn, so no point repeats.
  for (int i = 0; i < 200; ++i) circle.push_back({std::cos(i * 0.0314159f), std::sin(i * 0.0314159f), 0.0f});

  EXPECT_TRUE(ConvexHull(std::vector<glm::vec3>{}).Points.empty());
  EXPECT_EQ(ConvexHull(std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}}).Points.size(), 1u);
  // Four points on one line reduce to its two ends, here (0, 0, 0) and (2, 2, 2).
  EXPECT_EQ(ConvexHull(std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0.5f, 0.5f, 0.5f}}).Points.size(), 2u);
  const ConvexHullMesh flat = ConvexHull(grid);
  EXPECT_TRUE(flat.Indices.empty());
  EXPECT_EQ(flat.Points.size(), 4u);  // the grid's corners
  // Nearly every point of a circle is a corner of its outline, so the vertex limit has to apply to
  // flat input as well.
  EXPECT_LE(ConvexHull(circle).Points.size(), k_MaxHullVertices);
  // Non-finite points are ignored.
  std::vector<glm::vec3> withNan = MakeBox().Positions;
  withNan.push_back({nan, 0, 0});
  withNan.push_back({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_EQ(ConvexHull(withNan).Points.size(), 8u);
}

TEST(ClipConvexHull, SplitsAColliderIntoTwoClosedHulls) {
  const ConvexHullMesh box = ConvexHull(MakeBox().Positions);
  const HullClipResult clipped = ClipConvexHull(box, Plane::FromPointNormal({0.25f, 0, 0}, {1, 0, 0}));
  for (const ConvexHullMesh* side : {&clipped.Negative, &clipped.Positive}) {
    EXPECT_TRUE(test::CheckEdges(HullMesh(*side)).Closed()) << test::CheckEdges(HullMesh(*side)).Describe();
    // Face diagonals of the box also cross the plane, adding points along the cut face's
    // edges: harmless, and the corners are the expected eight.
    EXPECT_EQ(ConvexHull(side->Points).Points.size(), 8u);
  }
  // The unit box runs from -0.5 to 0.5, so a cut at x = 0.25 leaves 0.75 behind the plane and 0.25
  // in front of it.
  EXPECT_NEAR(HullMesh(clipped.Negative).Volume(), 0.75, 1e-5);
  EXPECT_NEAR(HullMesh(clipped.Positive).Volume(), 0.25, 1e-5);
  for (const auto& p : clipped.Negative.Points) EXPECT_LE(p.x, 0.25f + 1e-6f);
  for (const auto& p : clipped.Positive.Points) EXPECT_GE(p.x, 0.25f - 1e-6f);

  // A tilted cut of a sphere collider known only by its corners, then a second cut of
  // one half: every result stays closed, within the vertex limit, and the volumes add up.
  const ConvexHullMesh sphere = ConvexHull(MakeSphere(0.5f, 48, 32).Positions);
  // The span overload receives points without triangles, while the second cut below passes a whole
  // hull. Both routes are covered this way.
  const HullClipResult halves =
      ClipConvexHull(std::span<const glm::vec3>(sphere.Points), Plane::FromPointNormal({0.05f, 0.1f, 0}, {1, 2, 0.5f}));
  const HullClipResult quarters = ClipConvexHull(halves.Positive, Plane::FromPointNormal({0, 0, 0.1f}, {0.2f, 0, 1}));
  for (const ConvexHullMesh* piece : {&halves.Negative, &quarters.Negative, &quarters.Positive}) {
    EXPECT_LE(piece->Points.size(), k_MaxHullVertices);
    EXPECT_TRUE(test::CheckEdges(HullMesh(*piece)).Closed());
  }
  // A side over the vertex limit is reduced, which may grow it a little.
  const double whole = HullMesh(sphere).Volume();
  EXPECT_NEAR(HullMesh(halves.Negative).Volume() + HullMesh(halves.Positive).Volume(), whole, 5e-3 * whole);
  EXPECT_NEAR(HullMesh(quarters.Negative).Volume() + HullMesh(quarters.Positive).Volume(),
              HullMesh(halves.Positive).Volume(), 5e-3 * whole);
  // The same first cut with a limit the sides cannot reach, so nothing is reduced and the volumes
  // must add up far more closely than above.
  const HullClipResult unlimited = ClipConvexHull(sphere, Plane::FromPointNormal({0.05f, 0.1f, 0}, {1, 2, 0.5f}), 1000);
  EXPECT_NEAR(HullMesh(unlimited.Negative).Volume() + HullMesh(unlimited.Positive).Volume(), whole, 1e-5 * whole);

  // A plane that misses leaves everything on one side; a flat hull is cut by its outline.
  const HullClipResult missed = ClipConvexHull(box, Plane{{0, 1, 0}, 3.0f});
  EXPECT_EQ(missed.Negative.Points.size(), 8u);
  EXPECT_TRUE(missed.Positive.Points.empty());
  const std::vector<glm::vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // The line x = 0.5 leaves two corners of the square on each side and adds two points where it
  // crosses the outline, hence four per side.
  const HullClipResult flat = ClipConvexHull(std::span<const glm::vec3>(square), Plane{{1, 0, 0}, 0.5f});
  EXPECT_EQ(flat.Negative.Points.size(), 4u);
  EXPECT_EQ(flat.Positive.Points.size(), 4u);
}

}  // namespace
}  // namespace engine
