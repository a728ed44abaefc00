// Makes a short promotional clip of the game from its own frames: plays a level with the
// autopilot in an offscreen window, reads back every frame, halves it and encodes an MP4.
//
//   sawarena_promo_clip --out content/ads/promo_arena.mp4 --level 3 --seed 7 --seconds 4
//
// scripts/make_promo_clips.sh makes the shipped clips and their base64 text with it.
#include "engine/core/base64.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/video/video_encoder.h"
#include "game/headless/autopilot.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"

#include <charconv>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <string_view>

namespace {

struct ClipOptions {
  std::filesystem::path Out;
  std::filesystem::path Base64Out;  // optional: the clip as base64 text as well
  std::filesystem::path Content = "content";
  int Level = 1;
  uint32_t Seed = 1;
  float Seconds = 4.0f;
  float SkipSeconds = 2.5f;  // the start screen and the first tap stay out of the clip
  int FrameRate = 24;
  int Width = 720;  // the window; the clip is half of it
  int Height = 1280;
  int Quality = 32;
};

// Every frame after the skipped start is halved (2 × 2 box filter) and handed to the encoder
// just before the present step swaps it away.
class ClipRecorder : public engine::WorldSystem {
 public:
  // Both arguments are kept as references, so the options and the encoder must exist for as long
  // as frames are being rendered.
  ClipRecorder(const ClipOptions& i_Options, engine::VideoEncoder& i_Encoder)
      : m_Options(i_Options), m_Encoder(i_Encoder) {}
  int Order() const override { return engine::PresentSystem::k_Order - 1; }
  void Render(engine::World&) override {
    // m_Frame counts from 1, so with 60 frames to skip the 61st is the first one recorded. After a
    // failure no further frame reaches the encoder.
    if (++m_Frame <= m_SkipFrames || Failed) return;
    const engine::PixelImage frame = engine::ReadFramebuffer(m_Options.Width, m_Options.Height);
    const int w = m_Options.Width / 2, h = m_Options.Height / 2;
    // Four bytes per pixel. The buffer is a member so that its memory is reused from frame to
    // frame.
    m_Half.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          const int sum = frame.At(2 * x, 2 * y)[c] + frame.At(2 * x + 1, 2 * y)[c] + frame.At(2 * x, 2 * y + 1)[c] +
                          frame.At(2 * x + 1, 2 * y + 1)[c];
          // Adding 2 before dividing rounds to the nearest value instead of down: 10, 10, 11 and
          // 11 sum to 42, and 44 / 4 gives 11.
          m_Half[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
    if (!m_Encoder.AddFrame(m_Half)) Failed = true;
    ++Recorded;
  }
  int Recorded = 0;
  // Read by the frame loop in main(), which stops on it and prints the encoder's error.
  bool Failed = false;

 private:
  const ClipOptions& m_Options;
  engine::VideoEncoder& m_Encoder;
  int m_Frame = 0;
  // Uses m_Options, so it must stay declared after it: members are initialised in declaration
  // order. The defaults give 2.5 s × 24 = 60 frames.
  int m_SkipFrames = static_cast<int>(m_Options.SkipSeconds * static_cast<float>(m_Options.FrameRate));
  std::vector<uint8_t> m_Half;
};

// Succeeds only when the whole text is a number, so "4s" is refused in both branches. Range limits
// are left to the caller, and o_Value may already have been overwritten when the result is false.
template <class T> bool ParseNumber(std::string_view i_Text, T& o_Value) {
  if constexpr (std::is_floating_point_v<T>) {
    // std::stod reports text without a number, or a number out of range, by throwing; here both
    // become a plain false like the integer branch's error code.
    try {
      size_t used = 0;
      o_Value = static_cast<T>(std::stod(std::string(i_Text), &used));
      return used == i_Text.size();
    } catch (...) {
      return false;
    }
  } else {
    const auto [end, error] = std::from_chars(i_Text.data(), i_Text.data() + i_Text.size(), o_Value);
    return error == std::errc() && end == i_Text.data() + i_Text.size();
  }
}

// Base64 in lines of 76 characters, as mail and most tools wrap it.
bool WriteBase64(const std::filesystem::path& i_Clip, const std::filesystem::path& i_Out) {
  std::ifstream in(i_Clip, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = engine::EncodeBase64(bytes);
  std::ofstream out(i_Out, std::ios::binary | std::ios::trunc);
  // The last line may be shorter: 200 characters come out as lines of 76, 76 and 48. An empty text
  // writes no line.
  for (size_t at = 0; at < text.size(); at += 76) out << std::string_view(text).substr(at, 76) << '\n';
  // One check for both streams, made after the copy, so an input that could not be opened also
  // ends here.
  if (!in || !out) {
    std::fprintf(stderr, "sawarena_promo_clip: cannot write %s\n", i_Out.c_str());
    return false;
  }
  return true;
}

// Returns the exit code for a bad command line, so main() can print and leave in one statement.
// With null only the usage text is printed.
int Usage(const char* i_Error) {
  if (i_Error) std::fprintf(stderr, "sawarena_promo_clip: %s\n", i_Error);
  std::fprintf(stderr,
               "usage: sawarena_promo_clip --out FILE.mp4 [--base64 FILE.b64] [--content DIR] [--level N]\n"
               "                           [--seed S] [--seconds T] [--skip T] [--fps N] [--quality 0..51]\n");
  return 2;
}

}  // namespace

int main(int i_Argc, char** i_Argv) {
  ClipOptions options;
  for (int i = 1; i < i_Argc; ++i) {
    const std::string_view flag = i_Argv[i];
    // Tested before the check for a value because this flag takes none. The comma drops Usage()'s
    // 2 and returns 0, since asking for help is no error.
    if (flag == "--help") return Usage(nullptr), 0;
    if (i + 1 >= i_Argc) return Usage("every flag takes a value");
    const std::string_view value = i_Argv[++i];
    bool ok = true;
    if (flag == "--out") options.Out = std::string(value);
    else if (flag == "--base64") options.Base64Out = std::string(value);
    else if (flag == "--content") options.Content = std::string(value);
    else if (flag == "--level") ok = ParseNumber(value, options.Level) && options.Level >= 1;
    else if (flag == "--seed") ok = ParseNumber(value, options.Seed);
    else if (flag == "--seconds") ok = ParseNumber(value, options.Seconds) && options.Seconds > 0.0f;
    else if (flag == "--skip") ok = ParseNumber(value, options.SkipSeconds) && options.SkipSeconds >= 0.0f;
    else if (flag == "--fps") ok = ParseNumber(value, options.FrameRate) && options.FrameRate > 0;
    else if (flag == "--quality") ok = ParseNumber(value, options.Quality) && options.Quality >= 0 && options.Quality <= 51;
    else return Usage("unknown flag");
    if (!ok) return Usage("a flag has a bad value");
  }
  if (options.Out.empty()) return Usage("--out is required");

  // Must be set before the window is created, as SDL picks its video driver at initialisation. A
  // driver already chosen in the environment is kept.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The process id gives runs going on at the same time separate data folders. A folder left
  // behind under the same id is removed first, so the game starts without old saved values.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("sawarena_promo_clip_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  try {
    GameSetupOptions setupOptions;
    setupOptions.ContentRoot = options.Content;
    setupOptions.DataFolder = data;
    GameSetup setup(setupOptions);
    // The level to film, as if the player had reached it; a second launch keeps first-launch
    // offers off the screen.
    setup.Store().SetInt("HighScoreLevel", options.Level);
    setup.Store().SetInt("GameLaunchCount", 1);

    engine::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    // Frames are produced for a file, so they need not wait for a display's refresh.
    windowOptions.VSync = false;
    engine::Window window(windowOptions);
    engine::World world;
    // Seeded before the systems are added and the scene is loaded, so what they draw from
    // engine::Random already follows --seed.
    engine::Random::InitState(options.Seed);
    GameSetup::AddSystems(world);
    world.AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    engine::AttachWindow(world, window);
    RegisterMainScene(world);
    world.Scenes().LoadScene(k_MainSceneName);
    engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();

    engine::VideoEncoder encoder;
    engine::VideoEncoderSettings settings;
    // Must match the size ClipRecorder produces, which halves the window in the same way: 720 ×
    // 1280 becomes 360 × 640.
    settings.Width = options.Width / 2;
    settings.Height = options.Height / 2;
    settings.FrameRate = options.FrameRate;
    settings.Quality = options.Quality;
    if (!encoder.Open(options.Out, settings)) {
      std::fprintf(stderr, "sawarena_promo_clip: %s\n", encoder.Error().c_str());
      return 1;
    }
    ClipRecorder& recorder = world.AddSystem<ClipRecorder>(options, encoder);
    // Includes the skipped start. With the defaults, (2.5 + 4) × 24 = 156 frames are run, of which
    // the recorder drops 60 and keeps 96, which is 4 s of clip.
    const int frames = static_cast<int>((options.SkipSeconds + options.Seconds) * static_cast<float>(options.FrameRate));
    // A fixed step ties game time to the clip's frame rate and not to how long rendering and
    // encoding take, so a slow machine yields the same pace.
    const float dt = 1.0f / static_cast<float>(options.FrameRate);
    for (int frame = 0; frame < frames && !recorder.Failed; ++frame) {
      world.RunFrame(dt);
    }
    const std::string codec = encoder.CodecName();
    // After a recording failure Finish() is not called at all. Otherwise it has to succeed before
    // the file's size is read and its bytes are turned into base64 below.
    if (recorder.Failed || !encoder.Finish()) {
      std::fprintf(stderr, "sawarena_promo_clip: %s\n", encoder.Error().c_str());
      return 1;
    }
    std::fprintf(stderr, "sawarena_promo_clip: %d frames of %dx%d with %s -> %s (%ju bytes)\n", recorder.Recorded,
                 settings.Width, settings.Height, codec.c_str(), options.Out.c_str(),
                 static_cast<uintmax_t>(std::filesystem::file_size(options.Out)));
    if (!options.Base64Out.empty() && !WriteBase64(options.Out, options.Base64Out)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sawarena_promo_clip: %s\n", e.what());
    return 1;
  }
  // The try block has closed by now, so the GameSetup that was given this folder is already
  // destroyed when it is deleted.
  std::filesystem::remove_all(data);
  return 0;
}
