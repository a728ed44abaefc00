/*
 * Silences FFmpeg's own logging once per process and turns its error codes into text.
 */
#include "engine/video/ffmpeg_support.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace engine::video_detail {

void QuietFfmpegLog() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string ErrorText(int i_Code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // Codes unknown to FFmpeg still produce a generic message.
  av_strerror(i_Code, text, sizeof(text));
  return text;
}

}  // namespace engine::video_detail
