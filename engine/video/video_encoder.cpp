/*
 * Turns RGBA frames of one size into a compressed video inside an MP4 file. Open builds the muxer,
 * the encoder, two frames and a converter in a State and stores it in m_State only when all of
 * that worked, so a non-null m_State means an open clip. AddFrame converts the pixels to YUV,
 * numbers the frame and sends it to the encoder, and Drain moves finished packets on to the file.
 * Finish has to come last: it flushes the encoder, writes the trailer and drops the State.
 */
#include "engine/video/video_encoder.h"

#include "engine/video/ffmpeg_support.h"

#include <fmt/format.h>

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Owns the FFmpeg objects of one clip. The pointers start null and the free calls accept null, so
// an Open that fails half-way releases just what it had made.
struct VideoEncoder::State {
  std::filesystem::path Path;
  VideoEncoderSettings Settings;
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  AVStream* Stream = nullptr;
  SwsContext* Scaler = nullptr;
  AVFrame* Frame = nullptr;
  AVFrame* Rgba = nullptr;
  AVPacket* Packet = nullptr;
  // Counts in the codec's time base, one step per frame: at 30 frames per second, pts 45 is shown
  // at 1.5 s.
  int64_t NextPts = 0;
  bool HeaderWritten = false;

  ~State() {
    sws_freeContext(Scaler);
    av_frame_free(&Frame);
    av_frame_free(&Rgba);
    av_packet_free(&Packet);
    avcodec_free_context(&Codec);
    // The output file is closed while the format context that holds its handle still exists. No
    // trailer is written here, so a State dropped without Finish leaves an incomplete MP4.
    if (Format) {
      if (Format->pb) avio_closep(&Format->pb);
      avformat_free_context(Format);
    }
  }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

// Empty while no clip is open, which includes the time after Finish.
std::string VideoEncoder::CodecName() const {
  return m_State && m_State->Codec && m_State->Codec->codec ? m_State->Codec->codec->name : "";
}

// A clip that is still open is dropped here, not finished. On failure m_State stays null and the
// local State cleans up after itself.
bool VideoEncoder::Open(const std::filesystem::path& i_Path, const VideoEncoderSettings& i_Settings) {
  m_State.reset();
  m_Error.clear();
  video_detail::QuietFfmpegLog();
  auto fail = [&](std::string_view i_What, int i_Code = 0) {
    m_Error = i_Code < 0 ? fmt::format("{}: {} ({})", i_Path.string(), i_What, video_detail::ErrorText(i_Code))
                         : fmt::format("{}: {}", i_Path.string(), i_What);
    return false;
  };
  // YUV 4:2:0 keeps one colour sample for a block of 2 x 2 pixels, so both sides must be even.
  if (i_Settings.Width <= 0 || i_Settings.Height <= 0 || i_Settings.Width % 2 || i_Settings.Height % 2)
    return fail(fmt::format("the picture size {}x{} must be positive and even", i_Settings.Width, i_Settings.Height));
  if (i_Settings.FrameRate <= 0) return fail("the frame rate must be positive");

  auto s = std::make_unique<State>();
  s->Path = i_Path;
  s->Settings = i_Settings;
  // The container is named outright, so the file's extension has no say in it.
  int code = avformat_alloc_output_context2(&s->Format, nullptr, "mp4", i_Path.c_str());
  if (code < 0 || !s->Format) return fail("cannot make an MP4 file", code);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no H.264 or MPEG-4 encoder is available");
  s->Stream = avformat_new_stream(s->Format, nullptr);
  s->Codec = avcodec_alloc_context3(codec);
  if (!s->Stream || !s->Codec) return fail("out of memory");
  s->Codec->width = i_Settings.Width;
  s->Codec->height = i_Settings.Height;
  // One tick is one frame, which lets AddFrame use a plain counter as the timestamp.
  s->Codec->time_base = AVRational{1, i_Settings.FrameRate};
  s->Codec->framerate = AVRational{i_Settings.FrameRate, 1};
  s->Codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most two seconds between key frames, for example 60 frames at 30 per second; this bounds
  // how far a seek has to decode.
  s->Codec->gop_size = i_Settings.FrameRate * 2;
  s->Codec->max_b_frames = 2;
  if (codec->id == AV_CODEC_ID_H264) {
    // These options belong to the particular encoder. The results are not checked, so an encoder
    // that does not know them still opens with its own settings.
    av_opt_set(s->Codec->priv_data, "preset", "slow", 0);
    av_opt_set_int(s->Codec->priv_data, "crf", i_Settings.Quality, 0);
  } else {
    // Quality has no effect on this branch; the rate is fixed in bits per second.
    s->Codec->bit_rate = 400'000;
  }
  // MP4 stores the codec's setup data once in the file header instead of in the stream. The flag
  // must be set before avcodec_open2, which produces that data.
  if (s->Format->oformat->flags & AVFMT_GLOBALHEADER) s->Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  code = avcodec_open2(s->Codec, codec, nullptr);
  if (code < 0) return fail("cannot start the encoder", code);
  code = avcodec_parameters_from_context(s->Stream->codecpar, s->Codec);
  if (code < 0) return fail("bad codec parameters", code);
  // Only a wish: avformat_write_header may choose another time base for the stream, which is why
  // Drain rescales each packet.
  s->Stream->time_base = s->Codec->time_base;
  code = avio_open(&s->Format->pb, i_Path.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) return fail("cannot write the file", code);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);  // the index first: playable while it downloads
  code = avformat_write_header(s->Format, &options);
  // The header call leaves the options it did not use in the dictionary, so it is freed before the
  // result is looked at.
  av_dict_free(&options);
  if (code < 0) return fail("cannot write the MP4 header", code);
  s->HeaderWritten = true;

  s->Frame = av_frame_alloc();
  s->Packet = av_packet_alloc();
  if (!s->Frame || !s->Packet) return fail("out of memory");
  s->Frame->format = s->Codec->pix_fmt;
  s->Frame->width = i_Settings.Width;
  s->Frame->height = i_Settings.Height;
  // Format and size must be set first, as the buffer is laid out from them; 0 lets FFmpeg pick the
  // alignment for the processor.
  code = av_frame_get_buffer(s->Frame, 0);
  if (code < 0) return fail("out of memory", code);
  s->Rgba = av_frame_alloc();
  if (!s->Rgba) return fail("out of memory");
  s->Rgba->format = AV_PIX_FMT_RGBA;
  s->Rgba->width = i_Settings.Width;
  s->Rgba->height = i_Settings.Height;
  code = av_frame_get_buffer(s->Rgba, 0);
  if (code < 0) return fail("out of memory", code);
  s->Scaler = sws_getContext(i_Settings.Width, i_Settings.Height, AV_PIX_FMT_RGBA, i_Settings.Width,
                             i_Settings.Height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!s->Scaler) return fail("cannot convert RGBA to YUV");
  m_State = std::move(s);
  return true;
}

bool VideoEncoder::AddFrame(std::span<const uint8_t> i_Rgba) {
  if (!m_State) {
    m_Error = "no clip is open";
    return false;
  }
  State& s = *m_State;
  // The cast comes first so that the product is computed in size_t. A 640 x 360 picture needs
  // 921,600 bytes.
  const size_t expected = static_cast<size_t>(s.Settings.Width) * s.Settings.Height * 4;
  if (i_Rgba.size() != expected) {
    m_Error = fmt::format("{}: a frame of {} bytes, expected {}", s.Path.string(), i_Rgba.size(), expected);
    return false;
  }
  // The encoder may still hold a reference to the previous picture; in that case this gives the
  // frame a new buffer, so the old pixels are not overwritten.
  int code = av_frame_make_writable(s.Frame);
  if (code < 0) {
    m_Error = fmt::format("{}: out of memory ({})", s.Path.string(), video_detail::ErrorText(code));
    return false;
  }
  // The converter reads whole vector registers: the frame goes through a padded buffer.
  const size_t row = static_cast<size_t>(s.Settings.Width) * 4;
  // Copied row by row because linesize can exceed the row: 10 pixels are 40 bytes, but the padded
  // row may take 64.
  for (int y = 0; y < s.Settings.Height; ++y)
    std::memcpy(s.Rgba->data[0] + static_cast<ptrdiff_t>(y) * s.Rgba->linesize[0], &i_Rgba[row * y], row);
  sws_scale(s.Scaler, s.Rgba->data, s.Rgba->linesize, 0, s.Settings.Height, s.Frame->data, s.Frame->linesize);
  s.Frame->pts = s.NextPts++;
  code = avcodec_send_frame(s.Codec, s.Frame);
  if (code < 0) {
    m_Error = fmt::format("{}: cannot encode a frame ({})", s.Path.string(), video_detail::ErrorText(code));
    return false;
  }
  return Drain();
}

// One frame sent may yield no packet or several, so this loops until the encoder has nothing more
// to give. Call it after each send, the flush included.
bool VideoEncoder::Drain() {
  State& s = *m_State;
  for (;;) {
    int code = avcodec_receive_packet(s.Codec, s.Packet);
    // Without a flush the encoder may hold frames back (EAGAIN); with one it ends with EOF.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) {
      m_Error = fmt::format("{}: cannot encode ({})", s.Path.string(), video_detail::ErrorText(code));
      return false;
    }
    // One frame long each: the last frame would otherwise last nothing and be cut by the
    // file's edit list.
    if (s.Packet->duration <= 0) s.Packet->duration = 1;
    // Scales pts, dts and duration together, so the duration must be set before. From 1/30 to
    // 1/15360, for example, pts 3 becomes 1536.
    av_packet_rescale_ts(s.Packet, s.Codec->time_base, s.Stream->time_base);
    s.Packet->stream_index = s.Stream->index;
    // Takes over the packet's data and leaves the packet blank, so the same one can be filled
    // again without an unref.
    code = av_interleaved_write_frame(s.Format, s.Packet);
    if (code < 0) {
      m_Error = fmt::format("{}: cannot write ({})", s.Path.string(), video_detail::ErrorText(code));
      return false;
    }
  }
}

// Closes the clip whether or not it succeeds; a second call returns false because m_State is gone.
bool VideoEncoder::Finish() {
  if (!m_State) {
    m_Error = "no clip is open";
    return false;
  }
  State& s = *m_State;
  // A null frame tells the encoder that no more input follows, so it releases the frames it held
  // back. The trailer has to wait for those packets.
  int code = avcodec_send_frame(s.Codec, nullptr);
  bool ok = code >= 0 && Drain();
  if (ok) {
    code = av_write_trailer(s.Format);
    if (code < 0) {
      m_Error = fmt::format("{}: cannot finish the file ({})", s.Path.string(), video_detail::ErrorText(code));
      ok = false;
    }
  }
  m_State.reset();
  return ok;
}

}  // namespace engine
