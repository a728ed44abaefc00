/*
 * Drops lines while the log is off or when they fall below the minimum level, then hands the rest
 * to one replaceable sink, or to stderr if it is empty. The switch and level are atomics read
 * without the lock; the mutex guards the sink.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<bool> s_Enabled{true};
std::atomic<int> s_MinimumLevel{static_cast<int>(eLogLevel::Info)};
std::mutex s_SinkMutex;  // workers log too
Log::Sink s_Sink;

const char* LevelName(eLogLevel i_Level) {
  switch (i_Level) {
    case eLogLevel::Debug: return "debug";
    case eLogLevel::Info: return "info";
    case eLogLevel::Warning: return "warning";
    case eLogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::SetEnabled(bool i_Enabled) { s_Enabled = i_Enabled; }
bool Log::IsEnabled() { return s_Enabled; }
void Log::SetMinimumLevel(eLogLevel i_Level) { s_MinimumLevel = static_cast<int>(i_Level); }

void Log::SetSink(Sink i_Sink) {
  std::lock_guard lock(s_SinkMutex);
  s_Sink = std::move(i_Sink);
}

bool Log::Accepts(eLogLevel i_Level) {
  return s_Enabled && static_cast<int>(i_Level) >= s_MinimumLevel;
}

void Log::Write(eLogLevel i_Level, std::string_view i_Message) {
  if (!Accepts(i_Level)) return;
  // Held while the sink runs, so lines from several threads come out whole. The mutex is not
  // recursive: a sink must not call Write or SetSink itself.
  std::lock_guard lock(s_SinkMutex);
  if (s_Sink) {
    s_Sink(i_Level, i_Message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(i_Level), static_cast<int>(i_Message.size()),
               i_Message.data());
}

}  // namespace engine
