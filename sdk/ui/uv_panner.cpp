/*
 * Both scrollers move textures by speed times frame time: one rewrites the UVs of its private mesh
 * copy on each update, the other only writes an offset into a material.
 */
#include "sdk/ui/uv_panner.h"

#include "engine/core/time.h"

namespace ZandorSDKSlim::Animation {

void UVPanner::Start() {
  engine::MeshRenderer* holder = MeshHolder.Get();
  if (!holder || !holder->SharedMesh()) return;
  m_Mesh = engine::Mesh::Create(holder->SharedMesh()->Data(), holder->SharedMesh()->Name);
  holder->SetSharedMesh(m_Mesh);
  m_Uvs = m_Mesh->Data().UVs;
  for (glm::vec2& uv : m_Uvs) uv *= UVScale;
  m_Mesh->EditData().UVs = m_Uvs;
}

void UVPanner::Update() {
  // Stays null when Start found no holder or no mesh.
  if (!m_Mesh) return;
  const glm::vec2 step = UVPanDirection * AnimationSpeed * engine::Time::DeltaTime();
  for (glm::vec2& uv : m_Uvs) uv += step;
  m_Mesh->EditData().UVs = m_Uvs;
}

void UVPannerPerformance::Update() {
  if (Material) Material->TextureOffset = m_Offset;
  m_Offset += AnimationDir * AnimationSpeed * engine::Time::DeltaTime();
}

}  // namespace ZandorSDKSlim::Animation
