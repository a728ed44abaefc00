/*
 * Checks that clips can be read and written. The shipped clip is decoded to the end, compared with
 * itself over time and rewound; unreadable files must fail with a message that names them. The
 * encoder is checked by writing a small clip of known colours and decoding it again, so that test
 * depends on both classes. Pictures are compared by average difference or with wide limits,
 * because compression does not keep exact values.
 */
#include "engine/video/video_decoder.h"
#include "engine/video/video_encoder.h"

#include "video_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Average difference per colour channel on the 0 to 255 scale, with alpha left out. If only red
// differs, by 3 in each pixel, the result is 1. i_B is indexed by i_A's size, so both frames must
// be equally large.
double MeanDifference(const engine::VideoFrame& i_A, const engine::VideoFrame& i_B) {
  double sum = 0.0;
  for (size_t i = 0; i < i_A.Rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum += std::abs(int(i_A.Rgba[i + c]) - int(i_B.Rgba[i + c]));
  return sum / static_cast<double>(i_A.Rgba.size() / 4 * 3);
}

TEST(VideoDecoder, ShippedClipDecodesFramesThatChangeOverTime) {
  engine::VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(video_test::ShippedClip())) << decoder.Error();
  EXPECT_GT(decoder.Width(), 0);
  EXPECT_GT(decoder.Height(), decoder.Width());  // a portrait phone clip
  EXPECT_GT(decoder.FrameRate(), 10.0);

  std::vector<engine::VideoFrame> frames;
  engine::VideoFrame frame;
  while (decoder.ReadFrame(frame)) frames.push_back(frame);
  // ReadFrame returns false both at the end and on failure; an empty error text tells that this
  // was the end.
  EXPECT_TRUE(decoder.Error().empty()) << decoder.Error();
  ASSERT_GE(frames.size(), 24u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GT(frames[i].Time, frames[i - 1].Time) << "frame " << i;
    ASSERT_EQ(frames[i].Rgba.size(), static_cast<size_t>(decoder.Width()) * decoder.Height() * 4);
  }
  // A frame's time is when it starts, so one frame length is added to the last one to reach the
  // end of the clip.
  EXPECT_NEAR(frames.back().Time + 1.0 / decoder.FrameRate(), decoder.Duration(), 0.2);
  // The game moves: a second later the picture is clearly another one, and it is not blank.
  const size_t oneSecond = static_cast<size_t>(decoder.FrameRate());
  EXPECT_GT(MeanDifference(frames[0], frames[oneSecond]), 2.0);
  EXPECT_GT(MeanDifference(frames[0], frames.back()), 2.0);
  engine::VideoFrame black = frames[0];
  // This zeroes alpha as well, which does not count in the difference.
  std::fill(black.Rgba.begin(), black.Rgba.end(), 0);
  EXPECT_GT(MeanDifference(frames[0], black), 20.0);

  // Starting over gives the first frame again.
  ASSERT_TRUE(decoder.Rewind()) << decoder.Error();
  engine::VideoFrame again;
  ASSERT_TRUE(decoder.ReadFrame(again));
  EXPECT_NEAR(again.Time, frames[0].Time, 1e-6);
  // Rewinding must bring back the same picture as well as the same time.
  EXPECT_LT(MeanDifference(again, frames[0]), 0.5);
}

TEST(VideoDecoder, FilesThatAreNotVideosAreRefusedByName) {
  const std::filesystem::path missing = video_test::TempPath("no_such_clip.mp4");
  const std::filesystem::path text = video_test::WriteFile("text.mp4", "this is not a video at all");
  const std::filesystem::path broken = video_test::WriteFile("broken.mp4", video_test::BrokenMp4Bytes());
  for (const auto& path : {missing, text, broken}) {
    // A new decoder for each path, so no error text is left over from the file before.
    engine::VideoDecoder decoder;
    engine::VideoFrame frame;
    const bool opened = decoder.Open(path);
    // A header that looks right may open; then the first frame is what fails.
    const bool readable = opened && decoder.ReadFrame(frame);
    EXPECT_FALSE(readable) << path;
    if (!opened) {
      EXPECT_NE(decoder.Error().find(path.string()), std::string::npos) << decoder.Error();
    }
  }
}

TEST(VideoEncoder, WrittenClipReadsBackWithItsColoursAndTiming) {
  const std::filesystem::path path = video_test::TempPath("encoder_roundtrip.mp4");
  engine::VideoEncoder encoder;
  engine::VideoEncoderSettings settings;
  settings.Width = 64;
  settings.Height = 96;
  settings.FrameRate = 20;
  settings.Quality = 18;
  ASSERT_TRUE(encoder.Open(path, settings)) << encoder.Error();
  // Ten red frames, then ten blue ones.
  std::vector<uint8_t> rgba(64 * 96 * 4);
  for (int f = 0; f < 20; ++f) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      // Frames 0 to 9 are red and 10 to 19 blue.
      rgba[i] = f < 10 ? 220 : 20;
      rgba[i + 1] = 30;
      rgba[i + 2] = f < 10 ? 20 : 220;
      rgba[i + 3] = 255;
    }
    ASSERT_TRUE(encoder.AddFrame(rgba)) << encoder.Error();
  }
  // 10 bytes instead of 64 * 96 * 4 = 24576. The refused frame must leave no trace: the clip still
  // finishes and reads back with 20 frames.
  EXPECT_FALSE(encoder.AddFrame(std::vector<uint8_t>(10)));  // a frame of the wrong size
  // The file has to be finished before the decoder below opens it.
  ASSERT_TRUE(encoder.Finish()) << encoder.Error();

  engine::VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(path)) << decoder.Error();
  EXPECT_EQ(decoder.Width(), 64);
  EXPECT_EQ(decoder.Height(), 96);
  EXPECT_NEAR(decoder.FrameRate(), 20.0, 0.01);
  std::vector<engine::VideoFrame> frames;
  engine::VideoFrame frame;
  while (decoder.ReadFrame(frame)) frames.push_back(frame);
  ASSERT_EQ(frames.size(), 20u);
  // At 20 frames a second, frame 5 starts at 5 / 20 = 0.25 seconds.
  EXPECT_NEAR(frames[5].Time, 0.25, 1e-3);
  // The middle pixel, column 32 of row 48. Frames 2 and 17 are well away from the colour change at
  // frame 10.
  const uint8_t* first = &frames[2].Rgba[(48 * 64 + 32) * 4];
  const uint8_t* last = &frames[17].Rgba[(48 * 64 + 32) * 4];
  // Lossy coding shifts the colours, so 220 only has to stay above 180 and 20 below 60.
  EXPECT_GT(first[0], 180);
  EXPECT_LT(first[2], 60);
  EXPECT_LT(last[0], 60);
  EXPECT_GT(last[2], 180);
  std::filesystem::remove(path);
}

TEST(VideoEncoder, RefusesOddSizes) {
  engine::VideoEncoder encoder;
  engine::VideoEncoderSettings settings;
  settings.Width = 63;
  settings.Height = 96;
  EXPECT_FALSE(encoder.Open(video_test::TempPath("odd.mp4"), settings));
  // The message has to quote the refused size.
  EXPECT_NE(encoder.Error().find("63x96"), std::string::npos);
}

}  // namespace
