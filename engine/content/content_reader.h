#pragma once
// Reads authored JSON content into typed records.
//
// A record starts from its construction defaults and reads itself:
//
//   struct CameraSettings {
//     float FieldOfView = 60.f;
//     glm::vec4 Background{0.f, 0.f, 0.f, 1.f};   // [r,g,b,a] or "#RRGGBB[AA]"
//     eCameraMode Mode = eCameraMode::Follow;    // by name, see EnumNames below
//     std::vector<Waypoint> Path;                // records nest
//     void Read(engine::ContentReader& i_Reader) {
//       i_Reader.Field("FieldOfView", FieldOfView, 1.f, 179.f)
//               .Field("Background", Background)
//               .Field("Mode", Mode)
//               .Field("Path", Path);
//     }
//   };
//   auto settings = engine::LoadRecord<CameraSettings>("content/config/camera.json");
//
// - A missing field keeps the record's current value.
// - A wrong type, an out-of-range value or a broken file throws ContentError, whose what() reads
//   "<file>: <JSON pointer>: expected <...>, got <...>".
// - Finish() logs one warning for each field that no Field/Child call asked for.
//
// Enumerations are read by name. Give each enum a table through a function found by
// argument-dependent lookup, in the enum's own namespace:
//
//   enum class eCameraMode { Follow, Fixed };
//   inline std::span<const engine::EnumName<eCameraMode>> EnumNames(eCameraMode) {
//     static constexpr engine::EnumName<eCameraMode> k_Names[] = {
//         {"Follow", eCameraMode::Follow}, {"Fixed", eCameraMode::Fixed}};
//     return k_Names;
//   }
//
// The same table gives engine::EnumToString and engine::EnumFromString.
#include "engine/content/content_error.h"
#include "engine/content/json_parse.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vector_relational.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {



template <class E>
struct EnumName {
  std::string_view Name;
  E Value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E i_Value) {
  { EnumNames(i_Value) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

template <NamedEnum E>
std::span<const EnumName<E>> EnumNamesOf() {
  return EnumNames(E{});
}

template <NamedEnum E>
bool EnumFromString(std::string_view i_Name, E& o_Value) {
  for (const EnumName<E>& entry : EnumNamesOf<E>()) {
    if (entry.Name == i_Name) {
      o_Value = entry.Value;
      return true;
    }
  }
  return false;
}

// The declared name, or "" for a value the table lacks.
template <NamedEnum E>
std::string_view EnumToString(E i_Value) {
  for (const EnumName<E>& entry : EnumNamesOf<E>()) {
    if (entry.Value == i_Value) return entry.Name;
  }
  return {};
}

// What a numeric content field accepts: [Min, Max], or (Min, Max] with AboveMin for values that
// must stay above a bound they may not reach (a speed or a duration of 0 stalls the game).
// Every numeric field a record reads declares one, so a typo cannot make an unplayable game:
//   i_Reader.Field("MouvementSpeed", MouvementSpeed, engine::Range<float>::Above(0.f, 5000.f))
//           .Field("EarningPerKill", EarningPerKill, 0, 1000000);
template <class T>
struct Range {
  T Min;
  T Max;
  bool AboveMin = false;

  static constexpr Range Above(T i_Min, T i_Max) { return Range{i_Min, i_Max, true}; }
  constexpr bool Contains(T i_Value) const {
    return (AboveMin ? i_Value > Min : !(i_Value < Min)) && !(Max < i_Value);
  }
  std::string Text() const { return fmt::format("{}{}, {}]", AboveMin ? "(" : "[", Min, Max); }
};

namespace detail {
template <class T>
struct ScalarOfT {
  using Type = T;
};
template <glm::length_t N, class T, glm::qualifier Q>
struct ScalarOfT<glm::vec<N, T, Q>> {
  using Type = T;
};
template <class T>
inline constexpr bool IsGlmVector = false;
template <glm::length_t N, class T, glm::qualifier Q>
inline constexpr bool IsGlmVector<glm::vec<N, T, Q>> = true;
}  // namespace detail

// The number type of a numeric field: itself, or a glm vector's component type.
template <class T>
using ScalarOf = typename detail::ScalarOfT<T>::Type;

class ContentReader;

// A nested record: any type with `void Read(ContentReader&)`.
template <class T>
concept ContentRecord = requires(T& i_Record, ContentReader& i_Reader) { i_Record.Read(i_Reader); };

class ContentReader {
 public:
  // Reads the object i_Json, which came from i_File; i_Pointer is where it sits in that file.
  // Throws ContentError when i_Json is not an object.
  ContentReader(const nlohmann::json& i_Json, std::string i_File, std::string i_Pointer = "");

  // Parses a JSON file within the default JsonLimits (json_parse.h). A missing, unreadable,
  // too large, too deep or broken file, or a folder in its place, throws ContentError naming the
  // file (and the line and column of a syntax error).
  static nlohmann::json LoadFile(const std::filesystem::path& i_Path);

  // Reads member i_Key into io_Value; a missing member leaves io_Value as it was. Supports bool,
  // integers, float, double, std::string, glm vectors (arrays of numbers; a glm::vec4 also takes
  // a colour "#RRGGBB" or "#RRGGBBAA"), named enums, std::vector of any of these, and records.
  template <class T>
  ContentReader& Field(const char* i_Key, T& io_Value) {
    if (const nlohmann::json* node = Member(i_Key)) ReadValue(*node, MemberPointer(i_Key), io_Value);
    return *this;
  }

  // As Field, and the value must lie in i_Range (numbers, or each component of a vector). A
  // value of the wrong type is refused quoting the range too ("a number in (0, 1000]").
  template <class T>
  ContentReader& Field(const char* i_Key, T& io_Value, const Range<ScalarOf<T>>& i_Range) {
    const nlohmann::json* node = Member(i_Key);
    if (!node) return *this;
    const std::string pointer = MemberPointer(i_Key);
    T value = io_Value;
    if constexpr (std::is_arithmetic_v<T>) {
      value = ReadInRange(*node, pointer, i_Range);
    } else {
      CheckArray(*node, pointer, T::length(),
                 fmt::format("an array of {} numbers, each in {}", T::length(), i_Range.Text()));
      for (int i = 0; i < T::length(); ++i) {
        value[i] = ReadInRange((*node)[static_cast<std::size_t>(i)], pointer + "/" + std::to_string(i), i_Range);
      }
    }
    io_Value = value;
    return *this;
  }

  // As Field, and the value must lie in [i_Min, i_Max].
  template <class T>
  ContentReader& Field(const char* i_Key, T& io_Value, std::type_identity_t<ScalarOf<T>> i_Min,
                       std::type_identity_t<ScalarOf<T>> i_Max) {
    return Field(i_Key, io_Value, Range<ScalarOf<T>>{i_Min, i_Max});
  }

  // As Field, each component of a vector within its own bounds.
  template <class T>
    requires detail::IsGlmVector<T>
  ContentReader& Field(const char* i_Key, T& io_Value, const T& i_Min, const T& i_Max) {
    const nlohmann::json* node = Member(i_Key);
    if (!node) return *this;
    const std::string pointer = MemberPointer(i_Key);
    CheckArray(*node, pointer, T::length(), fmt::format("an array of {} numbers", T::length()));
    T value = io_Value;
    for (int i = 0; i < T::length(); ++i) {
      value[i] = ReadInRange((*node)[static_cast<std::size_t>(i)], pointer + "/" + std::to_string(i),
                             Range<ScalarOf<T>>{i_Min[i], i_Max[i]});
    }
    io_Value = value;
    return *this;
  }

  // The object member i_Key. A missing member gives an empty object (every field keeps its
  // default); a member that is not an object throws ContentError.
  ContentReader Child(const char* i_Key) const;
  bool Has(const char* i_Key) const;

  const std::string& File() const;
  std::string Pointer() const { return m_Pointer; }
  const nlohmann::json& Json() const { return *m_Json; }

  // Throws a ContentError about member i_Key, for checks a record makes itself
  // (Fail("Max", "a value not below Min")).
  [[noreturn]] void Fail(const char* i_Key, std::string_view i_Expected) const;

  // Logs one warning for each member, here and in the records read below, that was never asked
  // for: a misspelt or stale field.
  void Finish();

  // An integer that fits T, or a number with no fraction (3.0); false for anything else.
  template <class T>
  static bool TryReadInteger(const nlohmann::json& i_Node, T& o_Value) {
    if (i_Node.is_number_unsigned()) {
      const auto value = i_Node.get<std::uint64_t>();
      if (!std::in_range<T>(value)) return false;
      o_Value = static_cast<T>(value);
      return true;
    }
    if (i_Node.is_number_integer()) {
      const auto value = i_Node.get<std::int64_t>();
      if (!std::in_range<T>(value)) return false;
      o_Value = static_cast<T>(value);
      return true;
    }
    if (i_Node.is_number_float()) {
      const double value = i_Node.get<double>();
      if (std::trunc(value) != value || !(std::abs(value) < 9.0e18) ||
          !std::in_range<T>(static_cast<std::int64_t>(value))) {
        return false;
      }
      o_Value = static_cast<T>(value);
      return true;
    }
    return false;
  }

  // "abc" → "\"abc\"", [1,2] → "[1,2]", large values by kind ("an object"): for messages.
  static std::string Describe(const nlohmann::json& i_Value);

 private:
  struct State;

  ContentReader(std::shared_ptr<State> i_State, const nlohmann::json& i_Json,
                std::string i_Pointer);

  // The member, marked as read; null when missing. Throws when this is not an object.
  const nlohmann::json* Member(const char* i_Key) const;
  std::string MemberPointer(const char* i_Key) const;

  [[noreturn]] void Throw(const std::string& i_Pointer, std::string i_Expected,
                          const nlohmann::json& i_Value) const;
  bool ReadBool(const nlohmann::json& i_Node, const std::string& i_Pointer) const;
  double ReadNumber(const nlohmann::json& i_Node, const std::string& i_Pointer, double i_Min,
                    double i_Max) const;
  std::string ReadString(const nlohmann::json& i_Node, const std::string& i_Pointer) const;
  // True when i_Node is a colour string (then read into o_Colour); throws when it is a string
  // that is not a colour.
  bool ReadColour(const nlohmann::json& i_Node, const std::string& i_Pointer,
                  glm::vec4& o_Colour) const;
  void CheckArray(const nlohmann::json& i_Node, const std::string& i_Pointer, std::size_t i_Count,
                  std::string_view i_Expected) const;
  std::string EnumExpected(std::span<const std::string_view> i_Names) const;

  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
  template <class T>
  struct IsGlmVector : std::false_type {};
  template <glm::length_t N, class T, glm::qualifier Q>
  struct IsGlmVector<glm::vec<N, T, Q>> : std::true_type {};

  template <class T>
  void ReadValue(const nlohmann::json& i_Node, const std::string& i_Pointer, T& io_Value) const {
    if constexpr (std::is_same_v<T, bool>) {
      io_Value = ReadBool(i_Node, i_Pointer);
    } else if constexpr (std::is_integral_v<T>) {
      io_Value = ReadInteger<T>(i_Node, i_Pointer);
    } else if constexpr (std::is_floating_point_v<T>) {
      constexpr double k_Max = static_cast<double>(std::numeric_limits<T>::max());
      io_Value = static_cast<T>(ReadNumber(i_Node, i_Pointer, -k_Max, k_Max));
    } else if constexpr (std::is_same_v<T, std::string>) {
      io_Value = ReadString(i_Node, i_Pointer);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(NamedEnum<T>, "give this enum an EnumNames(E) table (see content_reader.h)");
      const std::string name = ReadString(i_Node, i_Pointer);
      if (!EnumFromString(name, io_Value)) {
        std::vector<std::string_view> names;
        for (const EnumName<T>& entry : EnumNamesOf<T>()) names.push_back(entry.Name);
        Throw(i_Pointer, EnumExpected(names), i_Node);
      }
    } else if constexpr (IsGlmVector<T>::value) {
      if constexpr (std::is_same_v<T, glm::vec4>) {
        if (ReadColour(i_Node, i_Pointer, io_Value)) return;
      }
      CheckArray(i_Node, i_Pointer, T::length(),
                 std::is_same_v<T, glm::vec4>
                     ? "an array of 4 numbers or a colour \"#RRGGBB\" / \"#RRGGBBAA\""
                     : "an array of " + std::to_string(T::length()) + " numbers");
      T value = io_Value;
      for (int i = 0; i < T::length(); ++i) {
        ReadValue(i_Node[static_cast<std::size_t>(i)], i_Pointer + "/" + std::to_string(i),
                  value[i]);
      }
      io_Value = value;
    } else if constexpr (IsVector<T>::value) {
      if (!i_Node.is_array()) Throw(i_Pointer, "an array", i_Node);
      T items;
      items.reserve(i_Node.size());
      for (std::size_t i = 0; i < i_Node.size(); ++i) {
        typename T::value_type item{};
        ReadValue(i_Node[i], i_Pointer + "/" + std::to_string(i), item);
        items.push_back(std::move(item));
      }
      io_Value = std::move(items);
    } else if constexpr (ContentRecord<T>) {
      ContentReader child(m_State, i_Node, i_Pointer);
      io_Value.Read(child);
    } else {
      static_assert(sizeof(T) == 0, "ContentReader cannot read this type");
    }
  }

  // A number within i_Range; a value of another type or outside the range is refused naming the
  // range.
  template <class T>
  T ReadInRange(const nlohmann::json& i_Node, const std::string& i_Pointer, const Range<T>& i_Range) const {
    const std::string expected =
        fmt::format("{} in {}", std::is_integral_v<T> ? "an integer" : "a number", i_Range.Text());
    T value{};
    bool read = false;
    if constexpr (std::is_integral_v<T>) {
      read = TryReadInteger(i_Node, value);
    } else {
      if (i_Node.is_number()) {
        const double number = i_Node.get<double>();
        value = static_cast<T>(number);
        read = std::isfinite(number) && std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max());
      }
    }
    if (!read || !i_Range.Contains(value)) Throw(i_Pointer, expected, i_Node);
    return value;
  }

  template <class T>
  T ReadInteger(const nlohmann::json& i_Node, const std::string& i_Pointer) const {
    T value{};
    if (TryReadInteger(i_Node, value)) return value;
    Throw(i_Pointer,
          fmt::format("an integer in [{}, {}]", std::numeric_limits<T>::min(),
                      std::numeric_limits<T>::max()),
          i_Node);
  }

  std::shared_ptr<State> m_State;
  const nlohmann::json* m_Json;
  std::string m_Pointer;
};

// Parses i_Path, reads a T from its root object and warns about unknown fields.
template <class T>
T LoadRecord(const std::filesystem::path& i_Path) {
  const nlohmann::json json = ContentReader::LoadFile(i_Path);
  T record{};
  ContentReader reader(json, i_Path.string());
  record.Read(reader);
  reader.Finish();
  return record;
}

}  // namespace engine
