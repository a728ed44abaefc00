#pragma once
// The error every reader of authored or received JSON throws: it names the file (or source),
// where in it, what was expected and what was found.
#include <stdexcept>
#include <string>

namespace engine {

struct ContentError : std::runtime_error {
  // A value that is not what the record expects; i_Pointer is a JSON pointer ("" is the root).
  ContentError(std::string i_File, std::string i_Pointer, std::string i_Expected,
               std::string i_Got);
  // A file that cannot be read or parsed; i_Line and i_Column are 1-based (0: not known).
  ContentError(std::string i_File, int i_Line, int i_Column, std::string i_Expected,
               std::string i_Got);

  std::string File;
  std::string Pointer;
  std::string Expected;
  std::string Got;
  int Line = 0;
  int Column = 0;
};

}  // namespace engine
