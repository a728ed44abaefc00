/*
 * Turns the command line into AppOptions in one pass from left to right, then checks which flags
 * may go together. The argc/argv overload skips the program name and passes views to the vector
 * overload, which does the parsing. The first problem ends the work and comes back as Error, with
 * Options holding whatever was read before it, so callers must test Ok() first. Combination checks
 * wait until the pass is over, which makes the order of the flags irrelevant to them.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <set>

namespace app {

namespace {

// Accepts plain decimal digits that fill the whole text. The empty check comes first because
// front() on an empty view is undefined, and signs are refused up front, so "-5" fails even for a
// signed type. A number too large for T fails through the error code.
template <class T>
bool ParseNumber(std::string_view i_Text, T& o_Value) {
  if (i_Text.empty() || i_Text.front() == '+' || i_Text.front() == '-') return false;
  auto [end, error] = std::from_chars(i_Text.data(), i_Text.data() + i_Text.size(), o_Value);
  // from_chars stops at the first character it can't use, so "12abc" reads as 12 without an error;
  // comparing the end pointer rejects it. The output may already have been written by then, so it
  // means nothing after a false return.
  return error == std::errc() && end == i_Text.data() + i_Text.size();
}

// "1080x1920": two whole numbers of pixels joined by x (or X).
bool ParseSize(std::string_view i_Text, int& o_Width, int& o_Height) {
  // Splitting at the first x is enough: in "1080x1920x2" the second half, "1920x2", is no whole
  // number, and in "x1920" the first half is empty. Both fail in ParseNumber.
  const size_t x = i_Text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return ParseNumber(i_Text.substr(0, x), o_Width) && ParseNumber(i_Text.substr(x + 1), o_Height);
}

}  // namespace

// The ranges and defaults in this text are typed by hand. A change to the limits in ParseOptions
// or the defaults in AppOptions has to be repeated here.
std::string UsageText() {
  return "Usage: sawarena [flags]\n"
         "Plays Saw Arena in a window.\n"
         "\n"
         "  --headless          run without a window (fixed frame time, autopilot player);\n"
         "                      prints JSON lines on stdout, logs on stderr\n"
         "  --levels N          levels to play headless (N >= 1, default 1)\n"
         "  --seed S            seed of the game's random numbers (0..4294967295)\n"
         "  --content DIR       read the game content from DIR instead of the shipped folder\n"
         "  --data DIR          keep the player's data in DIR instead of the user data folder\n"
         "  --screenshot PATH   render offscreen and save the frame as a PNG at PATH, then exit\n"
         "  --frames N          with --screenshot: frames to run first (N >= 1, default 60)\n"
         "  --size WxH          window or offscreen picture size in pixels, each side 64..8192\n"
         "                      (default: portrait 9:16 fitted to the desktop; 1080x1920 offscreen)\n"
         "  --autopilot         in a window: let the autopilot play (demos, pictures)\n"
         "  --boot              with --screenshot: start through the splash and the loading screen, as\n"
         "                      a window does (pictures otherwise start on the level's start screen)\n"
         "  --startup-report    boot as a player's launch does (offscreen unless SDL_VIDEODRIVER is set),\n"
         "                      print one JSON line on stdout and exit once the start screen takes taps:\n"
         "                      {\"first_frame_clock_ns\", \"interactive_clock_ns\"} (steady clock) and\n"
         "                      {\"first_frame_ms\", \"interactive_ms\"} (since main started)\n"
         "  --events            in a window: print JSON lines on stdout of what it shows, for tools that\n"
         "                      drive it from outside (tests/window): see 'Window events' below\n"
         "  --remote-config SOURCE\n"
         "                      fetch remote values from SOURCE (a file path, file:// or http(s):// URL)\n"
         "                      instead of GameSettings' RemoteSettings.Source (development)\n"
         "  --help              show this text\n"
         "\n"
         "One game at a time uses a data folder: a second one started on the same folder says so on\n"
         "stderr and exits with status 3 (use --data DIR for another folder).\n"
         "Headless, a level that reaches its time limit prints a line with \"result\":\"timeout\" and the\n"
         "run exits with status 4 once the summary is printed. Bad flags exit with 2, bad content with 1.\n"
         "The headless summary line also gives \"interstitials\" and \"rewarded\": the stored totals of\n"
         "interstitials shown and rewarded videos watched to the end (the autopilot closes each ad as a\n"
         "player would); interstitials show only when the remote configuration switches them on.\n"
         "The headless summary line holds \"coins\" (the stored balance), \"earned\" and \"spent\" (every\n"
         "coin credited and spent in the run: level rewards, videos, prizes, shop purchases) and \"owned\"\n"
         "(items owned per type, e.g. {\"Skin\":3,\"Weapon\":2}); from a fresh data folder\n"
         "coins == earned - spent.\n"
         "\n"
         "Without a display: sawarena --headless, or\n"
         "  SDL_VIDEODRIVER=offscreen sawarena --screenshot shot.png --frames 60\n"
         "\n"
         "Headless summary (the last line), besides levels, won, lost, game_seconds, coins:\n"
         "  slot_spins          spins of the slot machine (the autopilot spins when a free\n"
         "                      spin is ready after a won level, and takes its one-more video)\n"
         "  slot_coins          coins the slot machine's prizes paid\n"
         "\n"
         "Window events (--events), one JSON object a line, each with \"event\":\n"
         "  window              once: the drawable's \"width\" and \"height\" in pixels\n"
         "  game_state          each change of the game loop's \"state\" (Idle, Playing, Paused, ...)\n"
         "  application_pause   each focus loss and return: \"paused\" true or false\n"
         "  screens             \"open\": the shown canvases by object name, in drawing order\n"
         "  buttons             \"buttons\": {name: [x, y]}, each button a click at [x, y] reaches; a\n"
         "                      name several buttons share gets its parent's (\"MusicRow/Switch\")\n"
         "  tick                every 0.1 s: \"frame\", \"game_s\" (game time), \"fight_s\" (game time\n"
         "                      since the level started, null with none on), \"time_scale\", \"player\"\n"
         "                      ([x, y, z] in metres or null), \"pointer_down\", \"player_forward\" (the\n"
         "                      rider's heading, a unit [x, y, z], or null)\n"
         "  screenshot          a picture F12 saved: \"path\", \"ok\"\n"
         "Positions are window pixels, origin top left. In a window F12 saves the frame as\n"
         "<data folder>/screenshots/sawarena-N.png (the first free N), with or without --events.\n";
}

ParseResult ParseOptions(const std::vector<std::string_view>& i_Args) {
  ParseResult result;
  AppOptions& o = result.Options;
  std::set<std::string, std::less<>> seen;
  // Returns a copy of the result with the message set, so a check can report and leave in one
  // statement.
  auto fail = [&](std::string i_Message) {
    result.Error = std::move(i_Message);
    return result;
  };
  for (size_t i = 0; i < i_Args.size(); ++i) {
    std::string_view arg = i_Args[i];
    std::optional<std::string_view> inlineValue;
    // Splits at the first '=' only, so "--data=a=b" gives the value "a=b". The optional keeps
    // "--data=" (an empty value) distinct from "--data" (value expected in the next argument).
    if (size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    if (arg == "-h") arg = "--help";
    if (arg.substr(0, 2) != "--") return fail(fmt::format("unexpected argument '{}' (flags start with --)", arg));
    // The name is recorded after the value is cut off and -h is expanded, so "--seed=1 --seed 2"
    // and "-h --help" both count as repeats.
    if (!seen.insert(std::string(arg)).second) return fail(fmt::format("{} is given twice", arg));
    // A new flag with a value must be added here as well as to the chain below; left out, it would
    // be refused with an inline value and get an empty one otherwise.
    const bool takesValue = arg == "--levels" || arg == "--seed" || arg == "--content" || arg == "--data" ||
                            arg == "--screenshot" || arg == "--frames" || arg == "--size" ||
                            arg == "--remote-config";
    if (!takesValue && inlineValue) return fail(fmt::format("{} takes no value", arg));
    std::string_view value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else {
        // A following argument that starts with -- counts as a missing value, so "--data
        // --headless" is reported instead of naming a folder "--headless". Such a name can still
        // be given as "--data=--headless". A single dash passes, which lets "--levels -3" reach
        // the number check and its clearer message.
        if (i + 1 >= i_Args.size() || i_Args[i + 1].substr(0, 2) == "--")
          return fail(fmt::format("{} needs a value", arg));
        // Advancing i consumes the value, so the loop doesn't read it as a flag next.
        value = i_Args[++i];
      }
      // Empty strings in AppOptions mean "use the default", so an explicit empty value is refused
      // rather than silently taken as that.
      if (value.empty()) return fail(fmt::format("{} needs a value", arg));
    }
    if (arg == "--headless") {
      o.Headless = true;
    } else if (arg == "--help") {
      o.Help = true;
    } else if (arg == "--autopilot") {
      o.Autopilot = true;
    } else if (arg == "--boot") {
      o.Boot = true;
    } else if (arg == "--startup-report") {
      o.StartupReport = true;
    } else if (arg == "--events") {
      o.Events = true;
    } else if (arg == "--levels") {
      // ParseNumber lets "0" through, so the lower bound needs its own test; the upper bound is
      // whatever fits an int.
      if (!ParseNumber(value, o.Levels) || o.Levels < 1)
        return fail(fmt::format("--levels expects a whole number of at least 1, got '{}'", value));
    } else if (arg == "--seed") {
      // The unsigned 32-bit type sets the upper limit: 4294967296 doesn't fit and fails. Seed is
      // optional, so a given 0 stays distinct from no seed.
      uint32_t seed = 0;
      if (!ParseNumber(value, seed))
        return fail(fmt::format("--seed expects a whole number from 0 to 4294967295, got '{}'", value));
      o.Seed = seed;
    } else if (arg == "--content") {
      o.ContentDir = std::string(value);
    } else if (arg == "--data") {
      o.DataDir = std::string(value);
    } else if (arg == "--remote-config") {
      // Only text containing "://" is judged as a URL, and its scheme must be one of the three in
      // lower case. Anything else, such as "values.json", is taken as a path, and whether the file
      // exists is not checked here.
      if (value.find("://") != std::string_view::npos && !value.starts_with("http://") &&
          !value.starts_with("https://") && !value.starts_with("file://"))
        return fail(fmt::format("--remote-config expects a file path or a file://, http:// or https:// URL, got '{}'",
                                value));
      o.RemoteConfigSource = std::string(value);
    } else if (arg == "--screenshot") {
      o.ScreenshotPath = std::string(value);
    } else if (arg == "--frames") {
      if (!ParseNumber(value, o.Frames) || o.Frames < 1)
        return fail(fmt::format("--frames expects a whole number of at least 1, got '{}'", value));
      // Recorded separately because "--frames 60" leaves the same number as the default, and the
      // check after the loop must tell them apart.
      o.FramesGiven = true;
    } else if (arg == "--size") {
      constexpr int k_MinSide = 64;
      constexpr int k_MaxSide = 8192;
      // The bounds are tested only once both halves have parsed. An accepted size is never zero,
      // which leaves 0 free to mean the default size.
      if (!ParseSize(value, o.Width, o.Height) || o.Width < k_MinSide || o.Height < k_MinSide || o.Width > k_MaxSide ||
          o.Height > k_MaxSide)
        return fail(fmt::format("--size expects WIDTHxHEIGHT in pixels, each from {} to {} (like 1080x1920), got '{}'",
                                k_MinSide, k_MaxSide, value));
    } else {
      return fail(fmt::format("unknown flag '{}'", arg));
    }
  }
  // Help skips the combination checks, so "--help --boot" still shows the text. An unknown or
  // malformed flag has already failed inside the loop.
  if (o.Help) return result;
  if (o.FramesGiven && o.ScreenshotPath.empty()) return fail("--frames only goes with --screenshot PATH");
  if (o.Headless && !o.ScreenshotPath.empty())
    return fail("--screenshot draws a picture, so it cannot be combined with --headless");
  // The first failing check gives the message: "--headless --boot" is told that --boot needs
  // --screenshot, while adding a picture path to it trips the check above.
  if (o.Boot && o.ScreenshotPath.empty()) return fail("--boot only goes with --screenshot PATH (a window always boots)");
  if (o.Events && o.Headless)
    return fail("--events reports a window, so it cannot be combined with --headless (which prints its own lines)");
  if (o.StartupReport && (o.Headless || !o.ScreenshotPath.empty()))
    return fail("--startup-report times a window's launch, so it goes without --headless and --screenshot");
  return result;
}

// Starts at 1 to skip the program name, so an i_Argc of 0 or 1 gives an empty list and the
// defaults. The views point into i_Argv, but text values are copied into strings, so the result
// doesn't depend on it afterwards.
ParseResult ParseOptions(int i_Argc, const char* const* i_Argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < i_Argc; ++i) args.emplace_back(i_Argv[i]);
  return ParseOptions(args);
}

}  // namespace app
