#include "engine/slicer/polygon_triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr uint32_t k_None = std::numeric_limits<uint32_t>::max();

double Orient(const glm::dvec2& i_A, const glm::dvec2& i_B, const glm::dvec2& i_C) {
  return (i_B.x - i_A.x) * (i_C.y - i_A.y) - (i_B.y - i_A.y) * (i_C.x - i_A.x);
}

// Inclusive: a point on an edge counts as inside, which keeps ears from swallowing it.
bool InTriangle(const glm::dvec2& i_A, const glm::dvec2& i_B, const glm::dvec2& i_C, const glm::dvec2& i_P) {
  return Orient(i_A, i_B, i_P) >= 0.0 && Orient(i_B, i_C, i_P) >= 0.0 && Orient(i_C, i_A, i_P) >= 0.0;
}

// Even-odd crossing test against one loop.
bool InLoop(std::span<const glm::dvec2> i_Points, std::span<const uint32_t> i_Loop, const glm::dvec2& i_P) {
  bool inside = false;
  const size_t count = i_Loop.size();
  for (size_t i = 0, j = count - 1; i < count; j = i++) {
    const glm::dvec2& a = i_Points[i_Loop[i]];
    const glm::dvec2& b = i_Points[i_Loop[j]];
    if ((a.y > i_P.y) != (b.y > i_P.y)) {
      const double x = a.x + (i_P.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (i_P.x < x) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

uint32_t PolygonTriangulator::Triangulate(std::span<const glm::dvec2> i_Points, const PolygonLoops& i_Loops,
                                          std::vector<uint32_t>& o_Triangles) {
  const size_t loops = i_Loops.LoopCount();
  auto loopSpan = [&](size_t k) {
    return std::span<const uint32_t>(i_Loops.Indices.data() + i_Loops.Starts[k],
                                     i_Loops.Starts[k + 1] - i_Loops.Starts[k]);
  };

  m_Areas.assign(loops, 0.0);
  for (size_t k = 0; k < loops; ++k) {
    const auto loop = loopSpan(k);
    double area = 0.0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      const glm::dvec2& a = i_Points[loop[j]];
      const glm::dvec2& b = i_Points[loop[i]];
      area += a.x * b.y - b.x * a.y;
    }
    m_Areas[k] = 0.5 * area;
  }

  // Each hole goes to the smallest outline that contains a point just inside its edge.
  uint32_t lost = 0;
  m_Owner.assign(loops, k_None);
  for (size_t h = 0; h < loops; ++h) {
    const auto hole = loopSpan(h);
    if (hole.size() < 3 || m_Areas[h] >= 0.0) continue;
    size_t longest = 0;
    double longestLength = -1.0;
    for (size_t i = 0; i < hole.size(); ++i) {
      const glm::dvec2 d = i_Points[hole[(i + 1) % hole.size()]] - i_Points[hole[i]];
      const double length = d.x * d.x + d.y * d.y;
      if (length > longestLength) {
        longestLength = length;
        longest = i;
      }
    }
    const glm::dvec2& a = i_Points[hole[longest]];
    const glm::dvec2& b = i_Points[hole[(longest + 1) % hole.size()]];
    // The cap lies to the left of every loop edge, holes included.
    const glm::dvec2 probe = (a + b) * 0.5 + glm::dvec2(-(b.y - a.y), b.x - a.x) * 1e-4;
    double bestArea = std::numeric_limits<double>::max();
    for (size_t o = 0; o < loops; ++o) {
      if (m_Areas[o] < 0.0 || loopSpan(o).size() < 3 || m_Areas[o] >= bestArea) continue;
      if (InLoop(i_Points, loopSpan(o), probe)) {
        bestArea = m_Areas[o];
        m_Owner[h] = static_cast<uint32_t>(o);
      }
    }
    if (m_Owner[h] == k_None) ++lost;
  }

  for (size_t o = 0; o < loops; ++o) {
    if (m_Areas[o] < 0.0 || loopSpan(o).size() < 3) continue;
    m_Holes.clear();
    for (size_t h = 0; h < loops; ++h) {
      if (m_Owner[h] == o) m_Holes.push_back(static_cast<uint32_t>(h));
    }
    BuildOutline(i_Points, i_Loops, static_cast<uint32_t>(o), m_Holes);
    ClipEars(i_Points, o_Triangles);
  }
  return lost;
}

void PolygonTriangulator::BuildOutline(std::span<const glm::dvec2> i_Points, const PolygonLoops& i_Loops,
                                       uint32_t i_Outer, std::span<const uint32_t> i_Holes) {
  auto addLoop = [&](uint32_t k) {
    const uint32_t first = static_cast<uint32_t>(m_Nodes.size());
    const uint32_t count = i_Loops.Starts[k + 1] - i_Loops.Starts[k];
    for (uint32_t i = 0; i < count; ++i) {
      m_Nodes.push_back({i_Loops.Indices[i_Loops.Starts[k] + i], first + (i + count - 1) % count,
                         first + (i + 1) % count, false});
    }
    return first;
  };
  size_t total = i_Loops.Starts[i_Outer + 1] - i_Loops.Starts[i_Outer];
  for (uint32_t h : i_Holes) total += i_Loops.Starts[h + 1] - i_Loops.Starts[h] + 2;
  m_Nodes.clear();
  m_Nodes.reserve(total);
  m_Start = addLoop(i_Outer);
  m_Count = i_Loops.Starts[i_Outer + 1] - i_Loops.Starts[i_Outer];

  // Rightmost holes first, so that later bridges can run to holes already joined.
  auto& order = m_HoleOrder;
  order.clear();
  for (uint32_t h : i_Holes) {
    double maxX = -std::numeric_limits<double>::max();
    for (uint32_t i = i_Loops.Starts[h]; i < i_Loops.Starts[h + 1]; ++i) maxX = std::max(maxX, i_Points[i_Loops.Indices[i]].x);
    order.emplace_back(maxX, h);
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& entry : order) {
    const uint32_t h = entry.second;
    const uint32_t count = i_Loops.Starts[h + 1] - i_Loops.Starts[h];
    const uint32_t first = addLoop(h);
    if (BridgeHole(i_Points, first, count)) {
      m_Count += count + 2;
    } else {
      m_Nodes.resize(first);
    }
  }
}

bool PolygonTriangulator::BridgeHole(std::span<const glm::dvec2> i_Points, uint32_t i_HoleFirst, uint32_t i_HoleCount) {
  uint32_t m = i_HoleFirst;
  for (uint32_t i = i_HoleFirst; i < i_HoleFirst + i_HoleCount; ++i) {
    const glm::dvec2& p = i_Points[m_Nodes[i].Point];
    const glm::dvec2& best = i_Points[m_Nodes[m].Point];
    if (p.x > best.x || (p.x == best.x && p.y > best.y)) m = i;
  }
  const glm::dvec2 mp = i_Points[m_Nodes[m].Point];

  // Closest outline edge hit by a ray from the hole's rightmost point towards +x.
  uint32_t hitEdge = k_None;
  double hitX = std::numeric_limits<double>::max();
  uint32_t node = m_Start;
  for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) {
    const glm::dvec2& a = i_Points[m_Nodes[node].Point];
    const glm::dvec2& b = i_Points[m_Nodes[m_Nodes[node].Next].Point];
    if ((a.y <= mp.y && b.y >= mp.y) || (b.y <= mp.y && a.y >= mp.y)) {
      double x;
      if (a.y == b.y) {
        if (std::max(a.x, b.x) < mp.x) continue;
        x = std::max(std::min(a.x, b.x), mp.x);
      } else {
        x = a.x + (mp.y - a.y) * (b.x - a.x) / (b.y - a.y);
      }
      if (x >= mp.x && x < hitX) {
        hitX = x;
        hitEdge = node;
      }
    }
  }
  if (hitEdge == k_None) return false;

  const uint32_t edgeNext = m_Nodes[hitEdge].Next;
  const glm::dvec2& ea = i_Points[m_Nodes[hitEdge].Point];
  const glm::dvec2& eb = i_Points[m_Nodes[edgeNext].Point];
  uint32_t bridge = ea.x > eb.x ? hitEdge : edgeNext;
  if (ea == glm::dvec2(hitX, mp.y)) bridge = hitEdge;
  if (eb == glm::dvec2(hitX, mp.y)) bridge = edgeNext;

  // An outline vertex inside the triangle (hole point, hit point, candidate) would block
  // the bridge: take the one closest in angle to the ray instead.
  const glm::dvec2 hit(hitX, mp.y);
  const glm::dvec2 candidate = i_Points[m_Nodes[bridge].Point];
  if (candidate != hit) {
    const bool below = candidate.y < mp.y;
    double bestTan = std::numeric_limits<double>::max();
    double bestDistance = std::numeric_limits<double>::max();
    uint32_t chosen = bridge;
    node = m_Start;
    for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) {
      const glm::dvec2& p = i_Points[m_Nodes[node].Point];
      if (node == bridge || p.x < mp.x) continue;
      const bool inside = below ? InTriangle(mp, candidate, hit, p) : InTriangle(mp, hit, candidate, p);
      if (!inside) continue;
      const double dx = p.x - mp.x;
      const double tangent = dx > 0.0 ? std::abs(p.y - mp.y) / dx : std::numeric_limits<double>::max();
      const double distance = dx * dx + (p.y - mp.y) * (p.y - mp.y);
      if (tangent < bestTan || (tangent == bestTan && distance < bestDistance)) {
        bestTan = tangent;
        bestDistance = distance;
        chosen = node;
      }
    }
    bridge = chosen;
  }

  // Splice: bridge -> m -> ...hole... -> m' -> bridge' -> rest of the outline.
  const uint32_t m2 = static_cast<uint32_t>(m_Nodes.size());
  m_Nodes.push_back({m_Nodes[m].Point, k_None, k_None, false});
  const uint32_t b2 = static_cast<uint32_t>(m_Nodes.size());
  m_Nodes.push_back({m_Nodes[bridge].Point, k_None, k_None, false});
  const uint32_t bridgeNext = m_Nodes[bridge].Next;
  const uint32_t mPrev = m_Nodes[m].Prev;
  m_Nodes[bridge].Next = m;
  m_Nodes[m].Prev = bridge;
  m_Nodes[mPrev].Next = m2;
  m_Nodes[m2].Prev = mPrev;
  m_Nodes[m2].Next = b2;
  m_Nodes[b2].Prev = m2;
  m_Nodes[b2].Next = bridgeNext;
  m_Nodes[bridgeNext].Prev = b2;
  return true;
}

void PolygonTriangulator::ClipEars(std::span<const glm::dvec2> i_Points, std::vector<uint32_t>& o_Triangles) {
  if (m_Count < 3) return;
  auto pointOf = [&](uint32_t n) -> const glm::dvec2& { return i_Points[m_Nodes[n].Point]; };
  auto orientAt = [&](uint32_t n) {
    return Orient(pointOf(m_Nodes[n].Prev), pointOf(n), pointOf(m_Nodes[n].Next));
  };
  // Any right turn counts, however slight: an ear may only skip corners that truly turn
  // left, or a near-collinear run could end up inside a thin ear.
  auto reflexAt = [&](uint32_t n) { return orientAt(n) < 0.0; };
  uint32_t node = m_Start;

  m_IsReflex.assign(m_Nodes.size(), 0);
  m_Reflex.clear();
  node = m_Start;
  for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) {
    if (reflexAt(node)) {
      m_IsReflex[node] = 1;
      m_Reflex.push_back(node);
    }
  }

  // What is left to cover; an ear larger than that would leave an inverted remainder
  // (happens where the outline passes twice through one point).
  double remaining = 0.0;
  node = m_Start;
  for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) {
    const glm::dvec2& a = pointOf(node);
    const glm::dvec2& b = pointOf(m_Nodes[node].Next);
    remaining += a.x * b.y - b.x * a.y;
  }
  const double slack = std::abs(remaining) * 1e-9;

  // Corners that share their position with another corner (bridges, outlines touching
  // at a point). An ear skips a reflex corner sitting on one of its own corners, so those
  // copies are checked apart: by whether their edges run into the ear's corner.
  m_Shared.clear();
  node = m_Start;
  for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) m_Shared.push_back(node);
  auto byPosition = [&](uint32_t x, uint32_t y) {
    const glm::dvec2 &p = pointOf(x), &q = pointOf(y);
    return p.x < q.x || (p.x == q.x && p.y < q.y);
  };
  std::sort(m_Shared.begin(), m_Shared.end(), byPosition);
  size_t kept = 0;
  for (size_t i = 0; i < m_Shared.size(); ++i) {
    const bool same = (i > 0 && pointOf(m_Shared[i]) == pointOf(m_Shared[i - 1])) ||
                      (i + 1 < m_Shared.size() && pointOf(m_Shared[i]) == pointOf(m_Shared[i + 1]));
    if (same) m_Shared[kept++] = m_Shared[i];
  }
  m_Shared.resize(kept);
  // Whether direction i_D from ear corner i_Q leaves into the ear, whose other corners
  // are i_U then i_W counter-clockwise.
  auto entersCorner = [](const glm::dvec2& i_Q, const glm::dvec2& i_U, const glm::dvec2& i_W, const glm::dvec2& i_D) {
    const glm::dvec2 u = i_U - i_Q, w = i_W - i_Q;
    return u.x * i_D.y - u.y * i_D.x > 0.0 && i_D.x * w.y - i_D.y * w.x > 0.0;
  };

  auto isEar = [&](uint32_t n) {
    const uint32_t prev = m_Nodes[n].Prev, next = m_Nodes[n].Next;
    const glm::dvec2 &a = pointOf(prev), &b = pointOf(n), &c = pointOf(next);
    const double twiceArea = Orient(a, b, c);
    if (twiceArea == 0.0) {
      // A spike that folds back on itself encloses nothing: always safe to cut off.
      return glm::dot(b - a, c - b) <= 0.0;
    }
    if (twiceArea < 0.0 || remaining - twiceArea < -slack) return false;
    for (uint32_t r : m_Reflex) {
      if (!m_IsReflex[r] || m_Nodes[r].Removed || r == prev || r == next) continue;
      const glm::dvec2& p = pointOf(r);
      if (p == a || p == b || p == c) continue;
      if (InTriangle(a, b, c, p)) return false;
    }
    for (uint32_t r : m_Shared) {
      if (m_Nodes[r].Removed || r == prev || r == n || r == next) continue;
      const glm::dvec2& p = pointOf(r);
      const glm::dvec2* corner[3][3] = {{&a, &b, &c}, {&b, &c, &a}, {&c, &a, &b}};
      bool coincident = false;
      for (const auto& q : corner) {
        if (p != *q[0]) continue;
        coincident = true;
        for (uint32_t neighbour : {m_Nodes[r].Prev, m_Nodes[r].Next}) {
          const glm::dvec2 d = pointOf(neighbour) - p;
          if ((d.x != 0.0 || d.y != 0.0) && entersCorner(*q[0], *q[1], *q[2], d)) return false;
        }
      }
      if (!coincident && InTriangle(a, b, c, p)) return false;
    }
    return true;
  };
  auto clip = [&](uint32_t n) {
    const uint32_t prev = m_Nodes[n].Prev, next = m_Nodes[n].Next;
    remaining -= Orient(pointOf(prev), pointOf(n), pointOf(next));
    o_Triangles.push_back(m_Nodes[prev].Point);
    o_Triangles.push_back(m_Nodes[n].Point);
    o_Triangles.push_back(m_Nodes[next].Point);
    m_Nodes[prev].Next = next;
    m_Nodes[next].Prev = prev;
    m_Nodes[n].Removed = true;
    --m_Count;
    for (uint32_t neighbour : {prev, next}) {
      const bool reflex = reflexAt(neighbour);
      if (reflex && !m_IsReflex[neighbour]) m_Reflex.push_back(neighbour);
      m_IsReflex[neighbour] = reflex ? 1 : 0;
    }
    if (m_Reflex.size() > 64 && m_Reflex.size() > 2 * m_Count) {
      std::erase_if(m_Reflex, [&](uint32_t r) { return !m_IsReflex[r] || m_Nodes[r].Removed; });
    }
    return next;
  };

  // Takes out a corner without a triangle, where its two edges cancel out.
  auto drop = [&](uint32_t n) {
    const uint32_t prev = m_Nodes[n].Prev, next = m_Nodes[n].Next;
    m_Nodes[prev].Next = next;
    m_Nodes[next].Prev = prev;
    m_Nodes[n].Removed = true;
    --m_Count;
    for (uint32_t neighbour : {prev, next}) {
      const bool reflex = reflexAt(neighbour);
      if (reflex && !m_IsReflex[neighbour]) m_Reflex.push_back(neighbour);
      m_IsReflex[neighbour] = reflex ? 1 : 0;
    }
    return next;
  };

  uint32_t current = m_Start;
  uint32_t stalled = 0;
  while (m_Count > 3) {
    // Where corners share a position (bridges, touching outlines) clipping leaves edges
    // of zero length, and spikes whose way out is their way back: both enclose nothing
    // and would only add triangles that reuse an edge.
    if (pointOf(current) == pointOf(m_Nodes[current].Next)) {
      drop(m_Nodes[current].Next);
      stalled = 0;
      continue;
    }
    if (pointOf(m_Nodes[current].Prev) == pointOf(m_Nodes[current].Next)) {
      current = drop(current);
      stalled = 0;
      continue;
    }
    if (isEar(current)) {
      current = clip(current);
      stalled = 0;
      continue;
    }
    current = m_Nodes[current].Next;
    if (++stalled < m_Count) continue;
    // No proper ear left (degenerate or self-touching outline): clip the flattest
    // non-reflex corner, or any corner, so that the loop still closes.
    uint32_t pick = current;
    double bestOrient = -std::numeric_limits<double>::max();
    node = current;
    for (uint32_t step = 0; step < m_Count; ++step, node = m_Nodes[node].Next) {
      const double o = orientAt(node);
      const double score = o >= 0.0 ? std::numeric_limits<double>::max() / 2 - o : o;
      if (score > bestOrient) {
        bestOrient = score;
        pick = node;
      }
    }
    current = clip(pick);
    stalled = 0;
  }
  const uint32_t prev = m_Nodes[current].Prev, next = m_Nodes[current].Next;
  const glm::dvec2 &a = pointOf(prev), &b = pointOf(current), &c = pointOf(next);
  if (a == b || b == c || c == a) return;  // what is left is a spike: nothing to cover
  o_Triangles.push_back(m_Nodes[prev].Point);
  o_Triangles.push_back(m_Nodes[current].Point);
  o_Triangles.push_back(m_Nodes[next].Point);
}

}  // namespace engine
