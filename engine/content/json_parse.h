#pragma once
// Parses JSON that comes from outside the code (content files, remote bodies, stored values)
// with limits checked before the document is built, so a hostile text costs bounded time,
// memory and stack: too large, nested too deep, broken or with a key repeated in one object is a
// ContentError naming the source.
#include "engine/content/content_error.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  std::size_t MaxBytes = std::size_t{4} << 20;  // the whole text, in bytes
  int MaxDepth = 64;                            // arrays and objects inside one another
};

// i_Source names the text in errors (a file path or a URL). Throws ContentError: too large (before
// any parsing), too deep (at the first value past the limit, with its line and column), not valid
// JSON (line and column) or a key repeated in one object (its JSON pointer).
nlohmann::json ParseJson(std::string_view i_Text, const std::string& i_Source,
                         const JsonLimits& i_Limits = {});

// Reads and parses a file with the same limits; a missing file, a folder or an unreadable file is
// a ContentError naming it. The size is checked before the file is read.
nlohmann::json ParseJsonFile(const std::string& i_Path, const JsonLimits& i_Limits = {});

// A short text of a value for messages: at most about i_MaxChars characters, built without
// serialising the whole value (a huge or deep value costs no more than a small one).
std::string DescribeJson(const nlohmann::json& i_Value, std::size_t i_MaxChars = 60);

}  // namespace engine
