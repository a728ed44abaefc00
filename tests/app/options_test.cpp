/*
 * Feeds argument lists straight to ParseOptions, with no process started, and compares what comes
 * back. The first test covers accepted lines: the values they fill in and the defaults left when a
 * flag is absent. The second runs a table of refused lines and looks for a piece of the expected
 * message in each error. Limits are tested on both sides, so changing a range or a message in the
 * parser means changing these cases too.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// The by-value vector lets a test write its arguments as a braced list. The views point at string
// literals, which outlive the call.
ParseResult Parse(std::vector<std::string_view> i_Args) { return ParseOptions(i_Args); }

TEST(OptionsTest, EveryFlagInBothSpellings) {
  // A value may be the next argument, as for --levels, or follow an equals sign, as for --seed.
  ParseResult r = Parse({"--headless", "--levels", "3", "--seed=42", "--content", "/c", "--data=/d"});
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_TRUE(r.Options.Headless);
  EXPECT_EQ(r.Options.Levels, 3);
  EXPECT_EQ(r.Options.Seed, 42u);
  EXPECT_EQ(r.Options.ContentDir, "/c");
  EXPECT_EQ(r.Options.DataDir, "/d");

  r = Parse({"--screenshot", "shot.png", "--frames", "12"});
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(r.Options.ScreenshotPath, "shot.png");
  EXPECT_EQ(r.Options.Frames, 12);
  EXPECT_FALSE(r.Options.Boot);
  EXPECT_TRUE(Parse({"--screenshot", "shot.png", "--boot"}).Options.Boot);
  EXPECT_TRUE(Parse({"--startup-report"}).Options.StartupReport);
  EXPECT_TRUE(Parse({"--events", "--size", "288x512"}).Options.Events);

  r = Parse({"--size", "1080x2340"});
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(r.Options.Width, 1080);
  EXPECT_EQ(r.Options.Height, 2340);
  // The separator may also be a capital X.
  EXPECT_EQ(Parse({"--size=1536X2048"}).Options.Height, 2048);
  EXPECT_EQ(Parse({"--remote-config", "https://example.test/rc.json"}).Options.RemoteConfigSource,
            "https://example.test/rc.json");
  EXPECT_EQ(Parse({"--remote-config=rc.json"}).Options.RemoteConfigSource, "rc.json");

  r = Parse({});
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Options.Width, 0);
  EXPECT_FALSE(r.Options.Headless);
  // Seed is an optional, so a run without --seed can be told from one with --seed 0.
  EXPECT_FALSE(r.Options.Seed.has_value());
  EXPECT_EQ(r.Options.Levels, 1);
  EXPECT_EQ(Parse({"--screenshot", "a.png"}).Options.Frames, 60);
  // The largest 32-bit value is still a seed; one more, 4294967296, is refused in the table below.
  EXPECT_EQ(Parse({"--seed", "4294967295"}).Options.Seed, 4294967295u);
  EXPECT_TRUE(Parse({"-h"}).Options.Help);
  // Help wins over everything else, even a bad combination.
  EXPECT_TRUE(Parse({"--headless", "--screenshot", "x.png", "--help"}).Ok());
}

TEST(OptionsTest, BadCommandLinesNameTheFlagAndWhatWasExpected) {
  struct Case {
    std::vector<std::string_view> Args;
    const char* Message;
  };
  // Sizes 63 and 8193 lie just outside the range 64 to 8192. After --levels, "-3" is taken as a
  // bad value, while "--headless" counts as the next flag and leaves the value missing.
  const Case k_Cases[] = {
      {{"--levles", "2"}, "unknown flag '--levles'"},
      {{"--levels"}, "--levels needs a value"},
      {{"--levels", "--headless"}, "--levels needs a value"},
      {{"--levels", "0"}, "--levels expects a whole number of at least 1, got '0'"},
      {{"--levels", "2x"}, "got '2x'"},
      {{"--levels", "-3"}, "got '-3'"},
      {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295"},
      {{"--seed="}, "--seed needs a value"},
      {{"--frames", "5"}, "--frames only goes with --screenshot PATH"},
      {{"--screenshot", "a.png", "--frames", "0"}, "--frames expects a whole number of at least 1"},
      {{"--headless", "--screenshot", "a.png"}, "cannot be combined with --headless"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
      {{"levels"}, "unexpected argument 'levels'"},
      {{"--size", "1080"}, "--size expects WIDTHxHEIGHT in pixels, each from 64 to 8192"},
      {{"--size", "1080x"}, "got '1080x'"},
      {{"--size", "x1920"}, "got 'x1920'"},
      {{"--size", "63x1920"}, "got '63x1920'"},
      {{"--size", "1080x8193"}, "got '1080x8193'"},
      {{"--size", "-5x100"}, "got '-5x100'"},
      {{"--size", "10x20x30"}, "got '10x20x30'"},
      {{"--remote-config", "ftp://host/rc.json"}, "--remote-config expects a file path or a file://, http:// or https:// URL"},
      {{"--remote-config"}, "--remote-config needs a value"},
      {{"--boot"}, "--boot only goes with --screenshot PATH"},
      {{"--startup-report", "--headless"}, "--startup-report times a window's launch"},
      {{"--events", "--headless"}, "--events reports a window"},
      {{"--events=yes"}, "--events takes no value"},
      {{"--startup-report", "--screenshot", "a.png"}, "--startup-report times a window's launch"},
  };
  for (const Case& c : k_Cases) {
    ParseResult r = Parse(c.Args);
    EXPECT_FALSE(r.Ok()) << c.Message;
    // Message is only a fragment, so a case can check the quoted value without repeating the whole
    // sentence.
    EXPECT_NE(r.Error.find(c.Message), std::string::npos) << "got: " << r.Error;
  }
  EXPECT_NE(UsageText().find("--screenshot PATH"), std::string::npos);
}

}  // namespace
}  // namespace app
