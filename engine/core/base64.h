#pragma once
// Base64 text (RFC 4648, standard alphabet) to bytes and back. Decoding skips whitespace and line
// breaks, so wrapped text reads as well as one line, and refuses anything else that is not part
// of the alphabet or misplaced padding, naming the offset of the first bad character.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string EncodeBase64(std::span<const uint8_t> i_Bytes);
// Empty optional and o_Error set when the text is not base64.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view i_Text, std::string* o_Error = nullptr);

}  // namespace engine
