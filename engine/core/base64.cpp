/*
 * Converts bytes to base64 text and back by regrouping bits. Three bytes form a 24-bit number that
 * is cut into four 6-bit indices into the alphabet, and decoding shifts the indices back together.
 * The decoder classifies each character through a 256-entry table built from the same alphabet at
 * compile time. It makes one pass, stops at the first error and then returns no partial output.
 */
#include "engine/core/base64.h"

#include <fmt/format.h>

#include <array>

namespace engine {
namespace {

constexpr std::string_view k_Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Negative, so they cannot collide with the digit values 0 to 63.
constexpr int8_t k_Invalid = -1, k_Space = -2, k_Pad = -3;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = k_Invalid;
  for (size_t i = 0; i < k_Alphabet.size(); ++i) table[static_cast<uint8_t>(k_Alphabet[i])] = static_cast<int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<uint8_t>(c)] = k_Space;
  table[static_cast<uint8_t>('=')] = k_Pad;
  return table;
}
constexpr std::array<int8_t, 256> k_Table = MakeTable();

// A null o_Error means the caller does not want the message.
bool Fail(std::string* o_Error, std::string i_Message) {
  if (o_Error) *o_Error = std::move(i_Message);
  return false;
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> i_Bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((i_Bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  // Example: "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
  for (; i + 2 < i_Bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{i_Bytes[i]} << 16) | (uint32_t{i_Bytes[i + 1]} << 8) | i_Bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(k_Alphabet[(v >> shift) & 63]);
  }
  const size_t rest = i_Bytes.size() - i;
  if (rest > 0) {
    // One or two bytes remain; the missing low bits stay zero. The single byte 0x4D gives 19 and
    // 16, so "TQ==".
    uint32_t v = uint32_t{i_Bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{i_Bytes[i + 1]} << 8;
    out.push_back(k_Alphabet[(v >> 18) & 63]);
    out.push_back(k_Alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? k_Alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view i_Text, std::string* o_Error) {
  std::vector<uint8_t> out;
  out.reserve(i_Text.size() / 4 * 3);
  uint32_t acc = 0;
  int digits = 0;   // sextets in the current quantum
  int padding = 0;  // '=' seen so far; only more padding and whitespace may follow
  for (size_t at = 0; at < i_Text.size(); ++at) {
    // The cast keeps bytes above 127 from becoming negative indices where char is signed.
    const int8_t v = k_Table[static_cast<uint8_t>(i_Text[at])];
    if (v == k_Space) continue;
    if (v == k_Invalid) {
      Fail(o_Error, fmt::format("base64: character {:#04x} at offset {} is not base64",
                                static_cast<uint8_t>(i_Text[at]), at));
      return std::nullopt;
    }
    if (v == k_Pad) {
      // Padding completes a quantum of two or three sextets, never starts one.
      if (digits + padding < 2) {
        Fail(o_Error, fmt::format("base64: padding at offset {} comes too early", at));
        return std::nullopt;
      }
      // In "TQ===" the third '=' makes 3 + 2 = 5, more than a group holds.
      if (++padding + digits > 4) {
        Fail(o_Error, fmt::format("base64: too much padding at offset {}", at));
        return std::nullopt;
      }
      continue;
    }
    if (padding > 0) {
      Fail(o_Error, fmt::format("base64: data at offset {} follows padding", at));
      return std::nullopt;
    }
    // acc is cleared after every fourth digit, so it holds at most 24 bits.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++digits == 4) {
      out.push_back(static_cast<uint8_t>(acc >> 16));
      out.push_back(static_cast<uint8_t>(acc >> 8));
      out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      digits = 0;
    }
  }
  // Padding may be left out altogether but not in part: "TQ" passes, "TQ=" does not.
  if (padding > 0 && digits + padding != 4) {
    Fail(o_Error, "base64: the padding does not complete the last group");
    return std::nullopt;
  }
  // A lone digit carries 6 bits, too few for a byte.
  if (digits == 1) {
    Fail(o_Error, fmt::format("base64: the text ends in a lone character ({} characters of data)",
                              i_Text.size()));
    return std::nullopt;
  }
  // Two digits hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and 1232 >> 4 is
  // 0x4D. Three digits hold 18 bits with 2 of filler.
  if (digits == 2) out.push_back(static_cast<uint8_t>(acc >> 4));
  if (digits == 3) {
    out.push_back(static_cast<uint8_t>(acc >> 10));
    out.push_back(static_cast<uint8_t>(acc >> 2));
  }
  return out;
}

}  // namespace engine
