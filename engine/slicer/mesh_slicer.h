#pragma once
// Plane mesh slicer: one mesh in, two closed pieces out. Pure geometry, safe to run on
// any thread (scratch memory is per thread).

#include <cstdint>

#include "engine/render/mesh_data.h"

namespace engine {

struct SliceOptions {
  // Each piece must reach at least this far from the plane, or there is no cut
  // (unit: mesh units).
  float MinPieceSize = 0.01f;
  // Vertices closer to the plane than this count as lying on it, so nearly touching
  // vertices never make needle triangles (unit: mesh units).
  float SnapEpsilon = 1e-5f;
  // Submesh that receives the cut faces. Negative: a new slot after the mesh's own,
  // present on both pieces even when no cap could be built. Give the slot of an earlier
  // cut to re-cut a piece without adding slots.
  int CapSubMesh = -1;
  // Planar UVs on the cut faces: UV units per mesh unit. Both pieces share the mapping,
  // so a texture lines up across the cut.
  float CapUVScale = 1.0f;
  // Vertex colour of the cut faces, used when the mesh has colours.
  glm::vec4 CapColor{1.0f};
};

struct MeshSliceResult {
  bool Cut = false;   // false: the plane misses or grazes the mesh, or a piece would be a sliver
  MeshData Negative;  // the part behind the plane (SignedDistance < 0); empty without a cut
  MeshData Positive;  // the part in front of it
  // Cut outlines that did not close (open or broken input): those parts stay uncapped.
  uint32_t OpenCapLoops = 0;
};

// Splits every triangle crossed by the plane, interpolating normals, UVs and colours on
// the cut, and closes each piece with flat caps (holes and concave outlines included)
// that share their edges with the sides: a closed mesh gives closed pieces. Pieces
// always carry UVs (zero on the sides of a mesh that had none), colours when the mesh
// has them, and only vertices their triangles use. Never throws on bad input:
// out-of-range or repeated indices and non-finite vertices drop their triangles; missing
// normals are rebuilt from the faces. Deterministic: the same input gives the same
// pieces on any thread.
MeshSliceResult SliceMesh(const MeshData& i_Mesh, const Plane& i_Plane, const SliceOptions& i_Options = {});

}  // namespace engine
