/*
 * Decodes the best video stream of a file into tightly packed RGBA frames with times in seconds.
 * Open sets up the demuxer and decoder in a State; each ReadFrame then pulls one picture, feeding
 * packets as the decoder asks for them, and converts it. Rewind returns to the start without
 * reopening the file. The State keeps the scaler and the padded picture between frames, so they
 * are remade only when the picture's size or format changes.
 */
#include "engine/video/video_decoder.h"

#include "engine/video/ffmpeg_support.h"

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {

struct VideoDecoder::State {
  std::filesystem::path Path;
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  SwsContext* Scaler = nullptr;
  AVFrame* Frame = nullptr;
  AVFrame* Rgba = nullptr;  // the converter's padded output, copied row by row into a VideoFrame
  AVPacket* Packet = nullptr;
  int Stream = -1;
  bool Drained = false;  // the demuxer reached the end and the decoder was told so
  double NextTime = 0.0;  // for frames without a timestamp

  // These FFmpeg functions accept null, so a State abandoned halfway through Open releases just
  // what it had acquired.
  ~State() {
    sws_freeContext(Scaler);
    av_frame_free(&Frame);
    av_frame_free(&Rgba);
    av_packet_free(&Packet);
    avcodec_free_context(&Codec);
    avformat_close_input(&Format);
  }
};

VideoDecoder::VideoDecoder() = default;
// Defined here, where State is a complete type and can be deleted.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::IsOpen() const { return m_State != nullptr; }
void VideoDecoder::Close() { m_State.reset(); }

bool VideoDecoder::Open(const std::filesystem::path& i_Path) {
  Close();
  m_Error.clear();
  video_detail::QuietFfmpegLog();
  // Everything is built in a local State and moved into place only at the end. Any early return
  // frees it and leaves the decoder closed, as the previous video was closed at the top.
  auto state = std::make_unique<State>();
  state->Path = i_Path;
  auto fail = [&](std::string_view i_What, int i_Code) {
    // Only negative codes are FFmpeg errors; callers with no such code pass 0 and get the message
    // alone.
    m_Error = i_Code < 0 ? fmt::format("{}: {} ({})", i_Path.string(), i_What, video_detail::ErrorText(i_Code))
                         : fmt::format("{}: {}", i_Path.string(), i_What);
    return false;
  };
  int code = avformat_open_input(&state->Format, i_Path.c_str(), nullptr, nullptr);
  if (code < 0) return fail("cannot open the video", code);
  code = avformat_find_stream_info(state->Format, nullptr);
  if (code < 0) return fail("cannot read the video's streams", code);
  const AVCodec* decoder = nullptr;
  state->Stream = av_find_best_stream(state->Format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (state->Stream < 0 || !decoder) return fail("holds no decodable video stream", state->Stream);
  state->Codec = avcodec_alloc_context3(decoder);
  if (!state->Codec) return fail("out of memory", 0);
  code = avcodec_parameters_to_context(state->Codec, state->Format->streams[state->Stream]->codecpar);
  if (code < 0) return fail("bad codec parameters", code);
  code = avcodec_open2(state->Codec, decoder, nullptr);
  if (code < 0) return fail("cannot start the decoder", code);
  if (state->Codec->width <= 0 || state->Codec->height <= 0 || state->Codec->pix_fmt == AV_PIX_FMT_NONE)
    return fail("the video stream has no picture size", 0);
  state->Frame = av_frame_alloc();
  state->Packet = av_packet_alloc();
  if (!state->Frame || !state->Packet) return fail("out of memory", 0);
  m_State = std::move(state);
  return true;
}

int VideoDecoder::Width() const { return m_State ? m_State->Codec->width : 0; }
int VideoDecoder::Height() const { return m_State ? m_State->Codec->height : 0; }

// Prefers the average rate, then the stream's base rate, then 30. An open video therefore yields a
// rate above zero, which ReadFrame relies on when it divides by it. A rate of 30000/1001 gives
// about 29.97.
double VideoDecoder::FrameRate() const {
  if (!m_State) return 0.0;
  const AVStream* stream = m_State->Format->streams[m_State->Stream];
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
}

double VideoDecoder::Duration() const {
  if (!m_State) return 0.0;
  const AVStream* stream = m_State->Format->streams[m_State->Stream];
  // Stream durations count time base ticks: 900000 ticks of 1/90000 are 10 seconds. The
  // container's duration, used next, counts microseconds. 0 means unknown or not open.
  if (stream->duration != AV_NOPTS_VALUE) return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  if (m_State->Format->duration != AV_NOPTS_VALUE) return static_cast<double>(m_State->Format->duration) / AV_TIME_BASE;
  return 0.0;
}

// Returns false both at the end of the video and on failure; the error text stays empty at the
// end, which is how a caller tells them apart.
bool VideoDecoder::ReadFrame(VideoFrame& o_Frame) {
  m_Error.clear();
  if (!m_State) {
    m_Error = "no video is open";
    return false;
  }
  State& s = *m_State;
  auto fail = [&](std::string_view i_What, int i_Code) {
    m_Error = fmt::format("{}: {} ({})", s.Path.string(), i_What, video_detail::ErrorText(i_Code));
    return false;
  };
  // Asks for a picture before sending more input, because one packet may yield none or several.
  for (;;) {
    int code = avcodec_receive_frame(s.Codec, s.Frame);
    if (code == 0) break;
    if (code == AVERROR_EOF) return false;
    if (code != AVERROR(EAGAIN)) return fail("cannot decode a frame", code);
    if (s.Drained) return false;
    // The decoder wants more input: feed it the next packet of our stream.
    code = av_read_frame(s.Format, s.Packet);
    if (code == AVERROR_EOF) {
      s.Drained = true;
      // A null packet starts draining: the decoder hands out the pictures it still holds for
      // reordering, then reports the end.
      avcodec_send_packet(s.Codec, nullptr);
      continue;
    }
    if (code < 0) return fail("cannot read the video", code);
    if (s.Packet->stream_index == s.Stream) {
      code = avcodec_send_packet(s.Codec, s.Packet);
      // Each packet read must be released, including those of other streams, or its buffer leaks.
      // The decoder keeps its own reference to what it needs.
      av_packet_unref(s.Packet);
      if (code < 0 && code != AVERROR(EAGAIN)) return fail("cannot decode a packet", code);
    } else {
      av_packet_unref(s.Packet);
    }
  }

  const int w = s.Frame->width;
  const int h = s.Frame->height;
  // The size comes from the frame itself, as it can change within a stream. Input and output sizes
  // match, so only the pixel format is converted; the existing context is reused while nothing
  // differs.
  s.Scaler = sws_getCachedContext(s.Scaler, w, h, static_cast<AVPixelFormat>(s.Frame->format), w, h,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.Scaler) {
    av_frame_unref(s.Frame);
    m_Error = fmt::format("{}: cannot convert its pixel format to RGBA", s.Path.string());
    return false;
  }
  // The converter writes whole vector registers and may pass a tight row's end: it gets
  // FFmpeg's own padded buffer.
  if (!s.Rgba || s.Rgba->width != w || s.Rgba->height != h) {
    av_frame_free(&s.Rgba);
    s.Rgba = av_frame_alloc();
    if (s.Rgba) {
      s.Rgba->format = AV_PIX_FMT_RGBA;
      s.Rgba->width = w;
      s.Rgba->height = h;
    }
    if (!s.Rgba || av_frame_get_buffer(s.Rgba, 0) < 0) {
      av_frame_free(&s.Rgba);
      av_frame_unref(s.Frame);
      m_Error = fmt::format("{}: out of memory", s.Path.string());
      return false;
    }
  }
  sws_scale(s.Scaler, s.Frame->data, s.Frame->linesize, 0, h, s.Rgba->data, s.Rgba->linesize);
  o_Frame.Width = w;
  o_Frame.Height = h;
  const size_t row = static_cast<size_t>(w) * 4;
  o_Frame.Rgba.resize(row * h);
  // Rows are copied one at a time because the source rows may be padded: at width 1918 a row holds
  // 7672 bytes, while linesize may be 7680.
  for (int y = 0; y < h; ++y)
    std::memcpy(&o_Frame.Rgba[row * y], s.Rgba->data[0] + static_cast<ptrdiff_t>(y) * s.Rgba->linesize[0], row);

  const AVStream* stream = s.Format->streams[s.Stream];
  const int64_t pts = s.Frame->best_effort_timestamp;
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  // Times count from the stream's start. With a start of 3000, a timestamp of 6000 and a time base
  // of 1/90000, the frame is at about 0.033 seconds.
  o_Frame.Time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - start) * av_q2d(stream->time_base) : s.NextTime;
  // Updated after each frame, so one without a timestamp lands one frame interval after the last.
  s.NextTime = o_Frame.Time + 1.0 / FrameRate();
  av_frame_unref(s.Frame);
  return true;
}

bool VideoDecoder::Rewind() {
  m_Error.clear();
  if (!m_State) return false;
  State& s = *m_State;
  const int code = av_seek_frame(s.Format, s.Stream, s.Format->streams[s.Stream]->start_time != AV_NOPTS_VALUE
                                                           ? s.Format->streams[s.Stream]->start_time
                                                           : 0,
                                 AVSEEK_FLAG_BACKWARD);
  if (code < 0) {
    m_Error = fmt::format("{}: cannot go back to the start ({})", s.Path.string(), video_detail::ErrorText(code));
    return false;
  }
  // Discards pictures and references from before the seek and ends draining; without it a decoder
  // that had reached the end would keep reporting the end. Drained is cleared with it so that
  // packets are read again.
  avcodec_flush_buffers(s.Codec);
  s.Drained = false;
  s.NextTime = 0.0;
  return true;
}

}  // namespace engine
