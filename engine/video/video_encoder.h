#pragma once
// Writes RGBA frames into an MP4 file (H.264 when the libraries have an encoder for it, MPEG-4
// part 2 otherwise). Used by the tool that makes the promotional clips from rendered frames.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct VideoEncoderSettings {
  int Width = 0;   // even; unit: px
  int Height = 0;  // even; unit: px
  int FrameRate = 30;
  // H.264 constant-quality level (0 best .. 51 worst); the size of the file follows it.
  int Quality = 30;
};

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  bool Open(const std::filesystem::path& i_Path, const VideoEncoderSettings& i_Settings);
  // i_Rgba: Width × Height × 4 bytes, rows top-down.
  bool AddFrame(std::span<const uint8_t> i_Rgba);
  // Flushes the encoder and closes the file; the clip is complete only after this.
  bool Finish();
  const std::string& Error() const { return m_Error; }
  // The codec in use, for example "libx264".
  std::string CodecName() const;

 private:
  struct State;
  bool Drain();
  std::unique_ptr<State> m_State;
  std::string m_Error;
};

}  // namespace engine
