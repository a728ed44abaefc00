#pragma once
// Small shared helpers of the FFmpeg-based reader and writer (private to engine/video).
#include <string>

namespace engine::video_detail {

// FFmpeg prints its own diagnostics on stderr; ours say the same once, with the file's name.
void QuietFfmpegLog();
std::string ErrorText(int i_Code);

}  // namespace engine::video_detail
