/*
 * Supplies the non-template parts of the singleton helpers: turning a compiler's function
 * signature into a dotted type name, and holding the content root path.
 */
#include "sdk/core/singleton.h"

namespace ZandorSDKSlim {

namespace detail {

// For "[with T = a::B; ...]" the text after "T = " is cut at the semicolon, and "a::B" becomes
// "a.B". Without that marker the whole input is converted.
std::string DotTypeName(std::string_view i_PrettyFunction) {
  // GCC: "... [with T = ns::Type; std::string_view = ...]"; Clang: "... [T = ns::Type]".
  std::string_view name = i_PrettyFunction;
  if (const size_t start = name.find("T = "); start != std::string_view::npos) {
    name.remove_prefix(start + 4);
    int depth = 0;
    size_t end = 0;
    for (; end < name.size(); ++end) {
      const char c = name[end];
      if (c == '<') ++depth;
      if (c == '>') --depth;
      // Separators inside template arguments do not count, so the name ends at the first one
      // outside angle brackets.
      if (depth == 0 && (c == ';' || c == ']')) break;
    }
    name = name.substr(0, end);
  }
  std::string result;
  result.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      result += '.';
      ++i;
    } else {
      result += name[i];
    }
  }
  return result;
}

}  // namespace detail

namespace {
// A function-local static is built on first use, so the root is ready even for callers that run
// during static initialisation.
std::filesystem::path& RootSlot() {
  static std::filesystem::path s_Root = "content";
  return s_Root;
}
}  // namespace

const std::filesystem::path& AssetResources::Root() { return RootSlot(); }
void AssetResources::SetRoot(std::filesystem::path i_Root) { RootSlot() = std::move(i_Root); }

}  // namespace ZandorSDKSlim
