/*
 * Checks EncodeBase64 and DecodeBase64 against fixed pairs, against each other on long wrapped
 * text, and on malformed input. A refused text gives an empty result and a reason in the optional
 * error string.
 */
#include "engine/core/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view i_Text) { return {i_Text.begin(), i_Text.end()}; }

TEST(Base64, KnownVectorsRoundTrip) {
  // RFC 4648 test vectors: every tail length, padded.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(engine::EncodeBase64(Bytes(plain)), encoded);
    const auto decoded = engine::DecodeBase64(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
  }
}

TEST(Base64, AllByteValuesSurviveWrappedText) {
  // 769 bytes are 256 full groups and one byte over, so the text ends in padding. Stepping by 7,
  // which shares no factor with 256, makes every byte value occur.
  std::vector<uint8_t> all(256 * 3 + 1);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7 + 3);
  std::string text = engine::EncodeBase64(all);
  std::string wrapped;
  // Lines of 76 characters with CRLF ends, and the blank and tab added below, require the decoder
  // to skip whitespace anywhere.
  for (size_t at = 0; at < text.size(); at += 76) wrapped += text.substr(at, 76) + "\r\n";
  const auto decoded = engine::DecodeBase64(" " + wrapped + "\t");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, all);
}

TEST(Base64, MalformedTextIsRefusedWithItsOffset) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Zm9v!mFy", "offset 4"},      // not in the alphabet
      {"<html>", "offset 0"},        // an error page instead of the body
      {"Zm9vY", "lone character"},   // one sextet cannot make a byte
      {"=Zm9", "too early"},         // padding first
      {"Zm==Zm9v", "follows padding"},
      {"Zm8", ""},                   // unpadded tails are fine
      {"Zg=", "does not complete"},
      {"Zm9v====", "too early"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    const auto decoded = engine::DecodeBase64(text, &error);
    // An empty message marks a text that must decode.
    if (message.empty()) {
      EXPECT_TRUE(decoded) << text;
      continue;
    }
    EXPECT_FALSE(decoded) << text;
    // Only a fragment is matched, so the rest of the wording may change.
    EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
  }
}

}  // namespace
