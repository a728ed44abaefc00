/*
 * Checks how JSON files become records, and what is reported when they don't fit. A test writes
 * text to a temporary folder, and LoadRecord or a ContentReader loads it and hands the reader to
 * the record's Read method, which names its fields and ranges. Bad input throws a ContentError
 * that names the file and the place, while unknown fields merely warn. The fixture catches those
 * warnings through the log sink, so tests can compare them word for word.
 */
#include "engine/content/content_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace test_content {

enum class eMode { Walk, Ride };

// The reader finds this function through its argument's namespace, so it must stay in the same
// namespace as eMode. The argument's value is unused. The array is static because the returned
// span points into it after the call.
inline std::span<const engine::EnumName<eMode>> EnumNames(eMode) {
  static constexpr engine::EnumName<eMode> k_Names[] = {{"Walk", eMode::Walk},
                                                        {"Ride", eMode::Ride}};
  return k_Names;
}

// A nested record, used both as a single member and as a vector's element. Weight must lie between
// 0 and 100.
struct Item {
  float Weight = 1.f;
  std::string Label = "none";
  void Read(engine::ContentReader& i_Reader) {
    i_Reader.Field("Weight", Weight, 0.f, 100.f).Field("Label", Label);
  }
  bool operator==(const Item&) const = default;
};

// Holds a member for each kind of field the reader is tested with. The initialisers are the
// defaults that absent fields keep, and several aren't zero, so a reader that cleared a missing
// field would be noticed.
struct Sample {
  bool Flag = false;
  int Count = 3;
  float Speed = 1.5f;
  double Precise = 0.25;
  std::string Name = "default";
  glm::vec2 Offset{1.f, 2.f};
  glm::vec3 Position{0.f, 0.f, 0.f};
  glm::vec4 Colour{1.f, 1.f, 1.f, 1.f};
  glm::ivec2 Cell{0, 0};
  eMode Mode = eMode::Walk;
  std::vector<int> Levels{1, 2};
  std::vector<glm::vec4> Palette;
  std::vector<Item> Items;
  Item Nested;
  float GroupValue = 7.f;

  void Read(engine::ContentReader& i_Reader) {
    i_Reader.Field("Flag", Flag)
        .Field("Count", Count)
        .Field("Speed", Speed, 0.f, 10.f)
        .Field("Precise", Precise)
        .Field("Name", Name)
        .Field("Offset", Offset, glm::vec2(-10.f), glm::vec2(10.f))
        .Field("Position", Position)
        .Field("Colour", Colour)
        .Field("Cell", Cell)
        .Field("Mode", Mode)
        .Field("Levels", Levels)
        .Field("Palette", Palette)
        .Field("Items", Items)
        .Field("Nested", Nested);
    // Group has no struct of its own: a child reader reads its Value into a member of this record.
    i_Reader.Child("Group").Field("Value", GroupValue);
  }
  // Compares all members exactly, floats included, so a member added here also takes part in the
  // tests' comparisons.
  bool operator==(const Sample&) const = default;
};

}  // namespace test_content

namespace engine {
namespace {

using test_content::eMode;
using test_content::Item;
using test_content::Sample;
namespace fs = std::filesystem;

// Gives each test its own folder and an empty list of warnings.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "sa_content_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    // The sink captures this fixture, so it must not stay installed once the fixture is gone.
    // Lines of other levels are dropped.
    Log::SetSink([this](eLogLevel i_Level, std::string_view i_Line) {
      if (i_Level == eLogLevel::Warning) m_Warnings.emplace_back(i_Line);
    });
  }
  void TearDown() override {
    // Removes the sink that points at this fixture before the fixture is destroyed.
    Log::SetSink({});
    // With an error code, a failed clean-up doesn't throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }

  fs::path Write(std::string_view i_Text, const char* i_Name = "sample.json") {
    const fs::path path = m_Dir / i_Name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Binary mode keeps the bytes as given, and writing the same name again
    // replaces the old text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << i_Text;
    return path;
  }

  fs::path m_Dir;
  std::vector<std::string> m_Warnings;
};

// The input also mixes accepted spellings: whole numbers for float fields, 6.0 for an integer, and
// colours as hex text or as four numbers.
TEST_F(ContentTest, ReadsEveryKindOfField) {
  const Sample sample = LoadRecord<Sample>(Write(R"({
    "Flag": true, "Count": -4, "Speed": 2, "Precise": 0.125, "Name": "arena",
    "Offset": [3, -4.5], "Position": [1, 2, 3], "Colour": "#FF800040", "Cell": [5, 6.0],
    "Mode": "Ride", "Levels": [], "Palette": ["#00FF00", [0.1, 0.2, 0.3, 0.4]],
    "Items": [{"Weight": 2.5}, {"Label": "b"}], "Nested": {"Label": "n"},
    "Group": {"Value": 9}
  })"));
  Sample expected;
  expected.Flag = true;
  expected.Count = -4;
  expected.Speed = 2.f;
  expected.Precise = 0.125;
  expected.Name = "arena";
  expected.Offset = {3.f, -4.5f};
  expected.Position = {1.f, 2.f, 3.f};
  // Each pair of hex digits is divided by 255: FF gives 1, 80 gives 128/255, 00 gives 0 and 40
  // gives 64/255 for alpha.
  expected.Colour = {1.f, 128.f / 255.f, 0.f, 64.f / 255.f};
  expected.Cell = {5, 6};
  expected.Mode = eMode::Ride;
  // An empty array replaces the default {1, 2}; it doesn't count as missing.
  expected.Levels = {};
  // "#00FF00" has no alpha digits, so its alpha becomes 1.
  expected.Palette = {{0.f, 1.f, 0.f, 1.f}, {0.1f, 0.2f, 0.3f, 0.4f}};
  // Each element starts from Item's defaults: the first keeps the label "none", the second the
  // weight 1.
  expected.Items = {Item{2.5f, "none"}, Item{1.f, "b"}};
  expected.Nested = Item{1.f, "n"};
  expected.GroupValue = 9.f;
  EXPECT_EQ(sample, expected);
  EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(ContentTest, MissingFieldsKeepTheirConstructionDefaults) {
  EXPECT_EQ(LoadRecord<Sample>(Write("{}")), Sample{});
  // Empty objects for Nested and Group act just like absent ones.
  EXPECT_EQ(LoadRecord<Sample>(Write(R"({"Nested": {}, "Group": {}})")), Sample{});
  EXPECT_TRUE(m_Warnings.empty());
}

// Pointer is the exact JSON pointer of the wrong value, empty for the document itself.
struct ErrorCase {
  const char* Json;
  const char* Pointer;
  const char* Expected;  // part of ContentError::Expected
};

// GoogleTest finds this by its name and signature, and prints the case's JSON in messages instead
// of raw bytes.
void PrintTo(const ErrorCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Json; }

class ContentErrorTest : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, NamesTheFilePointerAndExpectation) {
  const fs::path path = Write(GetParam().Json);
  try {
    LoadRecord<Sample>(path);
    FAIL() << "no error for " << GetParam().Json;
  } catch (const ContentError& error) {
    EXPECT_EQ(error.File, path.string());
    EXPECT_EQ(error.Pointer, GetParam().Pointer);
    EXPECT_NE(error.Expected.find(GetParam().Expected), std::string::npos) << error.Expected;
    // An empty pointer appears as "(root)" in the message, though the error's own Pointer field
    // stays empty.
    const std::string pointer = *GetParam().Pointer ? GetParam().Pointer : "(root)";
    EXPECT_EQ(std::string(error.what()),
              path.string() + ": " + pointer + ": expected " + error.Expected + ", got " +
                  error.Got);
  }
}

// The pointer goes as deep as the fault: [1] for Offset has the wrong length and blames /Offset,
// while [1, 20] blames /Offset/1. A null isn't taken for a missing field, and 3000000000 is
// refused because it exceeds the largest int, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    ::testing::Values(
        ErrorCase{R"([1, 2])", "", "an object"},
        ErrorCase{R"({"Flag": 1})", "/Flag", "true or false"},
        ErrorCase{R"({"Count": "3"})", "/Count", "an integer"},
        ErrorCase{R"({"Count": 3.5})", "/Count", "an integer"},
        ErrorCase{R"({"Count": 3000000000})", "/Count", "an integer in [-2147483648, 2147483647]"},
        ErrorCase{R"({"Count": null})", "/Count", "an integer"},
        ErrorCase{R"({"Speed": "fast"})", "/Speed", "a number in [0, 10]"},
        ErrorCase{R"({"Speed": 10.5})", "/Speed", "a number in [0, 10]"},
        ErrorCase{R"({"Speed": -1})", "/Speed", "a number in [0, 10]"},
        ErrorCase{R"({"Precise": true})", "/Precise", "a number"},
        ErrorCase{R"({"Name": 5})", "/Name", "a string"},
        ErrorCase{R"({"Offset": [1]})", "/Offset", "an array of 2 numbers"},
        ErrorCase{R"({"Offset": [1, 20]})", "/Offset/1", "a number in [-10, 10]"},
        ErrorCase{R"({"Position": [1, "x", 3]})", "/Position/1", "a number"},
        ErrorCase{R"({"Colour": [1, 1, 1]})", "/Colour", "an array of 4 numbers or a colour"},
        ErrorCase{R"({"Colour": "#12345"})", "/Colour", "a colour"},
        ErrorCase{R"({"Colour": "#GG0000"})", "/Colour", "a colour"},
        ErrorCase{R"({"Cell": [1, 1.5]})", "/Cell/1", "an integer"},
        ErrorCase{R"({"Mode": "Fly"})", "/Mode", "one of Walk, Ride"},
        ErrorCase{R"({"Mode": 1})", "/Mode", "a string"},
        ErrorCase{R"({"Levels": 3})", "/Levels", "an array"},
        ErrorCase{R"({"Levels": [1, "2"]})", "/Levels/1", "an integer"},
        ErrorCase{R"({"Palette": ["#000000", "red"]})", "/Palette/1", "a colour"},
        ErrorCase{R"({"Items": [{}, {"Weight": "heavy"}]})", "/Items/1/Weight", "a number"},
        ErrorCase{R"({"Items": [{}, 5]})", "/Items/1", "an object"},
        ErrorCase{R"({"Nested": {"Weight": 101}})", "/Nested/Weight", "a number in [0, 100]"},
        ErrorCase{R"({"Nested": []})", "/Nested", "an object"},
        ErrorCase{R"({"Group": 1})", "/Group", "an object"}));

TEST_F(ContentTest, BrokenFileNamesTheFileLineAndColumn) {
  const fs::path path = Write("{\n  \"Count\": 3,\n  \"Name\": \n}\n");
  try {
    LoadRecord<Sample>(path);
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.File, path.string());
    EXPECT_EQ(error.Line, 4);
    EXPECT_EQ(error.Column, 1);
    EXPECT_EQ(error.Expected, "valid JSON");
    const std::string what = error.what();
    // rfind from position 0 can match at the start alone, so this tests a prefix and leaves the
    // parser's own wording open.
    EXPECT_EQ(what.rfind(path.string() + ": line 4, column 1: expected valid JSON, got ", 0), 0u)
        << what;
  }
}

TEST_F(ContentTest, RepeatedKeyIsAnErrorNamingIt) {
  const fs::path path = Write(R"({"Items": [{"Label": "a"}, {"Label": "b", "Weight": 1, "Label": "c"}]})");
  try {
    // LoadFile throws by itself, before any record is read. The pointer includes the array index,
    // so it tells which of the two items repeats its key.
    ContentReader::LoadFile(path);
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.File, path.string());
    EXPECT_EQ(error.Pointer, "/Items/1/Label");
  }
  // The same key may appear in different objects, whether they are siblings or sit in nested
  // arrays.
  EXPECT_NO_THROW(ContentReader::LoadFile(Write(R"({"A": {"K": 1}, "B": {"K": 1}, "C": [[{"K": 1}], {"K": 2}]})")));
}

TEST_F(ContentTest, EmptyAndMissingFilesAreErrorsNamingTheFile) {
  // The first path is a file of zero bytes; the second is never written.
  for (const fs::path& path : {Write("", "empty.json"), m_Dir / "missing.json"}) {
    try {
      ContentReader::LoadFile(path);
      FAIL() << "no error for " << path;
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File, path.string());
      EXPECT_EQ(std::string(error.what()).rfind(path.string() + ":", 0), 0u) << error.what();
    }
  }
}

TEST_F(ContentTest, UnknownFieldsWarnOnceEachWithFileAndPointer) {
  const fs::path path = Write(R"({
    "Count": 1, "Cuont": 2, "Levels": [1, 2],
    "Nested": {"Wieght": 3}, "Items": [{"Label": "a", "Extra": true}],
    "Group": {"Value": 1, "Vaule": 2}, "Odd/Key~": {"Deep": 1}
  })");
  // Builds the reader by hand instead of calling LoadRecord, so that Finish can be called a second
  // time.
  const nlohmann::json json = ContentReader::LoadFile(path);
  Sample sample;
  ContentReader reader(json, path.string());
  sample.Read(reader);
  reader.Finish();
  // The second call must add no warnings, or the list below would hold repeats.
  reader.Finish();

  const std::string file = path.string();
  // The list is in alphabetical order of the keys, not in the file's order, where Nested comes
  // before Items and Group. In a JSON pointer "/" is written ~1 and "~" is written ~0. An unknown
  // object is reported once, without its inner "Deep".
  EXPECT_EQ(m_Warnings, (std::vector<std::string>{
                            file + ": /Cuont: unknown field, ignored",
                            file + ": /Group/Vaule: unknown field, ignored",
                            file + ": /Items/0/Extra: unknown field, ignored",
                            file + ": /Nested/Wieght: unknown field, ignored",
                            file + ": /Odd~1Key~0: unknown field, ignored",
                        }));
  EXPECT_EQ(sample.Count, 1);
}

TEST_F(ContentTest, ChildHasAndFailNameTheirPlace) {
  const nlohmann::json json = nlohmann::json::parse(R"({"Outer": {"Inner": {"Max": 1}}})");
  ContentReader reader(json, "config.json");
  EXPECT_TRUE(reader.Has("Outer"));
  EXPECT_FALSE(reader.Has("Other"));
  ContentReader inner = reader.Child("Outer").Child("Inner");
  EXPECT_EQ(inner.Pointer(), "/Outer/Inner");
  EXPECT_EQ(inner.File(), "config.json");
  try {
    // Fail lets a record report a rule of its own, such as one between two fields. It throws with
    // the field's full pointer and the value found there, here 1.
    inner.Fail("Max", "a value not below Min");
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(), "config.json: /Outer/Inner/Max: expected a value not below Min, got 1");
  }
  // A child that isn't in the file gives a reader that finds nothing, so reading from it leaves
  // value at 4 instead of throwing.
  ContentReader missing = reader.Child("Other");
  float value = 4.f;
  missing.Field("Anything", value);
  EXPECT_EQ(value, 4.f);
}

TEST_F(ContentTest, EnumNamesConvertBothWays) {
  eMode mode = eMode::Walk;
  EXPECT_TRUE(EnumFromString("Ride", mode));
  EXPECT_EQ(mode, eMode::Ride);
  // Names are matched by case, and a failed match leaves the output as it was, which the next line
  // checks.
  EXPECT_FALSE(EnumFromString("ride", mode));
  EXPECT_EQ(mode, eMode::Ride);
  EXPECT_EQ(EnumToString(eMode::Walk), "Walk");
  // A value outside the name table converts to an empty string.
  EXPECT_EQ(EnumToString(static_cast<eMode>(9)), "");
}

}  // namespace
}  // namespace engine
