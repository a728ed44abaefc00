/*
 * Checks parsed JSON against what a record asks for and reports each mismatch with its file and
 * JSON pointer. A reader covers one object; readers for nested objects share its State, where each
 * member asked for and each object opened is noted by pointer. Finish then walks the tree and
 * warns about members that were not asked for, so it belongs after all reads. Readers keep a plain
 * pointer into the caller's JSON, which must outlive them. The constructors of ContentError, which
 * build the message text, are here too.
 */
#include "engine/content/content_reader.h"

#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string PointerText(const std::string& i_Pointer) {
  return i_Pointer.empty() ? "(root)" : i_Pointer;
}

std::string PlaceText(int i_Line, int i_Column) {
  if (i_Line <= 0) return {};
  return fmt::format(": line {}, column {}", i_Line, i_Column);
}

// A JSON pointer token: "~" and "/" are escaped as "~0" and "~1".
std::string EscapeToken(std::string_view i_Key) {
  std::string token;
  token.reserve(i_Key.size());
  // One pass over the source characters, so an added "~" is not escaped again: "a/b~c" becomes
  // "a~1b~0c".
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

// -1 marks a character that is not a hex digit; ReadColour tests for it.
int HexDigit(char i_Char) {
  if (i_Char >= '0' && i_Char <= '9') return i_Char - '0';
  if (i_Char >= 'a' && i_Char <= 'f') return i_Char - 'a' + 10;
  if (i_Char >= 'A' && i_Char <= 'F') return i_Char - 'A' + 10;
  return -1;
}

}  // namespace

// The base class is initialised first, so the message is built before the strings are moved into
// the fields. It reads like "a.json: /Max: expected a number, got nothing".
ContentError::ContentError(std::string i_File, std::string i_Pointer, std::string i_Expected,
                           std::string i_Got)
    : std::runtime_error(i_File + ": " + PointerText(i_Pointer) + ": expected " + i_Expected +
                         ", got " + i_Got),
      File(std::move(i_File)),
      Pointer(std::move(i_Pointer)),
      Expected(std::move(i_Expected)),
      Got(std::move(i_Got)) {}

// Pointer stays empty here, since a file that did not parse has no members to point at.
ContentError::ContentError(std::string i_File, int i_Line, int i_Column, std::string i_Expected,
                           std::string i_Got)
    : std::runtime_error(i_File + PlaceText(i_Line, i_Column) + ": expected " + i_Expected +
                         ", got " + i_Got),
      File(std::move(i_File)),
      Expected(std::move(i_Expected)),
      Got(std::move(i_Got)),
      Line(i_Line),
      Column(i_Column) {}

// Shared by a reader and every reader made below it, so Finish sees what each of them read.
struct ContentReader::State {
  std::string File;
  std::unordered_set<std::string> Visited;  // pointers of members asked for
  std::unordered_set<std::string> Records;  // pointers of objects read field by field
  // Pointers already reported, so a second Finish does not repeat a warning.
  std::unordered_set<std::string> Warned;
};

ContentReader::ContentReader(const nlohmann::json& i_Json, std::string i_File,
                             std::string i_Pointer)
    : m_State(std::make_shared<State>()), m_Json(&i_Json), m_Pointer(std::move(i_Pointer)) {
  // Set before the check, because Throw takes the file name from the shared state.
  m_State->File = std::move(i_File);
  if (!i_Json.is_object()) Throw(m_Pointer, "an object", i_Json);
  m_State->Records.insert(m_Pointer);
}

ContentReader::ContentReader(std::shared_ptr<State> i_State, const nlohmann::json& i_Json,
                             std::string i_Pointer)
    : m_State(std::move(i_State)), m_Json(&i_Json), m_Pointer(std::move(i_Pointer)) {
  if (!i_Json.is_object()) Throw(m_Pointer, "an object", i_Json);
  // Lets Finish look inside this object; without the entry its unknown fields would pass silently.
  m_State->Records.insert(m_Pointer);
}

nlohmann::json ContentReader::LoadFile(const std::filesystem::path& i_Path) {
  return ParseJsonFile(i_Path.string());
}

ContentReader ContentReader::Child(const char* i_Key) const {
  // Static because the returned reader keeps a pointer to it after this call ends.
  static const nlohmann::json k_Empty = nlohmann::json::object();
  const nlohmann::json* node = Member(i_Key);
  return ContentReader(m_State, node ? *node : k_Empty, MemberPointer(i_Key));
}

// Does not mark the member as visited, so a field that is tested here but not read still gets a
// warning from Finish.
bool ContentReader::Has(const char* i_Key) const { return m_Json->contains(i_Key); }

const std::string& ContentReader::File() const { return m_State->File; }

void ContentReader::Fail(const char* i_Key, std::string_view i_Expected) const {
  const auto it = m_Json->find(i_Key);
  throw ContentError(m_State->File, MemberPointer(i_Key), std::string(i_Expected),
                     it == m_Json->end() ? "nothing" : Describe(*it));
}

// Null means that the key is absent. An explicit JSON null is returned as a node, so it meets the
// type checks instead of keeping the default.
const nlohmann::json* ContentReader::Member(const char* i_Key) const {
  const auto it = m_Json->find(i_Key);
  if (it == m_Json->end()) return nullptr;
  m_State->Visited.insert(MemberPointer(i_Key));
  return &*it;
}

// "Max" in the object at "/Path/2" gives "/Path/2/Max". Finish builds its pointers the same way,
// and the two must match for its lookups to work.
std::string ContentReader::MemberPointer(const char* i_Key) const {
  return m_Pointer + "/" + EscapeToken(i_Key);
}

void ContentReader::Finish() {
  struct Walker {
    State& Shared;
    void Walk(const nlohmann::json& i_Node, const std::string& i_Pointer) {
      if (i_Node.is_object()) {
        // An object that no reader was opened on has no notes on its fields, so nothing in it is
        // reported.
        if (!Shared.Records.contains(i_Pointer)) return;
        for (const auto& [key, value] : i_Node.items()) {
          const std::string pointer = i_Pointer + "/" + EscapeToken(key);
          if (Shared.Visited.contains(pointer)) {
            Walk(value, pointer);
          } else if (Shared.Warned.insert(pointer).second) {
            // The walk does not go below an unknown member, so a whole misspelt section gives one
            // warning.
            Log::Warning("{}: {}: unknown field, ignored", Shared.File, pointer);
          }
        }
      } else if (i_Node.is_array()) {
        // Elements are not marked one by one; being in a visited array is enough, and the walk
        // goes on to find records among them.
        for (std::size_t i = 0; i < i_Node.size(); ++i) {
          Walk(i_Node[i], i_Pointer + "/" + std::to_string(i));
        }
      }
    }
  };
  Walker{*m_State}.Walk(*m_Json, m_Pointer);
}

std::string ContentReader::Describe(const nlohmann::json& i_Value) { return DescribeJson(i_Value); }

// Takes the full pointer because the bad value may lie deeper than this reader, such as one
// element of an array.
void ContentReader::Throw(const std::string& i_Pointer, std::string i_Expected,
                          const nlohmann::json& i_Value) const {
  throw ContentError(m_State->File, i_Pointer, std::move(i_Expected), Describe(i_Value));
}

bool ContentReader::ReadBool(const nlohmann::json& i_Node, const std::string& i_Pointer) const {
  if (!i_Node.is_boolean()) Throw(i_Pointer, "true or false", i_Node);
  return i_Node.get<bool>();
}

double ContentReader::ReadNumber(const nlohmann::json& i_Node, const std::string& i_Pointer,
                                 double i_Min, double i_Max) const {
  if (!i_Node.is_number()) Throw(i_Pointer, "a number", i_Node);
  const double value = i_Node.get<double>();
  // Both bounds are allowed. The negated form also refuses NaN, which fails every comparison. For
  // a float field the bounds are the float limits, so 1e39 is refused before it is narrowed.
  if (!(value >= i_Min && value <= i_Max)) {
    Throw(i_Pointer, fmt::format("a number in [{}, {}]", i_Min, i_Max), i_Node);
  }
  return value;
}

std::string ContentReader::ReadString(const nlohmann::json& i_Node,
                                      const std::string& i_Pointer) const {
  if (!i_Node.is_string()) Throw(i_Pointer, "a string", i_Node);
  return i_Node.get<std::string>();
}

bool ContentReader::ReadColour(const nlohmann::json& i_Node, const std::string& i_Pointer,
                               glm::vec4& o_Colour) const {
  // Not an error: the caller goes on to try the array form.
  if (!i_Node.is_string()) return false;
  const std::string& text = i_Node.get_ref<const std::string&>();
  bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  // Alpha starts at 1, which "#RRGGBB" leaves untouched.
  glm::vec4 colour(0.f, 0.f, 0.f, 1.f);
  // Each step reads one pair of digits after the "#": "#FF8000" gives 255, 128 and 0, so about (1,
  // 0.502, 0, 1). A wrong length skips the loop, which keeps the text and colour indices in range.
  for (std::size_t i = 0; valid && i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    valid = high >= 0 && low >= 0;
    colour[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.f;
  }
  if (!valid) Throw(i_Pointer, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", i_Node);
  // Written only after the whole text has passed, so a bad colour leaves the record's value as it
  // was.
  o_Colour = colour;
  return true;
}

// The count must match exactly, because callers then index the elements without another check.
void ContentReader::CheckArray(const nlohmann::json& i_Node, const std::string& i_Pointer,
                               std::size_t i_Count, std::string_view i_Expected) const {
  if (!i_Node.is_array() || i_Node.size() != i_Count) {
    Throw(i_Pointer, std::string(i_Expected), i_Node);
  }
}

// Builds the list for the message, such as "one of Follow, Fixed", in the order of the table.
std::string ContentReader::EnumExpected(std::span<const std::string_view> i_Names) const {
  std::string text = "one of ";
  for (std::size_t i = 0; i < i_Names.size(); ++i) {
    text += (i ? ", " : "");
    text += i_Names[i];
  }
  return text;
}

}  // namespace engine
