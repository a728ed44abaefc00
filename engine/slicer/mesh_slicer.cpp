/*
 * Cuts an indexed triangle mesh by a plane into two meshes and closes each along the cut with a
 * flat cap. SliceMesh checks and normalises the plane, supplies normals if needed and hands over
 * to Slicer::Run, which sorts vertices by signed distance, copies those off the plane, splits the
 * triangles submesh by submesh and then builds both caps. Splitting leaves its trace in shared
 * scratch memory: welded points on the plane, and the directed edges each piece has there. The
 * caps are built from that trace alone, so they must wait until the last submesh is split.
 */
#include "engine/slicer/mesh_slicer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/slicer/polygon_triangulator.h"

namespace engine {
namespace {

constexpr uint32_t k_None = std::numeric_limits<uint32_t>::max();
// Cannot collide with a real key: a key packs two vertex indices, and SliceMesh refuses meshes
// large enough for an index to reach 0xffffffff.
constexpr uint64_t k_EmptyKey = std::numeric_limits<uint64_t>::max();
// Side codes of a vertex: bit 0 behind the plane, bit 1 in front, neither on it.
constexpr uint8_t k_OnPlane = 0;
// Separate bits let SplitSubMesh combine three corners at once: an AND of 1 means all behind, an
// OR of 3 means the triangle crosses the plane.
constexpr uint8_t k_Behind = 1;
constexpr uint8_t k_InFront = 2;
// This bit survives the OR of the corners, so a single bad corner is enough to drop the triangle.
constexpr uint8_t k_Invalid = 4;  // non-finite position

// The tables take a slot from the low bits, while one index of an edge key sits in the high 32;
// the shifts bring those down. Each step can be inverted, so different keys keep different hashes.
inline uint64_t Mix(uint64_t i_Key) {
  i_Key ^= i_Key >> 33;
  i_Key *= 0xff51afd7ed558ccdULL;
  i_Key ^= i_Key >> 33;
  i_Key *= 0xc4ceb9fe1a85ec53ULL;
  i_Key ^= i_Key >> 33;
  return i_Key;
}

// Slots are found with a mask of size - 1, which needs a power of two. The floor of 16 means a
// table that has been reset is never without slots.
size_t PowerOfTwoAtLeast(size_t i_Value) { return std::bit_ceil(std::max<size_t>(i_Value, 16)); }

// Where one mesh edge (a pair of vertex indices) crosses the plane; both triangles on
// that edge reuse it, so the sides stay welded along the cut.
struct EdgeCut {
  uint64_t Key = k_EmptyKey;
  // Index into NodeMap::Positions. Copies of an edge at the same place share the node but have
  // their own vertices below.
  uint32_t Node = k_None;
  uint32_t Negative = k_None;  // vertex in the negative piece
  uint32_t Positive = k_None;
};

// Open addressing, linear probing; cleared, not freed, between slices.
class EdgeCutMap {
 public:
  // Twice the expected count keeps the table at most half full: 100 expected cuts give 256 slots.
  // It must run before the first insertion, because Grow doubles the present size and cannot start
  // from zero.
  void Reset(size_t i_Expected) {
    m_Slots.assign(PowerOfTwoAtLeast(i_Expected * 2), EdgeCut{});
    m_Count = 0;
  }

  // A new slot has only its Key set; the caller fills in the rest. The reference holds until the
  // next call, which may grow the table even if its key is already there.
  EdgeCut& FindOrInsert(uint64_t i_Key, bool& o_Inserted) {
    // Growing before the probe keeps half the slots free, so the loop below always meets an empty
    // one. With 16 slots, eight entries fit and the next call doubles the table.
    if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Mix(i_Key) & mask;; i = (i + 1) & mask) {
      EdgeCut& slot = m_Slots[i];
      if (slot.Key == i_Key) {
        o_Inserted = false;
        return slot;
      }
      if (slot.Key == k_EmptyKey) {
        slot.Key = i_Key;
        ++m_Count;
        o_Inserted = true;
        return slot;
      }
    }
  }

 private:
  // The mask changes with the size, so every entry has to be placed anew. Keys are already
  // distinct and need no comparison here.
  void Grow() {
    std::vector<EdgeCut> old = std::move(m_Slots);
    m_Slots.assign(old.size() * 2, EdgeCut{});
    const size_t mask = m_Slots.size() - 1;
    for (const EdgeCut& e : old) {
      if (e.Key == k_EmptyKey) continue;
      size_t i = Mix(e.Key) & mask;
      while (m_Slots[i].Key != k_EmptyKey) i = (i + 1) & mask;
      m_Slots[i] = e;
    }
  }

  std::vector<EdgeCut> m_Slots;
  size_t m_Count = 0;
};

// Points on the plane, welded by exact position: the corners of the cap outlines.
class NodeMap {
 public:
  // Node numbers from an earlier slice become meaningless here, so Run also clears the other
  // places that store them: NodeOf, the cuts and the plane edges.
  void Reset(size_t i_Expected) {
    m_Slots.assign(PowerOfTwoAtLeast(i_Expected * 2), k_None);
    Positions.clear();
  }

  // Welds on exact equality, with no tolerance. That suffices because Cut computes the same bits
  // for every copy of an edge. Nodes are numbered densely in order of arrival.
  uint32_t FindOrInsert(const glm::vec3& i_Position) {
    // The hash reads raw bits while == compares values; without this, two equal points could start
    // probing at different slots and be stored twice.
    const glm::vec3 p = i_Position + glm::vec3(0.0f);  // -0 and +0 weld together
    if ((Positions.size() + 1) * 2 > m_Slots.size()) Grow();
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      const uint32_t node = m_Slots[i];
      if (node == k_None) {
        m_Slots[i] = static_cast<uint32_t>(Positions.size());
        Positions.push_back(p);
        return m_Slots[i];
      }
      if (Positions[node] == p) return node;
    }
  }

  std::vector<glm::vec3> Positions;

 private:
  // Mixing z on its own first keeps its bits from simply cancelling against those of y in the XOR.
  static uint64_t Hash(const glm::vec3& i_Position) {
    uint32_t bits[3];
    std::memcpy(bits, &i_Position, sizeof(bits));
    return Mix((static_cast<uint64_t>(bits[0]) << 32 | bits[1]) ^ Mix(bits[2]));
  }

  // Positions holds all the nodes, so the slots can be thrown away and rebuilt from it. Node
  // numbers handed out earlier stay valid.
  void Grow() {
    m_Slots.assign(m_Slots.size() * 2, k_None);
    const size_t mask = m_Slots.size() - 1;
    for (uint32_t node = 0; node < Positions.size(); ++node) {
      size_t i = Hash(Positions[node]) & mask;
      while (m_Slots[i] != k_None) i = (i + 1) & mask;
      m_Slots[i] = node;
    }
  }

  std::vector<uint32_t> m_Slots;
};

// Per-thread working memory, kept between slices so steady-state slicing allocates
// only its output.
struct SliceScratch {
  // Signed distance per input vertex. Not written for a vertex marked k_Invalid, whose entry may
  // be left from an earlier slice.
  std::vector<float> Distance;
  std::vector<uint8_t> Side;
  // Input vertex to its copy in each piece, and to its node on the plane; k_None until there is
  // one.
  std::vector<uint32_t> NegativeOf, PositiveOf, NodeOf;
  EdgeCutMap Cuts;
  NodeMap Nodes;
  std::vector<uint64_t> PlaneEdges[2];  // directed node pairs on the plane, per piece
  std::vector<uint8_t> Used[2];         // swept vertices some triangle uses, per piece

  std::vector<uint64_t> Packed;
  std::vector<uint32_t> CapFrom, CapTo;
  // PathIndex serves twice in BuildCap: first as write cursors for the edge table, then as each
  // node's place in the path being walked.
  std::vector<uint32_t> LocalOf, LocalNodes, EdgeStart, EdgeTarget, PathIndex, Path;
  std::vector<uint8_t> EdgeUsed;
  std::vector<glm::dvec2> Points;
  PolygonLoops Loops;
  std::vector<uint32_t> CapTriangles, CapVertexOf;
  PolygonTriangulator Triangulator;
};

// What the splitting code needs of one side, so that the same code can serve both. It holds only
// references, into the result and the scratch memory.
struct Piece {
  MeshData& Mesh;
  std::vector<uint32_t>& Remap;
  std::vector<uint64_t>& PlaneEdges;
  std::vector<uint8_t>& Used;
};

// Orders by coordinates rather than by index, so duplicates of a vertex under other indices sort
// alike.
bool PositionLess(const glm::vec3& i_A, const glm::vec3& i_B) {
  if (i_A.x != i_B.x) return i_A.x < i_B.x;
  if (i_A.y != i_B.y) return i_A.y < i_B.y;
  return i_A.z < i_B.z;
}

// A zero, tiny, infinite or NaN length gives the fallback, since NaN fails the comparison too.
glm::vec3 SafeNormalize(const glm::vec3& i_Vector, const glm::vec3& i_Fallback) {
  const float len = glm::length(i_Vector);
  return len > 1e-30f && std::isfinite(len) ? i_Vector / len : i_Fallback;
}

// Area-weighted vertex normals for a mesh that came without any.
void RebuildNormals(MeshData& io_Mesh) {
  const size_t count = io_Mesh.Positions.size();
  io_Mesh.Normals.assign(count, glm::vec3(0.0f));
  for (const auto& sub : io_Mesh.SubMeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      if (sub[t] >= count || sub[t + 1] >= count || sub[t + 2] >= count) continue;
      const glm::vec3& a = io_Mesh.Positions[sub[t]];
      // Left unnormalised on purpose: its length is twice the triangle's area, which is what
      // weights the sum.
      const glm::vec3 n = glm::cross(io_Mesh.Positions[sub[t + 1]] - a, io_Mesh.Positions[sub[t + 2]] - a);
      // One non-finite face would otherwise spoil the normals of corners it shares with good
      // faces.
      if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) continue;
      for (int k = 0; k < 3; ++k) io_Mesh.Normals[sub[t + k]] += n;
    }
  }
  for (auto& n : io_Mesh.Normals) n = SafeNormalize(n, glm::vec3(0.0f, 1.0f, 0.0f));
}

// Serves a single slice. The result must come in empty, because triangles are appended to its
// submeshes.
class Slicer {
 public:
  Slicer(const MeshData& i_Mesh, SliceScratch& io_Scratch, MeshSliceResult& o_Result)
      : m_Mesh(i_Mesh),
        m_S(io_Scratch),
        m_Result(o_Result),
        m_Negative{o_Result.Negative, io_Scratch.NegativeOf, io_Scratch.PlaneEdges[0], io_Scratch.Used[0]},
        m_Positive{o_Result.Positive, io_Scratch.PositiveOf, io_Scratch.PlaneEdges[1], io_Scratch.Used[1]} {}

  // The normal must have unit length, so that distances, SnapEpsilon and MinPieceSize share the
  // mesh's units. An early return leaves Cut false, which SliceMesh takes to mean no slice.
  void Run(const glm::vec3& i_Normal, float i_Distance, const SliceOptions& i_Options) {
    const size_t count = m_Mesh.Positions.size();
    const float epsilon = std::isfinite(i_Options.SnapEpsilon) ? std::max(i_Options.SnapEpsilon, 0.0f) : 0.0f;
    m_S.Distance.resize(count);
    m_S.Side.resize(count);
    // If no vertex is finite these stay inverted, and the test after the loop returns.
    float lowest = std::numeric_limits<float>::max();
    float highest = -std::numeric_limits<float>::max();
    size_t behindCount = 0, onPlaneCount = 0, inFrontCount = 0;
    for (size_t v = 0; v < count; ++v) {
      const glm::vec3& p = m_Mesh.Positions[v];
      const float d = glm::dot(i_Normal, p) - i_Distance;
      if (!std::isfinite(d)) {
        m_S.Side[v] = k_Invalid;
        continue;
      }
      m_S.Distance[v] = d;
      // With an epsilon of 0.001, a vertex at 0.0005 counts as on the plane. It is not moved
      // there: its own position goes into the pieces and the cap outline.
      const uint8_t side = d > epsilon ? k_InFront : (d < -epsilon ? k_Behind : k_OnPlane);
      m_S.Side[v] = side;
      behindCount += side == k_Behind;
      onPlaneCount += side == k_OnPlane;
      inFrontCount += side == k_InFront;
      lowest = std::min(lowest, d);
      highest = std::max(highest, d);
    }
    // The plane misses or only grazes the mesh, or one piece would be a sliver.
    if (!(highest > epsilon) || !(lowest < -epsilon)) return;
    // Size here means reach along the normal: with a minimum of 0.05, a piece reaching only 0.02
    // from the plane cancels the slice.
    const float minPiece = std::isfinite(i_Options.MinPieceSize) ? std::max(i_Options.MinPieceSize, 0.0f) : 0.0f;
    if (highest < minPiece || -lowest < minPiece) return;

    // Attributes count only if there is exactly one per vertex. Without UVs the pieces get zeros;
    // without colours they get none.
    m_HasUVs = !m_Mesh.UVs.empty() && m_Mesh.UVs.size() == count;
    m_HasColors = !m_Mesh.Colors.empty() && m_Mesh.Colors.size() == count;
    const size_t inputSubMeshes = m_Mesh.SubMeshes.size();
    // A negative or too large slot becomes a new one after the last. With three submeshes, -1 and
    // 7 both give slot 3, while 1 puts the cap in with existing submesh 1.
    m_CapSlot = i_Options.CapSubMesh < 0 ? inputSubMeshes
                                         : std::min<size_t>(static_cast<size_t>(i_Options.CapSubMesh), inputSubMeshes);
    const size_t subMeshes = std::max(inputSubMeshes, m_CapSlot + 1);

    const size_t triangles = m_Mesh.TriangleCount();
    // A plane crosses on the order of sqrt(triangles) edges of a reasonable mesh.
    const size_t cutEstimate = 4 * static_cast<size_t>(std::sqrt(static_cast<double>(triangles))) + 32;
    // The share of vertices stands in for the share of triangles. It only steers how much is
    // reserved, so a poor guess costs reallocations and nothing else.
    const double behindShare =
        count > 0 ? static_cast<double>(behindCount + onPlaneCount) / static_cast<double>(count) : 0.5;
    Prepare(m_Negative, behindCount + onPlaneCount + cutEstimate, subMeshes, behindShare, cutEstimate);
    Prepare(m_Positive, inFrontCount + onPlaneCount + cutEstimate, subMeshes, 1.0 - behindShare, cutEstimate);

    // Vertices off the plane belong to one piece: copy them in one sweep. Those on the
    // plane join whichever pieces use them, when they do.
    m_S.NegativeOf.resize(count);
    m_S.PositiveOf.resize(count);
    m_S.NodeOf.resize(count);
    // Must come before anything else adds vertices: swept ones then take the first indices of each
    // piece, which lets Used be indexed by output vertex.
    CopySides(behindCount, inFrontCount);
    m_S.Cuts.Reset(cutEstimate);
    m_S.Nodes.Reset(cutEstimate);
    m_S.PlaneEdges[0].clear();
    m_S.PlaneEdges[1].clear();

    // Only swept vertices need a flag. Those added later are made because a triangle wants them.
    m_Negative.Used.assign(behindCount, 0);
    m_Positive.Used.assign(inFrontCount, 0);

    for (size_t s = 0; s < inputSubMeshes; ++s) SplitSubMesh(s, i_Normal);
    // Renumbers vertices, after which NegativeOf, PositiveOf and the stored cuts no longer match
    // the pieces. So it waits until splitting is over; the caps work from nodes and are
    // unaffected.
    DropUnused(m_Negative);
    DropUnused(m_Positive);

    // Vertices on both sides do not promise triangles on both: the reach test above also counts
    // strays.
    if (m_Negative.Mesh.IsEmpty() || m_Positive.Mesh.IsEmpty()) {
      m_Result = MeshSliceResult{};
      return;
    }
    // The world axis must not be nearly parallel to the normal, or the cross product would vanish;
    // a normal along x therefore uses y. For the normal (0, 0, 1), U is (0, -1, 0) and V is (1, 0,
    // 0), and U x V gives the normal back.
    const glm::vec3 axisU = SafeNormalize(
        glm::cross(std::abs(i_Normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), i_Normal), glm::vec3(1, 0, 0));
    const glm::vec3 axisV = glm::cross(i_Normal, axisU);
    m_UVScale = std::isfinite(i_Options.CapUVScale) ? i_Options.CapUVScale : 1.0f;
    m_CapColor = i_Options.CapColor;
    m_AxisU = axisU;
    m_AxisV = axisV;
    // Seen from outside each cap, (first, second) axes turn counter-clockwise.
    BuildCap(m_Negative, i_Normal, axisU, axisV);
    // This cap faces the other way, and swapping the axes mirrors the projection to match.
    BuildCap(m_Positive, -i_Normal, axisV, axisU);
    m_Result.Cut = true;
  }

 private:
  // Reserves room for the arrays but really creates the submeshes, as SplitSubMesh addresses them
  // by index. Both pieces get the same number, so a slot means the same in each as in the input.
  void Prepare(Piece& io_Piece, size_t i_Vertices, size_t i_SubMeshes, double i_Share, size_t i_Extra) {
    MeshData& mesh = io_Piece.Mesh;
    mesh.Positions.reserve(i_Vertices);
    mesh.Normals.reserve(i_Vertices);
    mesh.UVs.reserve(i_Vertices);
    if (m_HasColors) mesh.Colors.reserve(i_Vertices);
    mesh.SubMeshes.resize(i_SubMeshes);
    for (size_t s = 0; s < m_Mesh.SubMeshes.size(); ++s) {
      mesh.SubMeshes[s].reserve(static_cast<size_t>(static_cast<double>(m_Mesh.SubMeshes[s].size()) * i_Share) +
                                3 * i_Extra);
    }
  }

  // Vertices made after the sweep go through here, which keeps the attribute arrays equally long.
  // Colours are skipped altogether when the input has none.
  [[gnu::always_inline]] inline uint32_t PushVertex(MeshData& io_Mesh, const glm::vec3& i_Position,
                                                    const glm::vec3& i_Normal, const glm::vec2& i_UV,
                                                    const glm::vec4& i_Color) {
    io_Mesh.Positions.push_back(i_Position);
    io_Mesh.Normals.push_back(i_Normal);
    io_Mesh.UVs.push_back(i_UV);
    if (m_HasColors) io_Mesh.Colors.push_back(i_Color);
    return static_cast<uint32_t>(io_Mesh.Positions.size() - 1);
  }

  // One sweep over the vertices fills both pieces' arrays, already sized.
  void CopySides(size_t i_Behind, size_t i_InFront) {
    MeshData& negative = m_Negative.Mesh;
    MeshData& positive = m_Positive.Mesh;
    for (MeshData* mesh : {&negative, &positive}) {
      const size_t size = mesh == &negative ? i_Behind : i_InFront;
      mesh->Positions.resize(size);
      mesh->Normals.resize(size);
      mesh->UVs.resize(size);
      if (m_HasColors) mesh->Colors.resize(size);
    }
    const size_t count = m_Mesh.Positions.size();
    const uint8_t* side = m_S.Side.data();
    uint32_t* negativeOf = m_S.NegativeOf.data();
    uint32_t* positiveOf = m_S.PositiveOf.data();
    uint32_t* nodeOf = m_S.NodeOf.data();
    const glm::vec3* positions = m_Mesh.Positions.data();
    const glm::vec3* normals = m_Mesh.Normals.data();
    const glm::vec2* uvs = m_HasUVs ? m_Mesh.UVs.data() : nullptr;
    const glm::vec4* colors = m_HasColors ? m_Mesh.Colors.data() : nullptr;
    glm::vec3* outPositions[2] = {negative.Positions.data(), positive.Positions.data()};
    glm::vec3* outNormals[2] = {negative.Normals.data(), positive.Normals.data()};
    glm::vec2* outUVs[2] = {negative.UVs.data(), positive.UVs.data()};
    glm::vec4* outColors[2] = {m_HasColors ? negative.Colors.data() : nullptr,
                               m_HasColors ? positive.Colors.data() : nullptr};
    // Next free index per piece. It cannot pass the sizes set above, which were counted from the
    // same side codes.
    uint32_t next[2] = {0, 0};
    for (size_t v = 0; v < count; ++v) {
      negativeOf[v] = k_None;
      positiveOf[v] = k_None;
      nodeOf[v] = k_None;
      const uint8_t s = side[v];
      // Vertices on the plane keep k_None until Emit needs them; non-finite ones keep it for good.
      if (s != k_Behind && s != k_InFront) continue;
      const int piece = s == k_Behind ? 0 : 1;
      const uint32_t index = next[piece]++;
      (piece == 0 ? negativeOf : positiveOf)[v] = index;
      outPositions[piece][index] = positions[v];
      outNormals[piece][index] = normals[v];
      outUVs[piece][index] = uvs ? uvs[v] : glm::vec2(0.0f);
      if (colors) outColors[piece][index] = colors[v];
    }
  }

  // Vertices no triangle used (only meshes that carry strays have any) are taken out, so
  // that a piece's bounds and collider follow its triangles.
  static void DropUnused(Piece& io_Piece) {
    const auto& used = io_Piece.Used;
    const size_t swept = used.size();
    // The usual case: every swept vertex is in use and nothing has to move.
    if (static_cast<size_t>(std::count(used.begin(), used.end(), uint8_t{1})) == swept) return;
    MeshData& mesh = io_Piece.Mesh;
    std::vector<uint32_t> newIndex(mesh.Positions.size());
    uint32_t next = 0;
    for (size_t v = 0; v < mesh.Positions.size(); ++v) {
      // Vertices past the swept range always stay. With flags 1, 0, 1 and one later vertex, the
      // new indices are 0, none, 1, 2.
      const bool keep = v >= swept || used[v];
      newIndex[v] = keep ? next : k_None;
      if (!keep) continue;
      // Packing in place works because next never runs ahead of v.
      mesh.Positions[next] = mesh.Positions[v];
      mesh.Normals[next] = mesh.Normals[v];
      mesh.UVs[next] = mesh.UVs[v];
      if (!mesh.Colors.empty()) mesh.Colors[next] = mesh.Colors[v];
      ++next;
    }
    mesh.Positions.resize(next);
    mesh.Normals.resize(next);
    mesh.UVs.resize(next);
    if (!mesh.Colors.empty()) mesh.Colors.resize(next);
    for (auto& sub : mesh.SubMeshes) {
      // No k_None can land here, since a dropped vertex is by definition one that no triangle
      // refers to.
      for (uint32_t& index : sub) index = newIndex[index];
    }
  }

  uint32_t CopyVertex(MeshData& io_Mesh, uint32_t i_Vertex) {
    return PushVertex(io_Mesh, m_Mesh.Positions[i_Vertex], m_Mesh.Normals[i_Vertex],
                      m_HasUVs ? m_Mesh.UVs[i_Vertex] : glm::vec2(0.0f),
                      m_HasColors ? m_Mesh.Colors[i_Vertex] : glm::vec4(1.0f));
  }

  // The piece's copy of an input vertex, made now if the sweep left it out (on the plane).
  uint32_t Emit(Piece& io_Piece, uint32_t i_Vertex) {
    uint32_t& mapped = io_Piece.Remap[i_Vertex];
    if (mapped == k_None) mapped = CopyVertex(io_Piece.Mesh, i_Vertex);
    // Vertices added after the sweep have indices beyond Used and carry no flag.
    if (mapped < io_Piece.Used.size()) io_Piece.Used[mapped] = 1;
    return mapped;
  }

  // Input vertices that share a position, as along a UV seam, get one node, so outline edges from
  // different copies still join up.
  uint32_t NodeOfVertex(uint32_t i_Vertex) {
    uint32_t& node = m_S.NodeOf[i_Vertex];
    if (node == k_None) node = m_S.Nodes.FindOrInsert(m_Mesh.Positions[i_Vertex]);
    return node;
  }

  static void Triangle(std::vector<uint32_t>& o_Indices, uint32_t i_A, uint32_t i_B, uint32_t i_C) {
    o_Indices.push_back(i_A);
    o_Indices.push_back(i_B);
    o_Indices.push_back(i_C);
  }

  // The direction matters: it must be the one in which the piece's own triangle runs along the
  // edge, because BuildCap cancels opposite pairs by it.
  static void PlaneEdge(Piece& io_Piece, uint32_t i_From, uint32_t i_To) {
    io_Piece.PlaneEdges.push_back(static_cast<uint64_t>(i_From) << 32 | i_To);
  }

  // By value: a later insertion may move the table.
  EdgeCut Cut(uint32_t i_A, uint32_t i_B) {
    // Smaller index first, so the two triangles sharing an edge find the same entry although they
    // walk it in opposite directions.
    const uint64_t key = static_cast<uint64_t>(std::min(i_A, i_B)) << 32 | std::max(i_A, i_B);
    bool inserted = false;
    // The reference stays good to the end of this function, as nothing below inserts into Cuts
    // again.
    EdgeCut& cut = m_S.Cuts.FindOrInsert(key, inserted);
    if (!inserted) return cut;
    // Ordered by position, so every copy of this edge (seams, flat shading) yields the
    // bit-identical point.
    uint32_t lo = i_A, hi = i_B;
    if (PositionLess(m_Mesh.Positions[hi], m_Mesh.Positions[lo])) std::swap(lo, hi);
    const float dLo = m_S.Distance[lo], dHi = m_S.Distance[hi];
    // The ends lie on opposite sides, so the divisor is not zero and t falls between 0 and 1.
    // Distances of -1 and 3 give -1 / -4 = 0.25, a quarter of the way from lo.
    const float t = dLo / (dLo - dHi);
    const glm::vec3& pLo = m_Mesh.Positions[lo];
    const glm::vec3 position = pLo + (m_Mesh.Positions[hi] - pLo) * t;
    // Opposite normals can cancel out midway; the normal at lo then stands in.
    const glm::vec3 normal =
        SafeNormalize(m_Mesh.Normals[lo] + (m_Mesh.Normals[hi] - m_Mesh.Normals[lo]) * t, m_Mesh.Normals[lo]);
    const glm::vec2 uv = m_HasUVs ? m_Mesh.UVs[lo] + (m_Mesh.UVs[hi] - m_Mesh.UVs[lo]) * t : glm::vec2(0.0f);
    const glm::vec4 color =
        m_HasColors ? m_Mesh.Colors[lo] + (m_Mesh.Colors[hi] - m_Mesh.Colors[lo]) * t : glm::vec4(1.0f);
    cut.Node = m_S.Nodes.FindOrInsert(position);
    // One vertex per piece for each pair of indices, not for each node, so both sides of a seam
    // keep their own normals and UVs.
    cut.Negative = PushVertex(m_Negative.Mesh, position, normal, uv, color);
    cut.Positive = PushVertex(m_Positive.Mesh, position, normal, uv, color);
    return cut;
  }

  static uint32_t CutVertex(const EdgeCut& i_Cut, bool i_Negative) { return i_Negative ? i_Cut.Negative : i_Cut.Positive; }

  // Sends each triangle of a submesh to the same submesh of one piece, or splits it between both.
  // New triangles keep the winding of the old one, and edges on the plane are recorded for the
  // caps.
  void SplitSubMesh(size_t i_SubMesh, const glm::vec3& i_Normal) {
    const std::vector<uint32_t>& indices = m_Mesh.SubMeshes[i_SubMesh];
    std::vector<uint32_t>& outNegative = m_Negative.Mesh.SubMeshes[i_SubMesh];
    std::vector<uint32_t>& outPositive = m_Positive.Mesh.SubMeshes[i_SubMesh];
    const size_t count = m_Mesh.Positions.size();
    // These arrays keep their size during splitting, so raw pointers are fine. The pieces' vertex
    // arrays do grow, so no pointer into them is held.
    const uint8_t* side = m_S.Side.data();
    const uint32_t* negativeOf = m_S.NegativeOf.data();
    const uint32_t* positiveOf = m_S.PositiveOf.data();
    uint8_t* usedNegative = m_Negative.Used.data();
    uint8_t* usedPositive = m_Positive.Used.data();

    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      const uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
      if (v[0] >= count || v[1] >= count || v[2] >= count) continue;
      if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
      const uint8_t s[3] = {side[v[0]], side[v[1]], side[v[2]]};
      const uint8_t any = s[0] | s[1] | s[2];
      const uint8_t all = s[0] & s[1] & s[2];
      // Most triangles lie wholly on one side, off the plane.
      if (all == k_Behind) {
        // The sweep has already copied corners off the plane, so the mapping can be read without
        // the check in Emit.
        const uint32_t a = negativeOf[v[0]], b = negativeOf[v[1]], c = negativeOf[v[2]];
        usedNegative[a] = usedNegative[b] = usedNegative[c] = 1;
        Triangle(outNegative, a, b, c);
        continue;
      }
      if (all == k_InFront) {
        const uint32_t a = positiveOf[v[0]], b = positiveOf[v[1]], c = positiveOf[v[2]];
        usedPositive[a] = usedPositive[b] = usedPositive[c] = 1;
        Triangle(outPositive, a, b, c);
        continue;
      }
      // Such a triangle cannot have passed the two tests above, since no valid side code shares a
      // bit with k_Invalid.
      if (any & k_Invalid) continue;
      const int onPlane = (s[0] == k_OnPlane) + (s[1] == k_OnPlane) + (s[2] == k_OnPlane);

      if (any != (k_Behind | k_InFront)) {
        // On one side, touching the plane with a corner, an edge or the whole face.
        Piece* piece;
        std::vector<uint32_t>* out;
        if (onPlane == 3) {
          // Lying in the plane: it bounds the piece it faces away from.
          const glm::vec3& a = m_Mesh.Positions[v[0]];
          const glm::vec3 faceNormal = glm::cross(m_Mesh.Positions[v[1]] - a, m_Mesh.Positions[v[2]] - a);
          const bool toNegative = glm::dot(faceNormal, i_Normal) >= 0.0f;
          piece = toNegative ? &m_Negative : &m_Positive;
          out = toNegative ? &outNegative : &outPositive;
        } else {
          piece = any == k_Behind ? &m_Negative : &m_Positive;
          out = any == k_Behind ? &outNegative : &outPositive;
        }
        Triangle(*out, Emit(*piece, v[0]), Emit(*piece, v[1]), Emit(*piece, v[2]));
        // A face lying in the plane records all three edges. They cancel against those of its
        // neighbours in the same piece, so a spot that is already closed gets no second cap.
        if (onPlane >= 2) {
          for (int k = 0; k < 3; ++k) {
            const int next = k == 2 ? 0 : k + 1;
            if (s[k] == k_OnPlane && s[next] == k_OnPlane) {
              PlaneEdge(*piece, NodeOfVertex(v[k]), NodeOfVertex(v[next]));
            }
          }
        }
        continue;
      }

      if (onPlane == 1) {
        // One corner on the plane, the other two on either side: two triangles.
        const int k = s[0] == k_OnPlane ? 0 : (s[1] == k_OnPlane ? 1 : 2);
        // Taking the corners in cyclic order from z preserves the winding, whichever corner lies
        // on the plane.
        const uint32_t z = v[k], x = v[(k + 1) % 3], y = v[(k + 2) % 3];
        const EdgeCut cut = Cut(x, y);
        const uint32_t zNode = NodeOfVertex(z);
        const bool xBehind = s[(k + 1) % 3] == k_Behind;
        Piece& xSide = xBehind ? m_Negative : m_Positive;
        Piece& ySide = xBehind ? m_Positive : m_Negative;
        std::vector<uint32_t>& xOut = xBehind ? outNegative : outPositive;
        std::vector<uint32_t>& yOut = xBehind ? outPositive : outNegative;
        Triangle(xOut, Emit(xSide, z), Emit(xSide, x), CutVertex(cut, xBehind));
        PlaneEdge(xSide, cut.Node, zNode);
        Triangle(yOut, Emit(ySide, z), CutVertex(cut, !xBehind), Emit(ySide, y));
        PlaneEdge(ySide, zNode, cut.Node);
        continue;
      }

      // One corner alone on its side: a triangle there and a quad on the other side.
      const int behind = (s[0] == k_Behind) + (s[1] == k_Behind) + (s[2] == k_Behind);
      // No corner is on the plane here and both sides occur, so the count behind is 1 or 2.
      const bool loneBehind = behind == 1;
      const uint8_t loneCode = loneBehind ? k_Behind : k_InFront;
      const int k = s[0] == loneCode ? 0 : (s[1] == loneCode ? 1 : 2);
      const uint32_t lone = v[k], u = v[(k + 1) % 3], w = v[(k + 2) % 3];
      const EdgeCut cutU = Cut(lone, u);
      const EdgeCut cutW = Cut(lone, w);
      Piece& loneSide = loneBehind ? m_Negative : m_Positive;
      Piece& otherSide = loneBehind ? m_Positive : m_Negative;
      std::vector<uint32_t>& loneOut = loneBehind ? outNegative : outPositive;
      std::vector<uint32_t>& otherOut = loneBehind ? outPositive : outNegative;
      Triangle(loneOut, Emit(loneSide, lone), CutVertex(cutU, loneBehind), CutVertex(cutW, loneBehind));
      PlaneEdge(loneSide, cutU.Node, cutW.Node);
      const uint32_t xu = CutVertex(cutU, !loneBehind), xw = CutVertex(cutW, !loneBehind);
      const uint32_t ou = Emit(otherSide, u), ow = Emit(otherSide, w);
      // The quad xu, u, w, xw is split along the diagonal from xu to w, and both halves wind like
      // the input triangle.
      Triangle(otherOut, xu, ou, ow);
      Triangle(otherOut, xu, ow, xw);
      PlaneEdge(otherSide, cutW.Node, cutU.Node);
    }
  }

  // Closes one piece: the plane edges no triangle of the piece pairs up are the rim of
  // the hole; chained into loops and triangulated they give the cap.
  void BuildCap(Piece& io_Piece, const glm::vec3& i_CapNormal, const glm::vec3& i_AxisA, const glm::vec3& i_AxisB) {
    auto& packed = m_S.Packed;
    packed.clear();
    for (uint64_t edge : io_Piece.PlaneEdges) {
      const uint64_t from = edge >> 32, to = edge & 0xffffffffu;
      // Two cuts can weld into one node, leaving an edge without length.
      if (from == to) continue;
      // The smaller node goes first and the lowest bit holds the direction: 2 to 5 and 5 to 2
      // differ only in that bit, so sorting puts them side by side.
      packed.push_back(from < to ? (from << 32 | to) << 1 : ((to << 32 | from) << 1 | 1));
    }
    if (packed.empty()) return;
    std::sort(packed.begin(), packed.end());

    // Cap edges run against the unpaired rim edges.
    auto& capFrom = m_S.CapFrom;
    auto& capTo = m_S.CapTo;
    capFrom.clear();
    capTo.clear();
    for (size_t i = 0; i < packed.size();) {
      const uint64_t key = packed[i] >> 1;
      int net = 0;
      // Uses in opposite directions cancel, leaving zero for an edge already shared by two
      // triangles. Two uses one way and one back leave 1, hence one cap edge.
      for (; i < packed.size() && packed[i] >> 1 == key; ++i) net += (packed[i] & 1) ? -1 : 1;
      const uint32_t lo = static_cast<uint32_t>(key >> 32), hi = static_cast<uint32_t>(key & 0xffffffffu);
      for (; net > 0; --net) {
        capFrom.push_back(hi);
        capTo.push_back(lo);
      }
      for (; net < 0; ++net) {
        capFrom.push_back(lo);
        capTo.push_back(hi);
      }
    }
    // Every plane edge is paired, so there is no hole to close.
    if (capFrom.empty()) return;

    // Local numbering of the rim nodes, and their outgoing cap edges.
    const auto& nodePositions = m_S.Nodes.Positions;
    auto& localOf = m_S.LocalOf;
    auto& localNodes = m_S.LocalNodes;
    // Both pieces share the nodes, so each cap renumbers just those on its own rim, densely from
    // 0.
    localOf.assign(nodePositions.size(), k_None);
    localNodes.clear();
    auto local = [&](uint32_t i_Node) {
      if (localOf[i_Node] == k_None) {
        localOf[i_Node] = static_cast<uint32_t>(localNodes.size());
        localNodes.push_back(i_Node);
      }
      return localOf[i_Node];
    };
    for (size_t e = 0; e < capFrom.size(); ++e) {
      capFrom[e] = local(capFrom[e]);
      capTo[e] = local(capTo[e]);
    }
    const size_t nodes = localNodes.size();
    auto& points = m_S.Points;
    points.resize(nodes);
    for (size_t i = 0; i < nodes; ++i) {
      const glm::dvec3 p(nodePositions[localNodes[i]]);
      points[i] = glm::dvec2(glm::dot(p, glm::dvec3(i_AxisA)), glm::dot(p, glm::dvec3(i_AxisB)));
    }
    auto& start = m_S.EdgeStart;
    auto& target = m_S.EdgeTarget;
    // Edges are grouped by start node: those of node n occupy start[n] up to start[n + 1]. Start
    // nodes 0, 2, 0 among three nodes give 0, 2, 2, 3.
    start.assign(nodes + 1, 0);
    for (uint32_t from : capFrom) ++start[from + 1];
    for (size_t i = 0; i < nodes; ++i) start[i + 1] += start[i];
    target.resize(capFrom.size());
    {
      auto& fill = m_S.PathIndex;
      fill.assign(start.begin(), start.end() - 1);
      for (size_t e = 0; e < capFrom.size(); ++e) target[fill[capFrom[e]]++] = capTo[e];
    }
    auto& used = m_S.EdgeUsed;
    used.assign(target.size(), 0);

    // Walk the edges into loops. Where several edges leave one node (outlines touching
    // at a point) take the sharpest left turn, which keeps each loop simple.
    auto& loops = m_S.Loops;
    loops.Clear();
    auto& path = m_S.Path;
    auto& pathIndex = m_S.PathIndex;
    // From here on, the place of a node in the current path, or k_None if it is not on it.
    pathIndex.assign(nodes, k_None);
    auto nextEdge = [&](uint32_t i_Node, const glm::dvec2& i_InDirection) {
      uint32_t best = k_None;
      // Below -pi, the least atan2 can return, so the first candidate is always taken.
      double bestAngle = -10.0;
      for (uint32_t e = start[i_Node]; e < start[i_Node + 1]; ++e) {
        if (used[e]) continue;
        // With a single unused edge left there is nothing to compare, which spares the angle at
        // ordinary nodes.
        if (best == k_None && e + 1 == start[i_Node + 1]) return e;
        const glm::dvec2 out = points[target[e]] - points[i_Node];
        // The signed turn from the incoming direction, positive to the left: arriving along (1,
        // 0), an exit along (0, 1) scores +90 degrees and one along (0, -1) scores -90.
        const double angle = std::atan2(i_InDirection.x * out.y - i_InDirection.y * out.x,
                                        i_InDirection.x * out.x + i_InDirection.y * out.y);
        if (angle > bestAngle) {
          bestAngle = angle;
          best = e;
        }
      }
      return best;
    };
    uint32_t openChains = 0;
    for (uint32_t origin = 0; origin < nodes; ++origin) {
      for (uint32_t first = start[origin]; first < start[origin + 1]; ++first) {
        if (used[first]) continue;
        path.assign(1, origin);
        pathIndex[origin] = 0;
        uint32_t edge = first;
        uint32_t from = origin;
        while (true) {
          used[edge] = 1;
          const uint32_t node = target[edge];
          // Coming back to a node on the path closes a loop from there on. With path 0, 1, 2, 3
          // and the next node 1, the loop 1, 2, 3 is taken off and the walk goes on from 1 with
          // path 0, 1.
          if (pathIndex[node] != k_None) {
            const uint32_t j = pathIndex[node];
            loops.Indices.insert(loops.Indices.end(), path.begin() + j, path.end());
            loops.CloseLoop();
            for (size_t i = j + 1; i < path.size(); ++i) pathIndex[path[i]] = k_None;
            path.resize(j + 1);
          } else {
            pathIndex[node] = static_cast<uint32_t>(path.size());
            path.push_back(node);
          }
          const uint32_t next = nextEdge(node, points[node] - points[from]);
          if (next == k_None) {
            // A path reduced to its origin was fully used up by loops. Anything longer is a dead
            // end, counted and left out of the cap.
            if (path.size() > 1) ++openChains;
            for (uint32_t n : path) pathIndex[n] = k_None;
            break;
          }
          from = node;
          edge = next;
        }
      }
    }
    // Summed over both caps. An open chain does not cancel the slice: Run still sets Cut.
    m_Result.OpenCapLoops += openChains;
    if (loops.LoopCount() == 0) return;

    auto& triangles = m_S.CapTriangles;
    triangles.clear();
    m_Result.OpenCapLoops += m_S.Triangulator.Triangulate(points, loops, triangles);

    auto& capVertexOf = m_S.CapVertexOf;
    // The cap gets vertices of its own instead of sharing those of the walls, so its flat normal
    // leaves a hard edge at the rim.
    capVertexOf.assign(nodes, k_None);
    std::vector<uint32_t>& out = io_Piece.Mesh.SubMeshes[m_CapSlot];
    out.reserve(out.size() + triangles.size());
    for (uint32_t localIndex : triangles) {
      uint32_t& vertex = capVertexOf[localIndex];
      if (vertex == k_None) {
        const glm::vec3& p = nodePositions[localNodes[localIndex]];
        // Both caps use the same unswapped axes, so a point has the same UV on either piece. Two
        // units along U at a scale of 0.5 give u = 1.
        const glm::vec2 uv(glm::dot(p, m_AxisU) * m_UVScale, glm::dot(p, m_AxisV) * m_UVScale);
        vertex = PushVertex(io_Piece.Mesh, p, i_CapNormal, uv, m_CapColor);
      }
      out.push_back(vertex);
    }
  }

  const MeshData& m_Mesh;
  SliceScratch& m_S;
  MeshSliceResult& m_Result;
  Piece m_Negative;
  Piece m_Positive;
  bool m_HasUVs = false;
  bool m_HasColors = false;
  // May equal the number of input submeshes, which means a slot added for the cap.
  size_t m_CapSlot = 0;
  float m_UVScale = 1.0f;
  glm::vec4 m_CapColor{1.0f};
  glm::vec3 m_AxisU{1, 0, 0}, m_AxisV{0, 0, 1};
};

}  // namespace

// Returns an empty result with Cut false if the plane is unusable or does not divide the mesh.
MeshSliceResult SliceMesh(const MeshData& i_Mesh, const Plane& i_Plane, const SliceOptions& i_Options) {
  MeshSliceResult result;
  const float length = glm::length(i_Plane.Normal);
  // Written as a negation so that a NaN length is caught as well.
  if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(i_Plane.Distance)) return result;
  if (i_Mesh.Positions.size() >= k_None) return result;
  // Works on a copy, leaving the caller's mesh alone. The call repeats only once, because
  // RebuildNormals makes the two counts equal.
  if (i_Mesh.Normals.size() != i_Mesh.Positions.size()) {
    MeshData withNormals = i_Mesh;
    RebuildNormals(withNormals);
    return SliceMesh(withNormals, i_Plane, i_Options);
  }
  // Each thread has its own, so slices on different threads share no working memory. It is kept
  // until the thread ends.
  thread_local SliceScratch scratch;
  Slicer slicer(i_Mesh, scratch, result);
  // Dividing both parts leaves the plane where it was: normal (0, 2, 0) with distance 4 becomes
  // (0, 1, 0) with distance 2.
  slicer.Run(i_Plane.Normal / length, i_Plane.Distance / length, i_Options);
  if (!result.Cut) result = MeshSliceResult{};
  return result;
}

}  // namespace engine
