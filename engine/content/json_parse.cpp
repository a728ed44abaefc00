#include "engine/content/json_parse.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// A JSON pointer token: "~" and "/" are escaped as "~0" and "~1".
std::string EscapeToken(std::string_view i_Key) {
  std::string token;
  token.reserve(i_Key.size());
  for (char c : i_Key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

// One pass over the text before the document is built: stops at the first value nested past
// the limit and finds the first key an object repeats (the parser would keep only its last
// value). Each open container keeps only its own keys and its current position, so memory stays
// linear in the text whatever its shape; pointers are built only for the message.
class JsonChecker {
 public:
  explicit JsonChecker(int i_MaxDepth) : m_MaxDepth(i_MaxDepth) {}

  enum class eStop { None, TooDeep, Duplicate, Syntax };
  eStop Stop = eStop::None;
  std::string Pointer;       // where the check stopped
  std::size_t Byte = 0;      // the parser's position when it stopped
  std::string SyntaxDetail;  // the parser's own explanation of a syntax error

  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(nlohmann::json::number_integer_t) { return Value(); }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(); }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(); }
  bool string(std::string&) { return Value(); }
  bool binary(nlohmann::json::binary_t&) { return Value(); }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& i_Key) {
    Frame& frame = m_Frames.back();
    frame.Key = i_Key;
    if (frame.Keys.insert(i_Key).second) return true;
    Stop = eStop::Duplicate;
    Pointer = CurrentPointer();
    return false;
  }
  bool parse_error(std::size_t i_Byte, const std::string&, const nlohmann::detail::exception& i_Error) {
    Stop = eStop::Syntax;
    Byte = i_Byte;
    // Keep the parser's explanation, without its prefix and position.
    std::string detail = i_Error.what();
    if (const std::size_t at = detail.find("column "); at != std::string::npos) {
      if (const std::size_t colon = detail.find(": ", at); colon != std::string::npos) {
        detail = detail.substr(colon + 2);
      }
    }
    SyntaxDetail = std::move(detail);
    return false;
  }

 private:
  struct Frame {
    bool IsObject = false;
    std::size_t Index = 0;  // array: the next element's index
    std::string Key;        // object: the current member's key
    std::unordered_set<std::string> Keys;
  };

  std::string CurrentPointer() const {
    std::string pointer;
    for (const Frame& frame : m_Frames) {
      pointer += '/';
      pointer += frame.IsObject ? EscapeToken(frame.Key) : std::to_string(frame.Index == 0 ? 0 : frame.Index - 1);
    }
    return pointer;
  }
  void Advance() {
    if (!m_Frames.empty() && !m_Frames.back().IsObject) ++m_Frames.back().Index;
  }
  bool Value() {
    Advance();
    return true;
  }
  bool Open(bool i_IsObject) {
    Advance();
    if (static_cast<int>(m_Frames.size()) >= m_MaxDepth) {
      Stop = eStop::TooDeep;
      Pointer = CurrentPointer();
      return false;
    }
    m_Frames.push_back(Frame{i_IsObject});
    return true;
  }
  bool Close() {
    m_Frames.pop_back();
    return true;
  }

  int m_MaxDepth;
  std::vector<Frame> m_Frames;
};

std::string SizeText(std::size_t i_Bytes) {
  if (i_Bytes >= (std::size_t{1} << 20)) return fmt::format("{:.1f} MB", static_cast<double>(i_Bytes) / (1 << 20));
  if (i_Bytes >= 1024) return fmt::format("{:.1f} KB", static_cast<double>(i_Bytes) / 1024);
  return fmt::format("{} bytes", i_Bytes);
}

void LineAndColumn(std::string_view i_Text, std::size_t i_Offset, int& o_Line, int& o_Column) {
  i_Offset = std::min(i_Offset, i_Text.size());
  o_Line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < i_Offset; ++i) {
    if (i_Text[i] == '\n') {
      ++o_Line;
      lineStart = i + 1;
    }
  }
  o_Column = static_cast<int>(i_Offset - lineStart) + 1;
}

// Appends a value's text to io_Text, stopping once io_Text is past i_MaxChars.
void AppendShort(const nlohmann::json& i_Value, std::size_t i_MaxChars, std::string& io_Text) {
  if (io_Text.size() > i_MaxChars) return;
  if (i_Value.is_array()) {
    io_Text += '[';
    bool first = true;
    for (const nlohmann::json& item : i_Value) {
      if (io_Text.size() > i_MaxChars) return;
      if (!first) io_Text += ',';
      first = false;
      AppendShort(item, i_MaxChars, io_Text);
    }
    io_Text += ']';
  } else if (i_Value.is_object()) {
    io_Text += '{';
    bool first = true;
    for (const auto& [key, item] : i_Value.items()) {
      if (io_Text.size() > i_MaxChars) return;
      if (!first) io_Text += ',';
      first = false;
      io_Text += nlohmann::json(key.substr(0, i_MaxChars)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      io_Text += ':';
      AppendShort(item, i_MaxChars, io_Text);
    }
    io_Text += '}';
  } else if (i_Value.is_string()) {
    const std::string& text = i_Value.get_ref<const std::string&>();
    io_Text += nlohmann::json(text.substr(0, i_MaxChars + 1)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    io_Text += i_Value.dump();
  }
}

}  // namespace

nlohmann::json ParseJson(std::string_view i_Text, const std::string& i_Source, const JsonLimits& i_Limits) {
  if (i_Text.size() > i_Limits.MaxBytes) {
    throw ContentError(i_Source, 0, 0, fmt::format("at most {} of JSON", SizeText(i_Limits.MaxBytes)),
                       fmt::format("{} bytes", i_Text.size()));
  }
  JsonChecker checker(i_Limits.MaxDepth);
  if (!nlohmann::json::sax_parse(i_Text, &checker)) {
    switch (checker.Stop) {
      case JsonChecker::eStop::TooDeep:
        throw ContentError(i_Source, checker.Pointer,
                           fmt::format("values nested at most {} deep", i_Limits.MaxDepth),
                           "a deeper array or object");
      case JsonChecker::eStop::Duplicate:
        throw ContentError(i_Source, checker.Pointer, "each key once in its object",
                           "a key repeated (only the last value would count)");
      default: {
        // The parser's byte counts the characters read, the offending one included.
        int line = 0, column = 0;
        LineAndColumn(i_Text, checker.Byte > 0 ? checker.Byte - 1 : 0, line, column);
        throw ContentError(i_Source, line, column, "valid JSON", checker.SyntaxDetail);
      }
    }
  }
  return nlohmann::json::parse(i_Text);
}

nlohmann::json ParseJsonFile(const std::string& i_Path, const JsonLimits& i_Limits) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(i_Path, error);
  if (std::filesystem::is_directory(status)) {
    throw ContentError(i_Path, 0, 0, "a JSON file", "a folder");
  }
  if (!std::filesystem::exists(status)) {
    throw ContentError(i_Path, 0, 0, "a readable JSON file", "no such file");
  }
  // A device or a pipe could hand out bytes without end or block the reader.
  if (!std::filesystem::is_regular_file(status)) {
    throw ContentError(i_Path, 0, 0, "a JSON file", "a device, pipe or socket");
  }
  std::ifstream stream(i_Path, std::ios::binary);
  if (!stream) {
    throw ContentError(i_Path, 0, 0, "a readable JSON file", std::error_code(errno, std::generic_category()).message());
  }
  // Read one byte past the limit: enough to know the file is too large, whatever it claims.
  std::string text;
  const std::size_t cap = i_Limits.MaxBytes + 1;
  const std::uintmax_t size = std::filesystem::file_size(i_Path, error);
  if (!error && size > i_Limits.MaxBytes) {
    throw ContentError(i_Path, 0, 0, fmt::format("at most {} of JSON", SizeText(i_Limits.MaxBytes)),
                       fmt::format("{} bytes", size));
  }
  char buffer[64 * 1024];
  while (text.size() < cap && (stream.read(buffer, sizeof buffer), stream.gcount() > 0)) {
    text.append(buffer, static_cast<std::size_t>(stream.gcount()));
  }
  if (stream.bad()) throw ContentError(i_Path, 0, 0, "a readable JSON file", "a read error");
  return ParseJson(text, i_Path, i_Limits);
}

std::string DescribeJson(const nlohmann::json& i_Value, std::size_t i_MaxChars) {
  if (i_Value.is_discarded()) return "nothing";
  std::string text;
  AppendShort(i_Value, i_MaxChars, text);
  if (text.size() <= i_MaxChars) return text;
  if (i_Value.is_string()) return text.substr(0, i_MaxChars - 4) + "...\"";
  if (i_Value.is_array()) return fmt::format("an array of {} items", i_Value.size());
  if (i_Value.is_object()) return fmt::format("an object of {} members", i_Value.size());
  return text.substr(0, i_MaxChars) + "...";
}

}  // namespace engine
