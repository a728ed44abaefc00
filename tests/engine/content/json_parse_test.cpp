/*
 * Checks how JSON text and content files are refused: the source, pointer, expected phrase and
 * received value that a ContentError carries. ParseError turns a throw from ParseJson into a value
 * the tests can inspect. The file tests write JSON into a temporary folder and catch what
 * ContentReader::LoadFile or LoadRecord throws. Accepted input sits beside the refusals, so a
 * limit moved by one shows up from either side.
 */
#include "engine/content/json_parse.h"
#include "engine/content/content_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The bracket count is the nesting depth: 2 gives "[[]]", whose innermost array is empty.
std::string Nested(std::size_t i_Depth) { return std::string(i_Depth, '[') + std::string(i_Depth, ']'); }

// Depth 2 gives {"a":{"a":1}}; the innermost key needs a value, hence the 1.
std::string NestedObjects(std::size_t i_Depth) {
  std::string text;
  for (std::size_t i = 0; i < i_Depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(i_Depth, '}');
}

// Only a ContentError is caught, so an exception of another type still escapes and fails the test.
ContentError ParseError(std::string_view i_Text, const JsonLimits& i_Limits = {}) {
  try {
    ParseJson(i_Text, "source.json", i_Limits);
  } catch (const ContentError& error) {
    return error;
  }
  ADD_FAILURE() << "no error for " << i_Text.substr(0, 80);
  // ADD_FAILURE does not return, so a blank error goes back and the caller's checks run on.
  return ContentError("", "", "", "");
}

TEST(JsonParseTest, LimitsAreErrorsNamingTheSourceAndTheLimit) {
  struct Case {
    std::string Text;
    std::string Pointer;
    std::string Expected;
  };
  // An empty Pointer means the pointer is not compared. The last text is 5242880 blanks, which is
  // no valid JSON either, so the size limit has to be reported ahead of a syntax error.
  const Case cases[] = {
      {Nested(65), "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
       "values nested at most 64 deep"},
      // The size that crashed the fetch worker and the content reader, and far beyond.
      {Nested(60'000), "", "values nested at most 64 deep"},
      {Nested(1'000'000), "", "values nested at most 64 deep"},
      {R"({"a": {"b": [1, {"c": 1, "c": 2}]}})", "/a/b/1/c", "each key once in its object"},
      {std::string(5 << 20, ' '), "", "at most 4.0 MB of JSON"},
  };
  for (const Case& c : cases) {
    const ContentError error = ParseError(c.Text);
    EXPECT_EQ(error.File, "source.json");
    if (!c.Pointer.empty()) {
      EXPECT_EQ(error.Pointer, c.Pointer);
    }
    EXPECT_EQ(error.Expected, c.Expected) << c.Text.substr(0, 40);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(error.what()).rfind("source.json", 0), 0u);
  }
  // 64 levels are the deepest accepted; the table above refuses 65.
  EXPECT_NO_THROW(ParseJson(Nested(64), "ok.json"));
  // With a depth limit of 2 the third object is the one refused, and two key steps lead to it:
  // /a/a.
  const ContentError objects = ParseError(R"({"a":{"a":{"a":1}}})", JsonLimits{1024, 2});
  EXPECT_EQ(objects.Pointer, "/a/a");
}

TEST(JsonParseTest, SyntaxErrorsKeepTheirLineAndColumn) {
  // The comma after 1 promises another element, so the brace on the third line, behind two spaces,
  // is the offending character. Both line and column count from 1.
  const ContentError error = ParseError("{\n  \"a\": [1,\n  }\n");
  EXPECT_EQ(error.Line, 3);
  EXPECT_EQ(error.Column, 3);
  EXPECT_EQ(error.Expected, "valid JSON");
}

TEST(JsonParseTest, DescriptionsStayShortWhateverTheValue) {
  // Built in code, past any parse limit: describing it must neither recurse through it nor copy it.
  nlohmann::json deep = nlohmann::json::array();
  // Moving the old value into its new wrapper keeps each pass cheap; a copy would walk the whole
  // nest built so far.
  for (int i = 0; i < 200'000; ++i) deep = nlohmann::json::array({std::move(deep)});
  const std::string deepText = DescribeJson(deep);
  EXPECT_EQ(deepText, "an array of 1 items");

  const nlohmann::json wide = nlohmann::json(std::vector<int>(100'000, 7));
  EXPECT_EQ(DescribeJson(wide), "an array of 100000 items");
  // A long string is cut so that the whole description is 60 characters.
  EXPECT_EQ(DescribeJson(std::string(10'000, 'x')).size(), 60u);
  EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"({"a":[1,2],"b":"c"})")), R"({"a":[1,2],"b":"c"})");
  EXPECT_EQ(DescribeJson(3.5), "3.5");
}

class ContentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and m_Dir is set
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "sa_json_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_Dir); }
  fs::path m_Dir;
};

TEST_F(ContentFileTest, AFolderOrAHugeFileInPlaceOfAContentFileIsNamed) {
  fs::create_directory(m_Dir / "folder.json");
  {
    std::ofstream(m_Dir / "deep.json") << NestedObjects(60'000);
    std::ofstream huge(m_Dir / "huge.json");
    // 5242880 blanks and two brackets make the 5242882 bytes reported below. The stream closes at
    // the end of this block, so the file is complete before it is loaded.
    huge << '[' << std::string(5 << 20, ' ') << ']';
  }
  struct Case {
    const char* Name;
    const char* Expected;
    const char* Got;
  };
  // Reading /dev/zero would never reach an end, so it has to be refused for its kind, not its
  // size.
  for (const Case& c : {Case{"folder.json", "a JSON file", "a folder"},
                        Case{"missing.json", "a readable JSON file", "no such file"},
                        Case{"/dev/zero", "a JSON file", "a device, pipe or socket"},
                        Case{"huge.json", "at most 4.0 MB of JSON", "5242882 bytes"},
                        Case{"deep.json", "values nested at most 64 deep", "a deeper array or object"}}) {
    const fs::path path = c.Name[0] == '/' ? fs::path(c.Name) : m_Dir / c.Name;
    try {
      ContentReader::LoadFile(path);
      FAIL() << c.Name;
    } catch (const ContentError& error) {
      EXPECT_EQ(error.File, path.string());
      EXPECT_EQ(error.Expected, c.Expected);
      EXPECT_EQ(error.Got, c.Got);
    }
  }
}

struct Tuning {
  float Speed = 5.f;
  int Lives = 3;
  glm::vec2 Size{1.f, 1.f};
  void Read(ContentReader& i_Reader) {
    // Above leaves out the lower bound and keeps the upper one, printed as (0, 100], while the
    // bounds of Lives both count. A field may be absent: a file with only Lives gets to the Lives
    // check.
    i_Reader.Field("Speed", Speed, Range<float>::Above(0.f, 100.f))
        .Field("Lives", Lives, 1, 9)
        .Field("Size", Size, Range<float>::Above(0.f, 10.f));
  }
};

TEST_F(ContentFileTest, RangesRefuseValuesAndWrongTypesQuotingTheFieldsRange) {
  struct Case {
    const char* Json;
    const char* Pointer;
    const char* Expected;
  };
  // 1e300 does not fit a float and 4000000000 does not fit a 32-bit int; both must give the
  // field's range, not a wrapped or infinite value.
  for (const Case& c : {Case{R"({"Speed": 0})", "/Speed", "a number in (0, 100]"},
                        Case{R"({"Speed": 3e38})", "/Speed", "a number in (0, 100]"},
                        Case{R"({"Speed": 1e300})", "/Speed", "a number in (0, 100]"},
                        Case{R"({"Speed": "fast"})", "/Speed", "a number in (0, 100]"},
                        Case{R"({"Lives": "many"})", "/Lives", "an integer in [1, 9]"},
                        Case{R"({"Lives": 4000000000})", "/Lives", "an integer in [1, 9]"},
                        Case{R"({"Lives": 0})", "/Lives", "an integer in [1, 9]"},
                        Case{R"({"Size": [1, 0]})", "/Size/1", "a number in (0, 10]"},
                        Case{R"({"Size": 1})", "/Size", "an array of 2 numbers, each in (0, 10]"}}) {
    const fs::path path = m_Dir / "tuning.json";
    std::ofstream(path, std::ios::trunc) << c.Json;
    try {
      LoadRecord<Tuning>(path);
      FAIL() << c.Json;
    } catch (const ContentError& error) {
      EXPECT_EQ(error.Pointer, c.Pointer) << c.Json;
      EXPECT_EQ(error.Expected, c.Expected) << c.Json;
    }
  }
  // Speed and the second Size number sit on their included upper bounds, and 9.0 passes as an
  // integer because it has no fraction.
  std::ofstream(m_Dir / "good.json") << R"({"Speed": 100, "Lives": 9.0, "Size": [0.5, 10]})";
  const Tuning good = LoadRecord<Tuning>(m_Dir / "good.json");
  EXPECT_EQ(good.Speed, 100.f);
  EXPECT_EQ(good.Lives, 9);
  EXPECT_EQ(good.Size, glm::vec2(0.5f, 10.f));
}

}  // namespace
}  // namespace engine
