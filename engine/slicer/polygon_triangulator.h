#pragma once
// Triangulation of planar polygons with holes, used for the cut faces.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Closed loops of indices into a point array: loop k is
// Indices[Starts[k] .. Starts[k + 1]) (Starts has one entry more than there are loops).
struct PolygonLoops {
  std::vector<uint32_t> Indices;
  std::vector<uint32_t> Starts{0};

  size_t LoopCount() const { return Starts.size() - 1; }
  void Clear() {
    Indices.clear();
    Starts.assign(1, 0);
  }
  void CloseLoop() { Starts.push_back(static_cast<uint32_t>(Indices.size())); }
};

// Ear clipping with hole bridging. Counter-clockwise loops are outlines; clockwise
// loops are holes, each bridged into the smallest outline around it. Every edge of a
// triangulated loop ends up in exactly one output triangle, even when the geometry is
// degenerate (collinear runs, touching loops), so a cap built from the output closes
// the boundary it was made from. Output triangles are counter-clockwise. Holes outside
// every outline are left out and counted. Keeps its scratch buffers between calls:
// one instance per thread.
class PolygonTriangulator {
 public:
  // Appends triangles (point indices) to o_Triangles; returns the number of holes left out.
  uint32_t Triangulate(std::span<const glm::dvec2> i_Points, const PolygonLoops& i_Loops,
                       std::vector<uint32_t>& o_Triangles);

 private:
  struct Node {
    uint32_t Point;
    uint32_t Prev, Next;
    bool Removed;
  };

  void BuildOutline(std::span<const glm::dvec2> i_Points, const PolygonLoops& i_Loops, uint32_t i_Outer,
                    std::span<const uint32_t> i_Holes);
  bool BridgeHole(std::span<const glm::dvec2> i_Points, uint32_t i_HoleFirst, uint32_t i_HoleCount);
  void ClipEars(std::span<const glm::dvec2> i_Points, std::vector<uint32_t>& o_Triangles);

  std::vector<Node> m_Nodes;
  std::vector<double> m_Areas;
  std::vector<uint32_t> m_Owner;
  std::vector<uint32_t> m_Holes;
  std::vector<std::pair<double, uint32_t>> m_HoleOrder;
  std::vector<uint32_t> m_Reflex;
  std::vector<uint32_t> m_Shared;
  std::vector<uint8_t> m_IsReflex;
  uint32_t m_Start = 0;
  uint32_t m_Count = 0;
};

}  // namespace engine
