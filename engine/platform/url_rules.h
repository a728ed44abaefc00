#pragma once
// Which links the application may open, and what a store link becomes on desktop.
// Only http, https and market links open; a "market://details?id=X" link becomes the store's
// web page for X once X is checked to be a package identifier. Nothing here runs a shell.
#include <string>
#include <string_view>

namespace engine {

struct UrlDecision {
  bool Allowed = false;
  std::string Url;     // what to hand to the system when allowed
  std::string Reason;  // why not, when refused
};

// Segments of letters, digits and underscores, each starting with a letter, joined by dots,
// at least two segments ("com.studio.game").
bool IsValidPackageIdentifier(std::string_view i_Id);

UrlDecision DecideUrl(std::string_view i_Url);

}  // namespace engine
