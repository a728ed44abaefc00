#pragma once
// Convex colliders for cut pieces: a bounded quickhull and the cheap alternative of
// clipping an existing hull by the cut plane.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// Physics engines advise at most about 100 hull vertices; we keep well below.
inline constexpr uint32_t k_MaxHullVertices = 64;

struct ConvexHullMesh {
  std::vector<glm::vec3> Points;  // hull vertices
  // Outward, counter-clockwise triangles into Points. Empty when the input is flat,
  // a line or a single point: Points then outline it.
  std::vector<uint32_t> Indices;
};

// Quickhull over the finite input points. When the hull would need more than
// i_MaxVertices vertices it keeps the farthest-reaching ones, then pushes each corner
// out from the centre just as far as the points beyond its faces need, so a collider
// never misses part of its mesh (a round shape grows about 7% in volume at 64 corners).
ConvexHullMesh ConvexHull(std::span<const glm::vec3> i_Points, uint32_t i_MaxVertices = k_MaxHullVertices);

struct HullClipResult {
  ConvexHullMesh Negative;  // the part behind the plane; empty if none
  ConvexHullMesh Positive;  // and in front of it
};

// Splits a convex collider by a plane. Each side keeps its own corners and gains the
// points where hull edges cross the plane (some of which may lie along the edges of the
// cut face rather than at its corners); its triangles are the clipped faces and a cap,
// so it can be clipped again as cheaply. Far cheaper than a new hull of the cut mesh,
// and the same shape for a convex piece. A side the plane leaves empty is empty.
HullClipResult ClipConvexHull(const ConvexHullMesh& i_Hull, const Plane& i_Plane,
                              uint32_t i_MaxVertices = k_MaxHullVertices);
// The same for a collider known only by its corners, whose faces are rebuilt first.
HullClipResult ClipConvexHull(std::span<const glm::vec3> i_HullPoints, const Plane& i_Plane,
                              uint32_t i_MaxVertices = k_MaxHullVertices);

}  // namespace engine
