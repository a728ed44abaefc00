#pragma once
// The call stack of the caller, for error reports sent with a caught exception.
#include <string>

namespace engine {

// One frame a line, innermost first, this function left out; at most i_MaxFrames - 1 frames.
// Frames without a symbol name show as their address.
std::string StackTrace(int i_MaxFrames = 48);

}  // namespace engine
