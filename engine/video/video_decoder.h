#pragma once
// Reads a video file frame by frame into RGBA pixels (FFmpeg's libavformat, libavcodec and
// libswscale). Only the first video stream is read; audio is ignored. Not thread-safe: one
// decoder belongs to one thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoFrame {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;  // Width × Height × 4 bytes, rows top-down
  double Time = 0.0;          // presentation time from the clip's start; unit: s
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // False with Error() naming the file and the cause when it is missing or not a decodable video.
  bool Open(const std::filesystem::path& i_Path);
  void Close();
  bool IsOpen() const;
  const std::string& Error() const { return m_Error; }

  int Width() const;
  int Height() const;
  // Nominal frames per second of the stream (30 when the file does not say).
  double FrameRate() const;
  // Length of the clip when the file tells it, else 0; unit: s.
  double Duration() const;

  // The next frame in presentation order; false at the end of the clip or on a decoding error
  // (Error() tells which: empty at a clean end).
  bool ReadFrame(VideoFrame& o_Frame);
  // Back to the first frame (looping).
  bool Rewind();

 private:
  struct State;
  std::unique_ptr<State> m_State;
  std::string m_Error;
};

}  // namespace engine
