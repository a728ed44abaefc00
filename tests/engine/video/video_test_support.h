#pragma once
// Shared by the video tests: the shipped clips and small files made on the spot.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace video_test {

inline std::filesystem::path ContentFolder() {
  const char* content = std::getenv("SA_TEST_CONTENT");
  return content ? std::filesystem::path(content) : std::filesystem::path("content");
}

inline std::filesystem::path ShippedClip() { return ContentFolder() / "ads" / "promo_arena.mp4"; }

// Per process: several test runs may share the machine.
inline std::filesystem::path TempPath(const std::string& i_Name) {
  return std::filesystem::temp_directory_path() / ("sa_video_test_" + std::to_string(::getpid()) + "_" + i_Name);
}

inline std::filesystem::path WriteFile(const std::string& i_Name, const std::string& i_Bytes) {
  const std::filesystem::path path = TempPath(i_Name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << i_Bytes;
  return path;
}

// A file that starts like an MP4 but holds no playable video.
inline std::string BrokenMp4Bytes() {
  std::string bytes("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24);
  for (int i = 0; i < 4000; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
  return bytes;
}

}  // namespace video_test
