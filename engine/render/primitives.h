#pragma once
// Procedural meshes for props, characters and tests. Every mesh is closed (each edge of the
// welded surface is shared by exactly two triangles), wound outward, with unit normals
// and UVs in [0, 1]. The Y axis is up; shapes are centred on the origin unless noted.
// Segment and ring counts are clamped to the smallest count that still closes the shape.

#include <span>

#include "engine/render/mesh_data.h"

namespace engine {

// unit: metres. Six faces of two triangles each, every face mapped to the full UV square.
MeshData MakeBox(const glm::vec3& i_Size = glm::vec3(1.0f));

// Axis Y. i_Flat gives faceted sides (one normal per side quad).
MeshData MakeCylinder(float i_Radius = 0.5f, float i_Height = 1.0f, int i_Segments = 16, bool i_Flat = false);

// Axis Y; i_Height is the full length including both hemispheres (at least 2 × radius).
// i_Rings is the number of latitude bands in each hemisphere.
MeshData MakeCapsule(float i_Radius = 0.5f, float i_Height = 2.0f, int i_Segments = 16, int i_Rings = 4);

// UV sphere of 2 × segments × (rings − 1) triangles: 24 × 22 gives about 1k,
// 72 × 70 about 10k and 224 × 224 about 100k.
MeshData MakeSphere(float i_Radius = 0.5f, int i_Segments = 24, int i_Rings = 16, bool i_Flat = false);

// A surface of revolution around Y. i_Profile holds (radius, height) points from the
// bottom up; an end with radius 0 closes in a pole, any other end gets a flat cap.
MeshData MakeLathe(std::span<const glm::vec2> i_Profile, int i_Segments, bool i_Flat);

// A thick toothed disc (a gear or a blade) lying in the XZ plane (axis Y), faceted.
struct ToothedDiscDesc {
  float Radius = 0.5f;      // tooth tips; unit: m
  float Thickness = 0.05f;  // along Y; unit: m
  int TeethCount = 16;
  float ToothDepth = 0.08f;  // from tip to root, radially; unit: m
  float HoleRadius = 0.08f;  // arbor hole; 0 for a solid disc
};
MeshData MakeToothedDisc(const ToothedDiscDesc& i_Desc = {});

enum class eCrownShape { Icosphere, Cone };

// A low-poly tree standing on the origin: submesh 0 is the trunk, 1 the crown, so each
// takes its own material. Both are closed; the crown overlaps the top of the trunk.
struct TreeDesc {
  float TrunkHeight = 0.8f;
  float TrunkRadius = 0.1f;
  int TrunkSegments = 6;
  eCrownShape CrownShape = eCrownShape::Icosphere;
  float CrownRadius = 0.5f;
  float CrownHeight = 0.9f;  // vertical extent of the crown
  int CrownDetail = 1;       // icosphere subdivisions, or cone segments / 4
};
MeshData MakeTree(const TreeDesc& i_Desc = {});

// A bulging barrel, axis Y, faceted by default. i_Bulge is how much wider the belly is
// than the ends, as a fraction of i_Radius (the belly radius).
MeshData MakeBarrel(float i_Radius = 0.4f, float i_Height = 1.0f, int i_Segments = 12, float i_Bulge = 0.15f,
                    bool i_Flat = true);

}  // namespace engine
