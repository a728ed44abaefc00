// Slicing closed UV spheres of about 1k, 10k and 100k triangles, caps and colliders
// included, against CGAL's plane split in the same run.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/slicer/cgal_split.h"
#include "engine/render/primitives.h"
#include "engine/slicer/convex_hull.h"
#include "engine/slicer/mesh_slicer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point i_Start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - i_Start).count();
}

// Segments and rings of a UV sphere near the wanted triangle count (2 s (r - 1)).
engine::MeshData SphereOf(int i_Triangles) {
  switch (i_Triangles) {
    case 1000: return engine::MakeSphere(1.0f, 24, 22);
    case 10000: return engine::MakeSphere(1.0f, 72, 70);
    case 100000: return engine::MakeSphere(1.0f, 224, 224);
    default: {
      const int side = std::max(3, static_cast<int>(std::sqrt(i_Triangles / 2.0)));
      return engine::MakeSphere(1.0f, side, side + 1);
    }
  }
}

// A tilted plane slightly off the centre, so it runs through no vertex ring.
const engine::Plane k_Plane = engine::Plane::FromPointNormal({0.013f, 0.021f, -0.007f}, {0.3f, 1.0f, 0.2f});

struct PeerTimes {
  double Split;  // split (clip_volume(true)) + triangulate_faces: the agreed peer
  double Clip;   // two clips with clip_volume(true): closed halves, like ours
};

// The peer is slow at 100k: measure it once per size and process.
PeerTimes CgalMilliseconds(int i_Triangles, const engine::MeshData& i_Mesh) {
  static std::map<int, PeerTimes> measured;
  auto it = measured.find(i_Triangles);
  if (it != measured.end()) return it->second;
  const bench::CgalSplit peer(i_Mesh);
  if (peer.FacesAfterSplit(k_Plane) <= i_Mesh.TriangleCount()) std::fprintf(stderr, "CGAL split did not cut\n");
  const int runs = i_Triangles >= 100000 ? 3 : 7;
  const PeerTimes times{peer.Milliseconds(k_Plane, runs), peer.ClipMilliseconds(k_Plane, runs)};
  measured.emplace(i_Triangles, times);
  return times;
}

void BM_Slice(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  const engine::MeshData sphere = SphereOf(triangles);
  // The object's own collider, built when it was loaded; the cut clips it.
  const engine::ConvexHullMesh collider = engine::ConvexHull(sphere.Positions);

  double total = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      engine::MeshSliceResult result = engine::SliceMesh(sphere, k_Plane);
      engine::HullClipResult colliders = engine::ClipConvexHull(collider, k_Plane);
      benchmark::DoNotOptimize(result);
      benchmark::DoNotOptimize(colliders);
    }
    const double ms = MillisecondsSince(start);
    total += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  const double ours = total / static_cast<double>(state.iterations());

  // A fresh hull of each piece's vertices, the costly alternative to clipping.
  const engine::MeshSliceResult pieces = engine::SliceMesh(sphere, k_Plane);
  if (!pieces.Cut) state.SkipWithError("the plane did not cut the sphere");
  std::vector<double> hullRuns;
  size_t hullVertices = 0;
  for (int r = 0; r < 5; ++r) {
    const auto start = Clock::now();
    const auto negative = engine::ConvexHull(pieces.Negative.Positions);
    const auto positive = engine::ConvexHull(pieces.Positive.Positions);
    hullRuns.push_back(MillisecondsSince(start));
    hullVertices = std::max(negative.Points.size(), positive.Points.size());
  }
  std::sort(hullRuns.begin(), hullRuns.end());

  const PeerTimes cgal = CgalMilliseconds(triangles, sphere);
  state.counters["triangles"] = static_cast<double>(sphere.TriangleCount());
  state.counters["ours_ms"] = ours;
  state.counters["cgal_ms"] = cgal.Split;
  state.counters["ratio_vs_cgal"] = cgal.Split / ours;
  // CGAL's plane split leaves both parts open; closing them as we do costs it more.
  state.counters["ratio_vs_cgal_clip"] = cgal.Clip / ours;
  state.counters["hull_ms"] = hullRuns[hullRuns.size() / 2];
  state.counters["hull_vertices"] = static_cast<double>(hullVertices);
}

BENCHMARK(BM_Slice)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
