/*
 * Builds convex hulls of point sets with Quickhull and cuts hulls in two with a plane. QuickHull
 * starts from a tetrahedron and repeatedly replaces the faces that the farthest outside point can
 * see with a fan of new ones; if the vertex limit stops it early, Finish grows the hull to cover
 * the points left out. HullClipper clips the triangles on both sides, caps the hole along the
 * plane, and falls back to ConvexHull when the rim does not close or a piece has too many corners.
 * Each thread keeps one worker of each kind to reuse its buffers.
 */
#include "engine/slicer/convex_hull.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Marks no point, face or edge, and ends the index-linked lists.
constexpr uint32_t k_None = std::numeric_limits<uint32_t>::max();

// The points still outside a face form a linked list that starts at Head and continues through
// m_Next. Faces refer to each other by index, so a replaced face stays in m_Faces with Alive false
// instead of being erased.
struct Face {
  std::array<uint32_t, 3> V;    // counter-clockwise seen from outside
  std::array<uint32_t, 3> Adj;  // neighbour across edge V[k] -> V[k + 1]
  glm::dvec3 Normal;
  double Offset;  // dot(Normal, x) == Offset on the face
  uint32_t Head = k_None;  // first outside point
  uint32_t Far = k_None;   // farthest outside point
  double FarDistance = 0.0;
  bool Alive = true;
  bool Visible = false;
};

// An edge between a face the new point sees and one it does not. From to To follows the winding of
// the visible face, so the triangle From, To, new point faces outwards. Outside is the face that
// stays, and OutsideSlot is the entry of its Adj to relink.
struct HorizonEdge {
  uint32_t From, To;
  uint32_t Outside, OutsideSlot;
  uint32_t NewFace;
};

class QuickHull {
 public:
  ConvexHullMesh Run(std::span<const glm::vec3> i_Points, uint32_t i_MaxVertices) {
    ConvexHullMesh result;
    m_Points.clear();
    m_Points.reserve(i_Points.size());
    for (const glm::vec3& p : i_Points) {
      // A NaN or infinite coordinate would spoil the bounds and the tolerance for the whole set,
      // so such points are skipped.
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) m_Points.emplace_back(p);
    }
    if (m_Points.empty()) return result;
    // A solid needs four corners, so smaller limits are raised to 4.
    const uint32_t maxVertices = std::max<uint32_t>(i_MaxVertices, 4);

    glm::dvec3 lo = m_Points[0], hi = m_Points[0];
    for (const auto& p : m_Points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Float rounding grows with distance from the origin, not with the size of the shape. A 1 m
    // cube about 1000 m away gets a tolerance near 0.0004 m, almost all of it from this term.
    const double maxAbs = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z), std::abs(hi.x), std::abs(hi.y),
                                    std::abs(hi.z)});
    // Input is float: tolerate its rounding and a millionth of the size.
    m_Epsilon = 1e-6 * glm::length(hi - lo) + 4e-7 * maxAbs;

    uint32_t simplex[4];
    const int rank = FindSimplex(simplex);
    if (rank < 3) return Degenerate(rank, simplex, maxVertices);

    BuildTetrahedron(simplex);
    // Counts added points. Corners swallowed by later additions are not subtracted, so this is an
    // upper bound on the hull's real corner count.
    uint32_t vertexCount = 4;
    while (vertexCount < maxVertices) {
      // Farthest point first, so that a hull cut short by the limit is the best one.
      uint32_t best = k_None;
      double bestDistance = m_Epsilon;
      for (size_t i = 0; i < m_Open.size();) {
        const Face& face = m_Faces[m_Open[i]];
        if (!face.Alive || face.Head == k_None) {
          // Stale entries are removed here by moving the last one into their place; i does not
          // advance, because the moved entry needs checking too.
          m_Open[i] = m_Open.back();
          m_Open.pop_back();
          continue;
        }
        if (face.FarDistance > bestDistance) {
          bestDistance = face.FarDistance;
          best = m_Open[i];
        }
        ++i;
      }
      // No point lies above a face by more than the tolerance, so the hull is complete.
      if (best == k_None) break;
      // A refused point is not counted, but it has left its face's list, so the loop still makes
      // progress.
      if (AddPoint(best)) ++vertexCount;
    }
    return Finish(maxVertices);
  }

 private:
  // Signed distance: positive outside the face, negative behind it.
  double Distance(const Face& i_Face, uint32_t i_Point) const {
    return glm::dot(i_Face.Normal, m_Points[i_Point]) - i_Face.Offset;
  }

  // Returns the dimension the points span: 0 for a single spot, 1 for a line, 2 for a plane, 3 for
  // a solid. It picks the farthest pair among the axis extremes, then the point farthest from
  // their line, then the one farthest from that plane. For a result below 3, callers may rely only
  // on the first result + 1 corners.
  int FindSimplex(uint32_t (&o_Simplex)[4]) const {
    uint32_t extremes[6] = {0, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < m_Points.size(); ++i) {
      for (int axis = 0; axis < 3; ++axis) {
        if (m_Points[i][axis] < m_Points[extremes[axis * 2]][axis]) extremes[axis * 2] = i;
        if (m_Points[i][axis] > m_Points[extremes[axis * 2 + 1]][axis]) extremes[axis * 2 + 1] = i;
      }
    }
    // Starting below zero makes the first pair count even when the points coincide, so o_Simplex
    // gets valid indices. The value is a squared distance until the square root below.
    double bestDistance = -1.0;
    for (int a = 0; a < 6; ++a) {
      for (int b = a + 1; b < 6; ++b) {
        const glm::dvec3 d = m_Points[extremes[a]] - m_Points[extremes[b]];
        if (glm::dot(d, d) > bestDistance) {
          bestDistance = glm::dot(d, d);
          o_Simplex[0] = extremes[a];
          o_Simplex[1] = extremes[b];
        }
      }
    }
    if (std::sqrt(bestDistance) <= m_Epsilon) return 0;

    const glm::dvec3 p0 = m_Points[o_Simplex[0]];
    const glm::dvec3 axis = glm::normalize(m_Points[o_Simplex[1]] - p0);
    bestDistance = -1.0;
    for (uint32_t i = 0; i < m_Points.size(); ++i) {
      // With a unit axis, the length of the cross product is the distance from the line.
      const double d = glm::length(glm::cross(m_Points[i] - p0, axis));
      if (d > bestDistance) {
        bestDistance = d;
        o_Simplex[2] = i;
      }
    }
    if (bestDistance <= m_Epsilon) return 1;

    const glm::dvec3 normal =
        glm::normalize(glm::cross(m_Points[o_Simplex[1]] - p0, m_Points[o_Simplex[2]] - p0));
    bestDistance = -1.0;
    for (uint32_t i = 0; i < m_Points.size(); ++i) {
      const double d = std::abs(glm::dot(m_Points[i] - p0, normal));
      if (d > bestDistance) {
        bestDistance = d;
        o_Simplex[3] = i;
      }
    }
    if (bestDistance <= m_Epsilon) return 2;
    return 3;
  }

  // Flat, linear or point-like input: the outline in its plane, without triangles.
  ConvexHullMesh Degenerate(int i_Rank, const uint32_t (&i_Simplex)[4], uint32_t i_MaxVertices) const {
    ConvexHullMesh result;
    if (i_Rank == 0) {
      result.Points.emplace_back(m_Points[i_Simplex[0]]);
      return result;
    }
    if (i_Rank == 1) {
      result.Points.emplace_back(m_Points[i_Simplex[0]]);
      result.Points.emplace_back(m_Points[i_Simplex[1]]);
      return result;
    }
    // Axes in the points' plane: u runs along the farthest pair, v is perpendicular to it. The
    // original index travels with each flat coordinate, so the output uses the input points and
    // not reprojected ones.
    const glm::dvec3 p0 = m_Points[i_Simplex[0]];
    const glm::dvec3 u = glm::normalize(m_Points[i_Simplex[1]] - p0);
    const glm::dvec3 v = glm::normalize(glm::cross(glm::cross(u, m_Points[i_Simplex[2]] - p0), u));
    std::vector<std::pair<glm::dvec2, uint32_t>> flat(m_Points.size());
    for (uint32_t i = 0; i < m_Points.size(); ++i) {
      const glm::dvec3 d = m_Points[i] - p0;
      flat[i] = {glm::dvec2(glm::dot(d, u), glm::dot(d, v)), i};
    }
    std::sort(flat.begin(), flat.end(), [](const auto& a, const auto& b) {
      return a.first.x < b.first.x || (a.first.x == b.first.x && a.first.y < b.first.y);
    });
    auto cross = [](const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
      return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain; points within the tolerance of an outline edge are left out.
    const double tolerance = m_Epsilon * glm::length(m_Points[i_Simplex[1]] - p0);
    // The first pass pushes each point once and the second pushes all but the last, so twice the
    // count is enough room.
    std::vector<uint32_t> chain(2 * flat.size());
    size_t k = 0;
    for (size_t i = 0; i < flat.size(); ++i) {
      while (k >= 2 && cross(flat[chain[k - 2]].first, flat[chain[k - 1]].first, flat[i].first) <= tolerance) --k;
      chain[k++] = static_cast<uint32_t>(i);
    }
    // The way back starts at the second last point. With lower set to k + 1, the end of the first
    // pass can no longer be popped.
    for (size_t i = flat.size() - 1, lower = k + 1; i-- > 0;) {
      while (k >= lower && cross(flat[chain[k - 2]].first, flat[chain[k - 1]].first, flat[i].first) <= tolerance) --k;
      chain[k++] = static_cast<uint32_t>(i);
    }
    // The second pass ends on the starting point again, so the repeated corner is dropped.
    chain.resize(k > 1 ? k - 1 : k);
    const size_t keep = std::min<size_t>(chain.size(), i_MaxVertices);
    for (size_t i = 0; i < keep; ++i) {
      // Over the limit, corners are taken evenly around the outline: keeping 4 of 10 takes numbers
      // 0, 2, 5 and 7.
      result.Points.emplace_back(m_Points[flat[chain[i * chain.size() / keep]].second]);
    }
    return result;
  }

  Face MakeFace(uint32_t i_A, uint32_t i_B, uint32_t i_C) const {
    Face face;
    face.V = {i_A, i_B, i_C};
    face.Adj = {k_None, k_None, k_None};
    const glm::dvec3 n = glm::cross(m_Points[i_B] - m_Points[i_A], m_Points[i_C] - m_Points[i_A]);
    const double lengthSquared = glm::dot(n, n);
    // A triangle without area gets a zero normal. Its distance to every point is then 0, so it
    // never sees a point or collects one.
    face.Normal = lengthSquared > 0.0 ? n * (1.0 / std::sqrt(lengthSquared)) : glm::dvec3(0.0);
    face.Offset = glm::dot(face.Normal, m_Points[i_A]);
    return face;
  }

  // Resets the state left by an earlier run, then makes the four starting faces, links them and
  // hands out the remaining points.
  void BuildTetrahedron(const uint32_t (&i_Simplex)[4]) {
    m_Faces.clear();
    m_Next.assign(m_Points.size(), k_None);
    m_Horizon.clear();
    m_StartOf.assign(m_Points.size(), k_None);
    m_EndOf.assign(m_Points.size(), k_None);
    // Row f lists the corners other than f, so face f lies opposite corner f. The check in the
    // loop swaps two corners when the simplex happens to be oriented the other way.
    static constexpr int k_Omit[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    for (int f = 0; f < 4; ++f) {
      Face face = MakeFace(i_Simplex[k_Omit[f][0]], i_Simplex[k_Omit[f][1]], i_Simplex[k_Omit[f][2]]);
      // The omitted corner must lie behind the face.
      if (Distance(face, i_Simplex[f]) > 0.0) face = MakeFace(face.V[0], face.V[2], face.V[1]);
      m_Faces.push_back(face);
    }
    for (uint32_t f = 0; f < 4; ++f) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = m_Faces[f].V[k], b = m_Faces[f].V[(k + 1) % 3];
        for (uint32_t g = 0; g < 4; ++g) {
          if (g == f) continue;
          for (int j = 0; j < 3; ++j) {
            // With consistent winding, two neighbours run along their shared edge in opposite
            // directions, so the reversed edge identifies the neighbour.
            if (m_Faces[g].V[j] == b && m_Faces[g].V[(j + 1) % 3] == a) m_Faces[f].Adj[k] = g;
          }
        }
      }
    }
    for (uint32_t i = 0; i < m_Points.size(); ++i) {
      if (i == i_Simplex[0] || i == i_Simplex[1] || i == i_Simplex[2] || i == i_Simplex[3]) continue;
      Assign(i, 0, 4);
    }
    m_Open.clear();
    for (uint32_t f = 0; f < 4; ++f) {
      if (m_Faces[f].Head != k_None) m_Open.push_back(f);
    }
  }

  // Puts a point in the outside list of the face (in [i_First, i_End)) it is farthest above.
  void Assign(uint32_t i_Point, uint32_t i_First, uint32_t i_End) {
    // Points no more than the tolerance above any of these faces join no list and are treated as
    // inside from then on.
    uint32_t best = k_None;
    double bestDistance = m_Epsilon;
    for (uint32_t f = i_First; f < i_End; ++f) {
      const double d = Distance(m_Faces[f], i_Point);
      if (d > bestDistance) {
        bestDistance = d;
        best = f;
      }
    }
    if (best == k_None) return;
    Face& face = m_Faces[best];
    m_Next[i_Point] = face.Head;
    face.Head = i_Point;
    if (face.Far == k_None || bestDistance > face.FarDistance) {
      face.Far = i_Point;
      face.FarDistance = bestDistance;
    }
  }

  // Drops a point that cannot be added cleanly (it would break the horizon).
  void Discard(uint32_t i_Face, uint32_t i_Point) {
    Face& face = m_Faces[i_Face];
    // Walks by the address of each link, so the head of the list is unlinked the same way as any
    // other entry. The point removed was the farthest one, so Far is then searched anew.
    uint32_t* link = &face.Head;
    while (*link != k_None && *link != i_Point) link = &m_Next[*link];
    if (*link == i_Point) *link = m_Next[i_Point];
    face.Far = k_None;
    face.FarDistance = 0.0;
    for (uint32_t p = face.Head; p != k_None; p = m_Next[p]) {
      const double d = Distance(face, p);
      if (d > face.FarDistance) {
        face.FarDistance = d;
        face.Far = p;
      }
    }
  }

  // Adds the farthest point of a face to the hull. It gathers the faces the point sees, collects
  // their border, checks it, and only then changes any face links. If the check fails, it undoes
  // the marks, discards the point and returns false with the hull's shape unchanged.
  bool AddPoint(uint32_t i_Face) {
    const uint32_t eye = m_Faces[i_Face].Far;
    m_Visible.clear();
    m_Visible.push_back(i_Face);
    m_Faces[i_Face].Visible = true;
    // m_Visible is both queue and result: the loop runs on over faces appended meanwhile, so the
    // visible region spreads from neighbour to neighbour.
    for (size_t i = 0; i < m_Visible.size(); ++i) {
      const Face& face = m_Faces[m_Visible[i]];
      for (uint32_t g : face.Adj) {
        if (g == k_None || m_Faces[g].Visible) continue;
        // A face nearly level with the point counts as not visible and stays.
        if (Distance(m_Faces[g], eye) > m_Epsilon) {
          m_Faces[g].Visible = true;
          m_Visible.push_back(g);
        }
      }
    }

    m_Horizon.clear();
    bool valid = true;
    for (uint32_t f : m_Visible) {
      const Face& face = m_Faces[f];
      for (int k = 0; k < 3; ++k) {
        const uint32_t g = face.Adj[k];
        if (g == k_None) {
          valid = false;
          continue;
        }
        if (m_Faces[g].Visible) continue;
        HorizonEdge edge{face.V[k], face.V[(k + 1) % 3], g, k_None, k_None};
        for (uint32_t j = 0; j < 3; ++j) {
          if (m_Faces[g].V[j] == edge.To && m_Faces[g].V[(j + 1) % 3] == edge.From) edge.OutsideSlot = j;
        }
        // A corner may start only one border edge; a second one means that the border touches
        // itself there.
        if (edge.OutsideSlot == k_None || m_StartOf[edge.From] != k_None) valid = false;
        if (valid) m_StartOf[edge.From] = static_cast<uint32_t>(m_Horizon.size());
        m_Horizon.push_back(edge);
      }
    }
    // The horizon must be one simple cycle and every new face well shaped.
    if (valid && !m_Horizon.empty()) {
      // Follows the border from edge 0 and must be back after exactly as many steps as there are
      // edges. Two separate loops of 3 return after 3 of 6 steps and are refused.
      uint32_t steps = 0;
      uint32_t e = 0;
      do {
        e = m_StartOf[m_Horizon[e].To];
        ++steps;
      } while (e != k_None && e != 0 && steps <= m_Horizon.size());
      valid = e == 0 && steps == m_Horizon.size();
      for (const HorizonEdge& edge : m_Horizon) {
        const glm::dvec3 n =
            glm::cross(m_Points[edge.To] - m_Points[edge.From], m_Points[eye] - m_Points[edge.From]);
        // Refuses slivers whose cross product is no longer than the tolerance squared, since their
        // normal would be mostly rounding error.
        if (glm::dot(n, n) <= m_Epsilon * m_Epsilon * m_Epsilon * m_Epsilon) valid = false;
      }
    } else {
      valid = false;
    }
    // After a failure, m_StartOf must be blank again, because the next call reads any entry as an
    // edge already found. After a success the entries are still needed for linking.
    for (const HorizonEdge& edge : m_Horizon) {
      if (m_StartOf[edge.From] != k_None && !valid) m_StartOf[edge.From] = k_None;
    }
    if (!valid) {
      for (uint32_t f : m_Visible) m_Faces[f].Visible = false;
      Discard(i_Face, eye);
      return false;
    }

    // New faces are appended in one block, so the range from firstNew to endNew names exactly them
    // when points are handed out below.
    const uint32_t firstNew = static_cast<uint32_t>(m_Faces.size());
    for (HorizonEdge& edge : m_Horizon) {
      edge.NewFace = static_cast<uint32_t>(m_Faces.size());
      Face face = MakeFace(edge.From, edge.To, eye);
      // Slot 0 is the border edge. Slots 1 and 2 lead to the new faces on either side and wait for
      // the next loop, when every border edge has its face.
      face.Adj[0] = edge.Outside;
      m_Faces[edge.Outside].Adj[edge.OutsideSlot] = edge.NewFace;
      m_EndOf[edge.To] = edge.NewFace;
      m_Faces.push_back(face);
    }
    for (HorizonEdge& edge : m_Horizon) {
      Face& face = m_Faces[edge.NewFace];
      // Across To to eye lies the new face whose border edge starts at To; across eye to From lies
      // the one whose border edge ends at From.
      face.Adj[1] = m_Horizon[m_StartOf[edge.To]].NewFace;
      face.Adj[2] = m_EndOf[edge.From];
    }
    for (const HorizonEdge& edge : m_Horizon) {
      m_StartOf[edge.From] = k_None;
      m_EndOf[edge.To] = k_None;
    }
    const uint32_t endNew = static_cast<uint32_t>(m_Faces.size());
    for (uint32_t f : m_Visible) {
      Face& face = m_Faces[f];
      face.Alive = false;
      uint32_t p = face.Head;
      face.Head = k_None;
      while (p != k_None) {
        // Assign overwrites m_Next, so the successor has to be read first.
        const uint32_t next = m_Next[p];
        if (p != eye) Assign(p, firstNew, endNew);
        p = next;
      }
    }
    for (uint32_t f = firstNew; f < endNew; ++f) {
      if (m_Faces[f].Head != k_None) m_Open.push_back(f);
    }
    return true;
  }

  // Collects the live faces into a mesh with only the corners in use, numbered by first
  // appearance. Points still listed as outside, which happens when the vertex limit ended the run,
  // then make the hull grow around them.
  ConvexHullMesh Finish(uint32_t i_MaxVertices) {
    ConvexHullMesh result;
    m_Remap.assign(m_Points.size(), k_None);
    glm::dvec3 centre(0.0);
    for (const Face& face : m_Faces) {
      if (!face.Alive) continue;
      for (uint32_t v : face.V) {
        if (m_Remap[v] == k_None) {
          m_Remap[v] = static_cast<uint32_t>(result.Points.size());
          result.Points.emplace_back(m_Points[v]);
          centre += m_Points[v];
        }
        result.Indices.push_back(m_Remap[v]);
      }
    }
    centre /= static_cast<double>(result.Points.size());

    // Points left outside because of the vertex limit. Each lies in the cone from the
    // centre through the face that maximises its reach below; pushing that face's corners
    // out by the reach covers it. Corners then move by the most any of their faces needs.
    // The reach is linear over the polar polytope, whose edges are the face adjacencies,
    // so walking uphill from the point's own face finds the maximum.
    m_Planes.assign(m_Faces.size(), CornerPlane{});
    for (uint32_t f = 0; f < m_Faces.size(); ++f) {
      const Face& face = m_Faces[f];
      if (!face.Alive) continue;
      const double height = face.Offset - glm::dot(face.Normal, centre);
      // A face without positive height above the centre keeps its default plane, whose hugely
      // negative B stops the climb from choosing it.
      if (height <= 0.0) continue;
      // Scaled so that the value is 0 at the centre and 1 on the face. If the face is 2 from the
      // centre, a point 3 away along the normal reaches 1.5.
      m_Planes[f] = {face.Normal / height, -glm::dot(face.Normal, centre) / height, 1.0};
    }
    auto reach = [&](uint32_t f, const glm::dvec3& p) { return glm::dot(m_Planes[f].A, p) + m_Planes[f].B; };
    bool grow = false;
    for (uint32_t f = 0; f < m_Faces.size(); ++f) {
      if (!m_Faces[f].Alive) continue;
      for (uint32_t p = m_Faces[f].Head; p != k_None; p = m_Next[p]) {
        const glm::dvec3& point = m_Points[p];
        uint32_t face = f;
        double best = reach(face, point);
        // The inner loop finishes the neighbours of the face it began with even if face changes
        // meanwhile; the next round starts from the best one. The reach strictly rises with each
        // move, so the climb ends.
        for (bool climbing = true; climbing;) {
          climbing = false;
          for (uint32_t g : m_Faces[face].Adj) {
            const double r = reach(g, point);
            if (r > best) {
              best = r;
              face = g;
              climbing = true;
            }
          }
        }
        if (best > 1.0) {
          // The small extra factor keeps the point covered despite rounding.
          m_Planes[face].Scale = std::max(m_Planes[face].Scale, best * (1.0 + 1e-7));
          grow = true;
        }
      }
    }
    if (!grow) return result;

    std::vector<double> scale(result.Points.size(), 1.0);
    for (uint32_t f = 0; f < m_Faces.size(); ++f) {
      if (!m_Faces[f].Alive) continue;
      for (uint32_t v : m_Faces[f].V) scale[m_Remap[v]] = std::max(scale[m_Remap[v]], m_Planes[f].Scale);
    }
    std::vector<glm::vec3> grown(result.Points.size());
    for (size_t i = 0; i < grown.size(); ++i) {
      // Scales are at least 1, so corners move away from the centre or stay.
      grown[i] = glm::vec3(centre + (glm::dvec3(result.Points[i]) - centre) * scale[i]);
    }
    // Moving corners unevenly can fold faces: take the hull of the moved corners again.
    QuickHull again;
    // There are at most i_MaxVertices grown corners, so the limit cannot leave one outside in this
    // second run, and it does not grow again. A separate object keeps this one's buffers out of
    // it.
    return again.Run(grown, i_MaxVertices);
  }

  struct CornerPlane {
    glm::dvec3 A{0.0};  // dot(A, p) + B: how far p reaches along the face, 1 on the face
    double B = -std::numeric_limits<double>::max();
    double Scale = 1.0;
  };

  std::vector<glm::dvec3> m_Points;
  std::vector<Face> m_Faces;
  // For each point, the next one in the same outside list. A point is in one list at most, so one
  // array serves every face.
  std::vector<uint32_t> m_Next;
  std::vector<uint32_t> m_Visible;
  std::vector<uint32_t> m_Open;  // faces that may still have outside points
  std::vector<HorizonEdge> m_Horizon;
  // By point: the border edge starting there and the new face whose border edge ends there. Both
  // are blank between calls of AddPoint. m_Remap gives a point's number in the finished mesh.
  std::vector<uint32_t> m_StartOf, m_EndOf, m_Remap;
  std::vector<CornerPlane> m_Planes;
  double m_Epsilon = 0.0;
};

}  // namespace

// Empty input, or input without a finite point, gives an empty mesh; flat input gives points
// without triangles.
ConvexHullMesh ConvexHull(std::span<const glm::vec3> i_Points, uint32_t i_MaxVertices) {
  thread_local QuickHull hull;
  return hull.Run(i_Points, i_MaxVertices);
}

namespace {

// Clipping a closed convex triangle mesh: each face keeps its part on the wanted side
// (Sutherland-Hodgman), the rim left open on the plane is one convex loop, closed by a
// fan. The result is again a closed convex mesh, ready for the next cut.
class HullClipper {
 public:
  // Sorts the corners by signed distance to the plane, settles the cases that need no cut, then
  // cuts the crossing edges once and builds both pieces from them. An empty hull or an unusable
  // plane gives two empty pieces.
  HullClipResult Run(const ConvexHullMesh& i_Hull, const Plane& i_Plane, uint32_t i_MaxVertices) {
    HullClipResult result;
    const auto& points = i_Hull.Points;
    if (points.empty()) return result;
    const float length = glm::length(i_Plane.Normal);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(i_Plane.Distance)) return result;
    // Dividing both parts keeps the plane where it is: normal (0, 2, 0) with distance 6 becomes y
    // = 3.
    const glm::vec3 normal = i_Plane.Normal / length;
    const float offset = i_Plane.Distance / length;

    m_Distance.resize(points.size());
    float extent = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
      m_Distance[i] = glm::dot(normal, points[i]) - offset;
      extent = std::max(extent, std::abs(m_Distance[i]));
    }
    // Relative to the corner farthest from the plane: at 5 m, corners within 5 micrometres count
    // as on it.
    m_Epsilon = extent * 1e-6f;
    bool behind = false, inFront = false;
    for (float d : m_Distance) {
      behind |= d < -m_Epsilon;
      inFront |= d > m_Epsilon;
    }
    if (!behind && !inFront) return result;  // flat and lying in the plane: nothing to split
    if (!inFront || !behind) {
      (inFront ? result.Positive : result.Negative) = i_Hull;
      return result;
    }
    if (i_Hull.Indices.empty()) return ClipOutline(points, i_MaxVertices);

    // Crossing edges, each cut once for both sides.
    m_Cuts.clear();
    const auto& indices = i_Hull.Indices;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = indices[t + k], b = indices[t + (k + 1) % 3];
        // In a closed mesh, the two faces at an edge name it in opposite directions, so a < b
        // records it once.
        if (a < b && Crosses(a, b)) m_Cuts.push_back({a, b, 0});
      }
    }
    std::sort(m_Cuts.begin(), m_Cuts.end(), [](const Cut& x, const Cut& y) {
      return x.A < y.A || (x.A == y.A && x.B < y.B);
    });
    m_CutPoints.resize(m_Cuts.size());
    for (size_t c = 0; c < m_Cuts.size(); ++c) {
      const float da = m_Distance[m_Cuts[c].A], db = m_Distance[m_Cuts[c].B];
      const glm::vec3& pa = points[m_Cuts[c].A];
      // With da = -1 and db = 3 the cut is a quarter of the way from A to B. Both pieces copy this
      // same point, so their cut faces match exactly.
      m_CutPoints[c] = pa + (points[m_Cuts[c].B] - pa) * (da / (da - db));
    }
    const bool negativeOk = ClipSide(i_Hull, -1.0f, result.Negative);
    const bool positiveOk = ClipSide(i_Hull, 1.0f, result.Positive);
    // A rim that does not chain (a hull that was not closed): fall back to a fresh hull.
    if (!negativeOk) result.Negative = ConvexHull(result.Negative.Points, i_MaxVertices);
    if (!positiveOk) result.Positive = ConvexHull(result.Positive.Points, i_MaxVertices);
    // Cutting can add more corners than it removes, so the limit is checked again for each piece.
    if (result.Negative.Points.size() > i_MaxVertices) result.Negative = ConvexHull(result.Negative.Points, i_MaxVertices);
    if (result.Positive.Points.size() > i_MaxVertices) result.Positive = ConvexHull(result.Positive.Points, i_MaxVertices);
    return result;
  }

 private:
  struct Cut {
    uint32_t A, B;  // A < B
    uint32_t Index;
  };

  // A corner within the tolerance counts as lying on the plane, so its edges are not cut and no
  // tiny edge arises next to it.
  bool Crosses(uint32_t i_A, uint32_t i_B) const {
    const float da = m_Distance[i_A], db = m_Distance[i_B];
    return (da < -m_Epsilon && db > m_Epsilon) || (da > m_Epsilon && db < -m_Epsilon);
  }

  // Binary search that relies on the order m_Cuts was sorted in and expects an edge recorded
  // there.
  uint32_t CutOf(uint32_t i_A, uint32_t i_B) const {
    const uint32_t a = std::min(i_A, i_B), b = std::max(i_A, i_B);
    const auto it = std::lower_bound(m_Cuts.begin(), m_Cuts.end(), Cut{a, b, 0}, [](const Cut& x, const Cut& y) {
      return x.A < y.A || (x.A == y.A && x.B < y.B);
    });
    return static_cast<uint32_t>(it - m_Cuts.begin());
  }

  // i_Side -1 keeps what lies behind the plane, +1 what lies in front.
  bool ClipSide(const ConvexHullMesh& i_Hull, float i_Side, ConvexHullMesh& o_Piece) {
    // Clips each triangle to the wanted side, then chains the open edges on the plane into a loop
    // and closes it with a cap. Returns false if they do not form one simple loop; the points
    // gathered so far remain in o_Piece for the caller's fresh hull.
    const auto& points = i_Hull.Points;
    m_Map.assign(points.size(), k_None);
    m_CutMap.assign(m_Cuts.size(), k_None);
    m_OnPlane.clear();
    // Corners on the plane satisfy this for both sides and so end up in both pieces.
    auto keep = [&](uint32_t v) { return i_Side * m_Distance[v] >= -m_Epsilon; };
    auto vertex = [&](uint32_t v) {
      if (m_Map[v] == k_None) {
        m_Map[v] = static_cast<uint32_t>(o_Piece.Points.size());
        o_Piece.Points.push_back(points[v]);
        // Grows in step with o_Piece.Points, so it is indexed by the piece's vertex numbers.
        m_OnPlane.push_back(std::abs(m_Distance[v]) <= m_Epsilon);
      }
      return m_Map[v];
    };
    auto cutVertex = [&](uint32_t a, uint32_t b) {
      const uint32_t c = CutOf(a, b);
      if (m_CutMap[c] == k_None) {
        m_CutMap[c] = static_cast<uint32_t>(o_Piece.Points.size());
        o_Piece.Points.push_back(m_CutPoints[c]);
        m_OnPlane.push_back(true);
      }
      return m_CutMap[c];
    };

    m_Rim.clear();
    const auto& indices = i_Hull.Indices;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      // A plane cuts a triangle into at most a quadrilateral: two kept corners and two cut points.
      uint32_t polygon[4];
      int count = 0;
      for (int k = 0; k < 3 && count < 4; ++k) {
        const uint32_t a = indices[t + k], b = indices[t + (k + 1) % 3];
        if (keep(a)) polygon[count++] = vertex(a);
        if (count < 4 && Crosses(a, b)) polygon[count++] = cutVertex(a, b);
      }
      // The face only touches this side at a corner or an edge, so it has no area here.
      if (count < 3) continue;
      for (int k = 1; k + 1 < count; ++k) {
        o_Piece.Indices.insert(o_Piece.Indices.end(), {polygon[0], polygon[k], polygon[k + 1]});
      }
      for (int k = 0; k < count; ++k) {
        const uint32_t a = polygon[k], b = polygon[(k + 1) % count];
        if (m_OnPlane[a] && m_OnPlane[b]) m_Rim.emplace_back(a, b);
      }
    }
    // Rim edges a face on the other side does not pair up: the outline of the cut.
    m_Next.assign(o_Piece.Points.size(), k_None);
    uint32_t start = k_None;
    size_t rimEdges = 0;
    for (const auto& [a, b] : m_Rim) {
      // An edge lying in the plane between two kept faces occurs in both directions and is already
      // closed. Only edges without a partner border the hole.
      const bool paired = std::find(m_Rim.begin(), m_Rim.end(), std::pair<uint32_t, uint32_t>(b, a)) != m_Rim.end();
      if (paired) continue;
      if (m_Next[a] != k_None) return false;
      m_Next[a] = b;
      start = a;
      ++rimEdges;
    }
    if (start == k_None) return false;
    m_Loop.clear();
    // The size limit ends the walk even if the links run into a cycle that misses the start.
    for (uint32_t v = start; m_Loop.size() <= rimEdges; v = m_Next[v]) {
      if (v == k_None) return false;
      if (!m_Loop.empty() && v == start) break;
      m_Loop.push_back(v);
    }
    // A shorter loop means that some rim edges belong to another one, so a single cap could not
    // close the piece.
    if (m_Loop.size() != rimEdges || m_Loop.size() < 3) return false;
    // The cap runs against the rim.
    for (size_t k = 1; k + 1 < m_Loop.size(); ++k) {
      // A rim edge runs a to b in its kept face, so the cap must run b to a for its normal to
      // point out of the piece.
      o_Piece.Indices.insert(o_Piece.Indices.end(), {m_Loop[0], m_Loop[k + 1], m_Loop[k]});
    }
    return true;
  }

  // A hull without triangles (flat input): cut every pair of corners instead.
  HullClipResult ClipOutline(const std::vector<glm::vec3>& i_Points, uint32_t i_MaxVertices) {
    // Cutting every pair also cuts diagonals. For a square halved down the middle, two sides and
    // two diagonals give four points; the diagonal ones meet at the centre, and ConvexHull drops
    // them as they are not outline corners.
    std::vector<glm::vec3> negative, positive;
    for (size_t i = 0; i < i_Points.size(); ++i) {
      if (m_Distance[i] <= m_Epsilon) negative.push_back(i_Points[i]);
      if (m_Distance[i] >= -m_Epsilon) positive.push_back(i_Points[i]);
      for (size_t j = i + 1; j < i_Points.size(); ++j) {
        if (!Crosses(static_cast<uint32_t>(i), static_cast<uint32_t>(j))) continue;
        const float t = m_Distance[i] / (m_Distance[i] - m_Distance[j]);
        const glm::vec3 p = i_Points[i] + (i_Points[j] - i_Points[i]) * t;
        negative.push_back(p);
        positive.push_back(p);
      }
    }
    return HullClipResult{ConvexHull(negative, i_MaxVertices), ConvexHull(positive, i_MaxVertices)};
  }

  // Signed distance of each input corner, positive on the side the normal points to. Run fills it
  // before Crosses, ClipSide or ClipOutline read it.
  std::vector<float> m_Distance;
  float m_Epsilon = 0.0f;
  std::vector<Cut> m_Cuts;
  std::vector<glm::vec3> m_CutPoints;
  std::vector<uint32_t> m_Map, m_CutMap, m_Next, m_Loop;
  std::vector<uint8_t> m_OnPlane;
  std::vector<std::pair<uint32_t, uint32_t>> m_Rim;
};

}  // namespace

HullClipResult ClipConvexHull(std::span<const glm::vec3> i_HullPoints, const Plane& i_Plane, uint32_t i_MaxVertices) {
  // The hull of a hull's corners is itself: this recovers its faces.
  return ClipConvexHull(ConvexHull(i_HullPoints, std::numeric_limits<uint32_t>::max()), i_Plane, i_MaxVertices);
}

// Takes a hull that already has its triangles, so a piece from one cut can go straight into the
// next without being rebuilt.
HullClipResult ClipConvexHull(const ConvexHullMesh& i_Hull, const Plane& i_Plane, uint32_t i_MaxVertices) {
  thread_local HullClipper clipper;
  return clipper.Run(i_Hull, i_Plane, i_MaxVertices);
}

}  // namespace engine
