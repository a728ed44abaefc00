/*
 * Records the return addresses on the calling thread's stack, has the C library turn them into
 * text and joins them with newlines.
 */
#include "engine/core/stack_trace.h"

#include <fmt/format.h>

#include <execinfo.h>

#include <cstdlib>
#include <vector>

namespace engine {

std::string StackTrace(int i_MaxFrames) {
  std::vector<void*> frames(static_cast<size_t>(i_MaxFrames > 1 ? i_MaxFrames : 1));
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  char** symbols = backtrace_symbols(frames.data(), count);
  std::string trace;
  for (int i = 1; i < count; ++i) {
    if (!trace.empty()) trace += '\n';
    trace += symbols ? symbols[i] : fmt::format("{}", frames[static_cast<size_t>(i)]);
  }
  // backtrace_symbols hands back one block holding all the strings, so a single free is enough,
  // and freeing null does nothing.
  std::free(symbols);
  return trace;
}

}  // namespace engine
