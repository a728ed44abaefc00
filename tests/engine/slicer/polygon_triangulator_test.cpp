/*
 * Feeds outlines and holes to PolygonTriangulator and proves the result by measurement instead of
 * comparing it with a fixed triangle list. Each case stores its loops with an expected area
 * computed from the same points. The parameterised test sums the triangle areas, checks their
 * winding and counts directed edges, so gaps, overlaps and missing boundary edges show up
 * whichever diagonals the triangulator picks. A separate test covers a hole that shares a point
 * index with its outline.
 */
#include "engine/slicer/polygon_triangulator.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A loop is a run of indices into Points, and loops follow one another in Loops.Indices. Starts[k]
// and Starts[k + 1] bound loop k, which is how the test walks them.
struct Shape {
  std::vector<glm::dvec2> Points;
  PolygonLoops Loops;

  // Appends a loop of new points, counter-clockwise unless i_Hole.
  void AddLoop(std::vector<glm::dvec2> i_Loop, bool i_Hole = false) {
    // Callers list every loop counter-clockwise. Reversing a hole makes it clockwise, so the
    // filled region lies to the left of every edge, outline or hole.
    if (i_Hole) std::reverse(i_Loop.begin(), i_Loop.end());
    for (const auto& p : i_Loop) {
      Loops.Indices.push_back(static_cast<uint32_t>(Points.size()));
      Points.push_back(p);
    }
    Loops.CloseLoop();
  }
};

// Gives a regular polygon whose first point is not repeated at the end. Its area is below that of
// the true circle: 8 corners at radius 0.5 cover about 0.7071, not 0.7854.
std::vector<glm::dvec2> Circle(glm::dvec2 i_Centre, double i_Radius, int i_Count) {
  std::vector<glm::dvec2> points;
  for (int i = 0; i < i_Count; ++i) {
    const double a = 2.0 * std::numbers::pi * i / i_Count;
    points.push_back(i_Centre + i_Radius * glm::dvec2(std::cos(a), std::sin(a)));
  }
  return points;
}

double SignedArea(const std::vector<glm::dvec2>& i_Points) {
  double area = 0.0;
  // Shoelace sum in which j trails i and starts at the last point, so the closing edge is
  // included. For the 4 by 4 square the terms are 0, 0, 16 and 16, and half of 32 is 16. An empty
  // list skips the loop and gives 0.
  for (size_t i = 0, j = i_Points.size() - 1; i < i_Points.size(); j = i++) {
    area += i_Points[j].x * i_Points[i].y - i_Points[i].x * i_Points[j].y;
  }
  return 0.5 * area;
}

struct TriangulationCase {
  std::string Name;
  Shape Input;
  double Area;  // expected covered area
  uint32_t LostHoles = 0;
};

std::vector<TriangulationCase> Cases() {
  std::vector<TriangulationCase> cases;
  auto add = [&](std::string i_Name, std::vector<std::pair<std::vector<glm::dvec2>, bool>> i_Loops,
                 uint32_t i_Lost = 0) {
    TriangulationCase c{std::move(i_Name), {}, 0.0, i_Lost};
    for (size_t k = 0; k < i_Loops.size(); ++k) {
      const auto& [loop, hole] = i_Loops[k];
      c.Input.AddLoop(loop, hole);
      // The expected area leaves out just the final loop, so a case that loses a hole must list
      // that hole last. The edge check in the test skips the same loop.
      const bool lost = i_Lost > 0 && k + 1 == i_Loops.size();  // the last loop, when one is lost
      // AddLoop reverses its own copy, so the sign comes from the flag and not from the winding.
      // The square with two 8-sided holes expects 16 - 2 * 0.7071 = 14.586.
      if (!lost) c.Area += (hole ? -1.0 : 1.0) * std::abs(SignedArea(loop));
    }
    cases.push_back(std::move(c));
  };
  const std::vector<glm::dvec2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  add("Square", {{square, false}});
  // Five of the nine points lie in the middle of straight sides. They may not be dropped, since
  // the edge check expects each short piece of a side.
  add("CollinearRuns", {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}}, false}});
  // A 5 by 1 base with three teeth of 1 by 2, area 11. The notches make many corners concave, so a
  // diagonal can easily leave the shape.
  add("Comb", {{{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                false}});
  std::vector<glm::dvec2> saw;
  for (int k = 0; k < 12; ++k) {
    // Teeth repeat every 30 degrees: a root at radius 0.8, then a tip at radius 1 that comes 24
    // degrees later, which makes the teeth lean.
    const double root = 2.0 * std::numbers::pi * k / 12, tip = root + 0.8 * 2.0 * std::numbers::pi / 12;
    saw.push_back(0.8 * glm::dvec2(std::cos(root), std::sin(root)));
    saw.push_back(glm::dvec2(std::cos(tip), std::sin(tip)));
  }
  add("SawOutlineWithHole", {{saw, false}, {Circle({0, 0}, 0.2, 24), true}});
  add("SquareWithTwoHoles", {{square, false}, {Circle({1, 2}, 0.5, 8), true}, {Circle({3, 2}, 0.5, 8), true}});
  // A hole touching the outline at a corner, as a cut through a vertex can give.
  add("HoleTouchingOutline", {{square, false}, {{{0, 0}, {2, 1}, {1, 2}}, true}});
  add("TwoOutlines", {{square, false}, {Circle({10, 0}, 1.0, 10), false}});
  // No outline contains this hole, so it is reported as lost and the expected area stays at the
  // square's 16.
  add("HoleOutsideEveryOutline", {{square, false}, {Circle({10, 0}, 1.0, 10), true}}, 1);
  return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the parameter.
void PrintTo(const TriangulationCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

class TriangulationTest : public testing::TestWithParam<TriangulationCase> {};

TEST_P(TriangulationTest, CoversTheRegionAndUsesEachLoopEdgeOnce) {
  const TriangulationCase& c = GetParam();
  PolygonTriangulator triangulator;
  std::vector<uint32_t> triangles;
  // The return value is the number of holes that could not be placed.
  EXPECT_EQ(triangulator.Triangulate(c.Input.Points, c.Input.Loops, triangles), c.LostHoles);
  ASSERT_EQ(triangles.size() % 3, 0u);

  // Points at one position count as one corner, as they do once the cap is welded.
  std::vector<uint32_t> weld(c.Input.Points.size());
  // Maps each point to the lowest index at its position. In HoleTouchingOutline the reversed hole
  // ends with point 6 at (0, 0), so weld[6] becomes 0. Exact comparison works because both
  // coordinates come from equal literals.
  for (uint32_t i = 0; i < weld.size(); ++i) {
    weld[i] = i;
    for (uint32_t j = 0; j < i; ++j) {
      if (c.Input.Points[j] == c.Input.Points[i]) {
        weld[i] = weld[j];
        break;
      }
    }
  }
  double area = 0.0;
  std::map<std::pair<uint32_t, uint32_t>, int> used;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const glm::dvec2 a = c.Input.Points[triangles[t]], b = c.Input.Points[triangles[t + 1]],
                     p = c.Input.Points[triangles[t + 2]];
    // Cross product of two sides, twice the signed area: positive for counter-clockwise, zero for
    // a flat triangle. The small allowance below absorbs rounding.
    const double twice = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    EXPECT_GE(twice, -1e-12) << "clockwise triangle " << t / 3;
    area += 0.5 * twice;
    // The key keeps the direction, so a diagonal shared by two triangles counts once as a->b and
    // once as b->a.
    for (int k = 0; k < 3; ++k) ++used[{weld[triangles[t + k]], weld[triangles[t + (k + 1) % 3]]}];
  }
  EXPECT_NEAR(area, c.Area, 1e-9);

  // Loop edges (of loops that were triangulated) appear once, in loop direction; any
  // other edge is an inner diagonal, used once each way.
  for (size_t k = 0; k < c.Input.Loops.LoopCount(); ++k) {
    const uint32_t begin = c.Input.Loops.Starts[k], end = c.Input.Loops.Starts[k + 1];
    if (c.LostHoles > 0 && k == c.Input.Loops.LoopCount() - 1) continue;
    for (uint32_t i = begin; i < end; ++i) {
      const uint32_t from = weld[c.Input.Loops.Indices[i]];
      // The last corner of a loop connects back to its first.
      const uint32_t to = weld[c.Input.Loops.Indices[i + 1 == end ? begin : i + 1]];
      const std::pair<uint32_t, uint32_t> forward{from, to}, backward{to, from};
      EXPECT_EQ(used[forward], 1) << "loop " << k << " edge " << from << "->" << to;
      EXPECT_EQ(used[backward], 0) << "loop " << k << " edge " << from << "->" << to;
      // Boundary edges are taken out once checked, leaving the diagonals for the loop below.
      used.erase(forward);
    }
  }
  for (const auto& [edge, count] : used) {
    // The lookups with operator[] above inserted zero entries for absent backward edges; those are
    // not real edges.
    if (count == 0) continue;
    EXPECT_EQ(count, 1);
    const auto reverse = used.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != used.end() && reverse->second == 1) << edge.first << "->" << edge.second;
  }
}

INSTANTIATE_TEST_SUITE_P(Polygons, TriangulationTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TriangulationCase>& i_Info) { return i_Info.param.Name; });

// The slicer welds points by position, so a hole touching its outline shares the index.
TEST(PolygonTriangulator, HoleSharingACornerWithItsOutline) {
  const std::vector<glm::dvec2> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 2}, {2, 1}};
  PolygonLoops loops;
  loops.Indices = {0, 1, 2, 3};
  loops.CloseLoop();
  // The hole (0, 0), (1, 2), (2, 1) has area 1.5 and reuses index 0, so the boundary passes
  // through that corner twice.
  loops.Indices.insert(loops.Indices.end(), {0, 4, 5});  // clockwise, through corner 0
  loops.CloseLoop();
  PolygonTriangulator triangulator;
  std::vector<uint32_t> triangles;
  EXPECT_EQ(triangulator.Triangulate(points, loops, triangles), 0u);
  double area = 0.0;
  std::map<std::pair<uint32_t, uint32_t>, int> used;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const glm::dvec2 a = points[triangles[t]], b = points[triangles[t + 1]], c = points[triangles[t + 2]];
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // No allowance is needed here: small whole coordinates make the products exact.
    EXPECT_GE(twice, 0.0);
    area += 0.5 * twice;
    for (int k = 0; k < 3; ++k) ++used[{triangles[t + k], triangles[t + (k + 1) % 3]}];
  }
  EXPECT_NEAR(area, 16.0 - 1.5, 1e-12);
  // A directed edge used twice would mean that triangles overlap at the pinched corner.
  for (const auto& [edge, count] : used) EXPECT_EQ(count, 1) << edge.first << "->" << edge.second;
}

}  // namespace
}  // namespace engine
