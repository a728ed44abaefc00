#pragma once
// Engine log: levelled lines on stderr (stdout belongs to the headless runner's JSON).
// The whole log can be switched off, as the game's debug setting asks.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class eLogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Sink = std::function<void(eLogLevel, std::string_view)>;

  static void SetEnabled(bool i_Enabled);
  static bool IsEnabled();
  static void SetMinimumLevel(eLogLevel i_Level);
  // Replaces the stderr sink (tests capture lines); an empty sink restores stderr.
  static void SetSink(Sink i_Sink);

  static void Write(eLogLevel i_Level, std::string_view i_Message);

  template <class... A>
  static void Debug(fmt::format_string<A...> i_Format, A&&... i_Args) {
    Emit(eLogLevel::Debug, i_Format, std::forward<A>(i_Args)...);
  }
  template <class... A>
  static void Info(fmt::format_string<A...> i_Format, A&&... i_Args) {
    Emit(eLogLevel::Info, i_Format, std::forward<A>(i_Args)...);
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> i_Format, A&&... i_Args) {
    Emit(eLogLevel::Warning, i_Format, std::forward<A>(i_Args)...);
  }
  template <class... A>
  static void Error(fmt::format_string<A...> i_Format, A&&... i_Args) {
    Emit(eLogLevel::Error, i_Format, std::forward<A>(i_Args)...);
  }

 private:
  template <class... A>
  static void Emit(eLogLevel i_Level, fmt::format_string<A...> i_Format, A&&... i_Args) {
    if (!Accepts(i_Level)) return;
    Write(i_Level, fmt::format(i_Format, std::forward<A>(i_Args)...));
  }
  static bool Accepts(eLogLevel i_Level);
};

}  // namespace engine
