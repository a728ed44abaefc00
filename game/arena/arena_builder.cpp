/*
 * Builds the arena as a tree of game objects: a tiled floor with holes, the pits, four border
 * walls and a catch floor below. What is drawn and what collides are made separately: tiles and
 * walls are merged into a few meshes, while the colliders are plain boxes without a mesh. One pass
 * over the tile grid feeds both, adding each solid tile to a colour's mesh and gathering runs of
 * tiles that later become boxes. The tags "Ground" and "Out" tell the two kinds of surface apart.
 */
#include "game/arena/arena_builder.h"

#include "game/arena/pit_builder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/core/physics_layers.h"
#include "game/models/model_kit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace {
constexpr float k_FloorThickness = 0.6f;
constexpr float k_WallThickness = 0.5f;
// Depth of the box's centre; being 1 thick, its top lies at -3.5.
constexpr float k_CatchFloorDepth = 4.0f;

// Makes a collider only, nothing visible. The centre is relative to the parent.
engine::GameObject* MakeStaticBox(const char* i_Name, const char* i_Tag, const glm::vec3& i_Center,
                                  const glm::vec3& i_Size, engine::Transform& i_Parent) {
  engine::GameObject* go = engine::GameObject::Create(i_Name, &i_Parent);
  go->SetTag(i_Tag);
  go->SetLayer(layers::k_ArenaLayer);
  go->GetTransform().SetLocalPosition(i_Center);
  go->AddComponent<engine::BoxCollider>()->SetSize(i_Size);
  return go;
}

void AddMesh(engine::GameObject& i_Object, engine::MeshData i_Data, std::shared_ptr<engine::Material> i_Material,
             const char* i_Name) {
  // A colour may have no tile at all, for example on a floor of one tile; it then gets no
  // renderer.
  if (i_Data.IsEmpty()) return;
  i_Object.AddComponent<engine::MeshRenderer>(engine::Mesh::Create(std::move(i_Data), i_Name), std::move(i_Material));
}
}  // namespace

engine::GameObject* BuildArena(const ArenaDescription& i_Arena, const ArenaMaterials& i_Materials,
                               engine::Transform* i_Parent) {
  engine::GameObject* root = engine::GameObject::Create("Arena", i_Parent);
  engine::Transform& arena = root->GetTransform();
  const float half = i_Arena.HalfSize;
  // The tile size is adjusted so that whole tiles fill the floor exactly. With HalfSize 10 and
  // TileSize 3, 20 / 3 rounds to 7 tiles of about 2.86 each; a very large TileSize still gives one
  // tile.
  const int tiles = std::max(1, static_cast<int>(std::lround(2.0f * half / i_Arena.TileSize)));
  const float tile = 2.0f * half / static_cast<float>(tiles);

  // Rendering: two merged meshes, one per ground colour, so the whole floor is two draws.
  engine::MeshData floorA, floorB;
  const engine::MeshData tileMesh = engine::MakeBox({tile, k_FloorThickness, tile});
  engine::GameObject* floor = engine::GameObject::Create("Floor", &arena);
  floor->SetTag("Ground");
  // Physics: solid tiles merged into as few boxes as possible (runs along a row, then equal runs
  // of neighbouring rows), so a rider rests on one box almost everywhere: fewer contact pairs and
  // no seams to catch on.
  struct Run {
    int X0, X1, Z0, Z1;  // tiles [X0, X1) x [Z0, Z1)
  };
  // open holds the rectangles that reach down to the current row and may still grow; runs holds
  // the finished ones.
  std::vector<Run> open, runs;
  // The extra pass at iz == tiles has no tiles, so it continues nothing and moves the last open
  // rectangles to runs.
  for (int iz = 0; iz <= tiles; ++iz) {
    std::vector<Run> row;
    // The extra column at ix == tiles counts as not solid, which ends a run that reaches the edge.
    // start is -1 while no run is under way.
    for (int ix = 0, start = -1; iz < tiles && ix <= tiles; ++ix) {
      const glm::vec2 centre{-half + (static_cast<float>(ix) + 0.5f) * tile, -half + (static_cast<float>(iz) + 0.5f) * tile};
      // The tile's centre alone decides, so a tile is either whole or absent. The bounds test
      // comes first and keeps IsHole from being asked about the extra column.
      const bool solid = ix < tiles && !i_Arena.IsHole(centre);
      if (solid) {
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), {centre.x, k_ArenaFloorTop - k_FloorThickness / 2, centre.y});
        ((ix + iz) % 2 == 0 ? floorA : floorB).Append(tileMesh, at);
        if (start < 0) start = ix;
      } else if (start >= 0) {
        row.push_back({start, ix, iz, iz + 1});
        start = -1;
      }
    }
    // A run continues a rectangle only if both cover the same columns. Rows 0 and 1 solid over [0,
    // 5) become one box of 5 x 2 tiles; a hole at column 2 of row 2 then gives [0, 2) and [3, 5),
    // which match nothing, so the box is finished and two new ones begin.
    for (Run& run : row)
      for (Run& above : open)
        if (above.X0 == run.X0 && above.X1 == run.X1 && above.Z1 == iz) {
          run.Z0 = above.Z0;
          above.Z1 = -1;  // continued by this row
        }
    // Rectangles marked -1 live on in this row's run; storing them as well would leave overlapping
    // boxes.
    for (const Run& above : open)
      if (above.Z1 >= 0) runs.push_back(above);
    open = std::move(row);
  }
  for (const Run& run : runs) {
    // Turns tile edges into coordinates around the arena's centre: edge 0 is at -half and edge
    // tiles at +half.
    const float x0 = -half + static_cast<float>(run.X0) * tile, x1 = -half + static_cast<float>(run.X1) * tile;
    const float z0 = -half + static_cast<float>(run.Z0) * tile, z1 = -half + static_cast<float>(run.Z1) * tile;
    MakeStaticBox("FloorRun", "Ground", {(x0 + x1) / 2, k_ArenaFloorTop - k_FloorThickness / 2, (z0 + z1) / 2},
                  {x1 - x0, k_FloorThickness, z1 - z0}, floor->GetTransform());
  }
  AddMesh(*floor, std::move(floorA), i_Materials.GroundA, "FloorA");
  engine::GameObject* floorOther = engine::GameObject::Create("FloorB", &floor->GetTransform());
  floorOther->SetTag("Ground");
  AddMesh(*floorOther, std::move(floorB), i_Materials.GroundB, "FloorB");
  BuildPits(i_Arena, i_Materials.Pit, i_Materials.PitEdge, arena);

  // The border: touching it is out.
  const float wallH = i_Arena.WallHeight;
  const float outer = half + k_WallThickness;
  engine::GameObject* walls = engine::GameObject::Create("Walls", &arena);
  walls->SetTag("Out");
  engine::MeshData wallMesh;
  // Two walls span the full outer width and so fill the corners; the other two fit between them
  // without overlap. Each reaches from -k_FloorThickness up to wallH: with a height of 2 the
  // centre is at 0.7 and the size 2.6, so it runs from -0.6 to 2.
  const struct {
    glm::vec3 Center, Size;
  } sides[] = {
      {{0, wallH / 2 - k_FloorThickness / 2, half + k_WallThickness / 2}, {2 * outer, wallH + k_FloorThickness, k_WallThickness}},
      {{0, wallH / 2 - k_FloorThickness / 2, -half - k_WallThickness / 2}, {2 * outer, wallH + k_FloorThickness, k_WallThickness}},
      {{half + k_WallThickness / 2, wallH / 2 - k_FloorThickness / 2, 0}, {k_WallThickness, wallH + k_FloorThickness, 2 * half}},
      {{-half - k_WallThickness / 2, wallH / 2 - k_FloorThickness / 2, 0}, {k_WallThickness, wallH + k_FloorThickness, 2 * half}},
  };
  for (const auto& side : sides) {
    // Each box carries the tag itself, since the collider sits on the child and not on the "Walls"
    // object.
    MakeStaticBox("Wall", "Out", side.Center, side.Size, walls->GetTransform());
    wallMesh.Append(engine::MakeBox(side.Size), glm::translate(glm::mat4(1.0f), side.Center));
  }
  AddMesh(*walls, std::move(wallMesh), i_Materials.Wall, "Walls");

  // Below everything: a rider falling through a hole lands here and is out.
  MakeStaticBox("CatchFloor", "Out", {0, -k_CatchFloorDepth, 0}, {4 * outer, 1.0f, 4 * outer}, arena);
  return root;
}
