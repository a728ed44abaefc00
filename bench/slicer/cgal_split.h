#pragma once
// The peer we measure the slicer against: CGAL's plane split on a welded copy of the mesh.

#include <memory>

#include "engine/render/mesh_data.h"

namespace bench {

class CgalSplit {
 public:
  // Welds the mesh by position (CGAL needs one vertex per corner) and keeps it.
  explicit CgalSplit(const engine::MeshData& i_Mesh);
  ~CgalSplit();

  // Milliseconds for Polygon_mesh_processing::split with clip_volume(true) and then
  // triangulate_faces on a fresh copy, the median of i_Runs runs. The copy is not timed.
  double Milliseconds(const engine::Plane& i_Plane, int i_Runs) const;
  // Milliseconds for two closed halves the way CGAL makes them: clip with clip_volume(true)
  // on one copy with the plane and on another with the plane flipped, then
  // triangulate_faces on both (median of i_Runs runs, copies not timed).
  double ClipMilliseconds(const engine::Plane& i_Plane, int i_Runs) const;
  // Faces after one split, to check that it did cut.
  size_t FacesAfterSplit(const engine::Plane& i_Plane) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace bench
