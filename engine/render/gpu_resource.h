#pragma once
// What a render backend keeps on the GPU for a mesh or texture. The asset owns it, so it goes
// when the asset goes; a backend recognises its own by the context generation it records.
#include <cstdint>
#include <memory>

namespace engine {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
  uint64_t UploadedVersion = 0;  // the asset version the GPU copy matches
};

using GpuSlot = std::unique_ptr<GpuResource>;

}  // namespace engine
