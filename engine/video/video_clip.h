#pragma once
// A promotional or cut-scene clip shipped with the content: a name and the file it lives in.
#include <filesystem>
#include <string>

namespace engine {

struct VideoClip {
  std::string Name;
  std::filesystem::path Path;
  bool IsEmpty() const { return Path.empty(); }
};

}  // namespace engine
