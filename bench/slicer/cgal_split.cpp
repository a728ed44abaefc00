/*
 * Times CGAL cutting a triangle mesh with a plane, as a yardstick for the engine's slicer. The
 * constructor builds one welded mesh, and each measuring method works on copies of it, because
 * CGAL's split and clip change the mesh they are given. ToCgal translates the plane for all of
 * them.
 */
#include "bench/slicer/cgal_split.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

namespace bench {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct CgalSplit::Impl {
  SurfaceMesh Mesh;

  // CGAL's plane is ax + by + cz + d = 0, while the engine's is normal · p = distance, hence the
  // minus: normal (0, 1, 0) with distance 2 becomes y - 2 = 0.
  static Kernel::Plane_3 ToCgal(const engine::Plane& i_Plane) {
    return Kernel::Plane_3(i_Plane.Normal.x, i_Plane.Normal.y, i_Plane.Normal.z, -i_Plane.Distance);
  }
};

CgalSplit::CgalSplit(const engine::MeshData& i_Mesh) : m_Impl(std::make_unique<Impl>()) {
  std::map<std::array<float, 3>, SurfaceMesh::Vertex_index> welded;
  std::vector<SurfaceMesh::Vertex_index> vertexOf(i_Mesh.Positions.size());
  for (size_t i = 0; i < i_Mesh.Positions.size(); ++i) {
    const glm::vec3 p = i_Mesh.Positions[i] + glm::vec3(0.0f);
    // One lookup both finds and reserves the position; only its first occurrence adds a vertex,
    // and later duplicates reuse that index, so triangles meeting at a seam share their vertices.
    auto [it, inserted] = welded.emplace(std::array<float, 3>{p.x, p.y, p.z}, SurfaceMesh::Vertex_index());
    if (inserted) it->second = m_Impl->Mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
    vertexOf[i] = it->second;
  }
  for (const auto& sub : i_Mesh.SubMeshes) {
    // A trailing incomplete triangle is dropped: with 7 indices t takes 0 and 3, and the seventh
    // is ignored.
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      m_Impl->Mesh.add_face(vertexOf[sub[t]], vertexOf[sub[t + 1]], vertexOf[sub[t + 2]]);
    }
  }
}

// Defined here, where Impl is complete, since unique_ptr must be able to delete it.
CgalSplit::~CgalSplit() = default;

double CgalSplit::Milliseconds(const engine::Plane& i_Plane, int i_Runs) const {
  std::vector<double> runs;
  for (int r = 0; r < i_Runs; ++r) {
    SurfaceMesh copy = m_Impl->Mesh;
    const auto start = std::chrono::steady_clock::now();
    PMP::split(copy, Impl::ToCgal(i_Plane), CGAL::parameters::clip_volume(true));
    PMP::triangulate_faces(copy);
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  // Needs at least one run. For 7 runs this is index 3, the middle one; an even count gives the
  // upper of the two middle values.
  return runs[runs.size() / 2];
}

double CgalSplit::ClipMilliseconds(const engine::Plane& i_Plane, int i_Runs) const {
  std::vector<double> runs;
  for (int r = 0; r < i_Runs; ++r) {
    SurfaceMesh below = m_Impl->Mesh;
    SurfaceMesh above = m_Impl->Mesh;
    const auto start = std::chrono::steady_clock::now();
    PMP::clip(below, Impl::ToCgal(i_Plane), CGAL::parameters::clip_volume(true));
    // A clip keeps one side only, so the flipped plane yields the other half.
    PMP::clip(above, Impl::ToCgal(i_Plane.Flipped()), CGAL::parameters::clip_volume(true));
    PMP::triangulate_faces(below);
    PMP::triangulate_faces(above);
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

size_t CgalSplit::FacesAfterSplit(const engine::Plane& i_Plane) const {
  SurfaceMesh copy = m_Impl->Mesh;
  PMP::split(copy, Impl::ToCgal(i_Plane), CGAL::parameters::clip_volume(true));
  // Triangulated so that the count can be compared with the source mesh's triangle count.
  PMP::triangulate_faces(copy);
  return copy.number_of_faces();
}

}  // namespace bench
