/*
 * Turns a link's text into a yes with the address to open, or a no with the reason. DecideUrl
 * checks the characters first, then the scheme, then sends market links to DecideMarket and looks
 * for a host in web links. Each refusal is built by Refuse, so a refused decision carries an empty
 * Url, and nothing is kept between calls.
 */
#include "engine/platform/url_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Printable ASCII without spaces, quotes or backslashes: anything else must come percent-encoded.
bool HasOnlyUrlCharacters(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '<' && c != '>' && c != '`';
  });
}

UrlDecision Refuse(std::string i_Reason) { return UrlDecision{false, {}, std::move(i_Reason)}; }

UrlDecision DecideMarket(std::string_view i_Rest) {
  // i_Rest follows "market://".
  constexpr std::string_view k_Details = "details?";
  if (i_Rest.substr(0, k_Details.size()) != k_Details) return Refuse("a market link must be market://details?id=<package>");
  std::string_view query = i_Rest.substr(k_Details.size());
  std::string_view id;
  bool found = false;
  // Walks the pairs between '&' signs: "id=a.b&hl=en" yields a.b and skips hl. A second id is
  // refused rather than one being picked.
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    if (pair.substr(0, 3) == "id=") {
      if (found) return Refuse("a market link names its package twice");
      id = pair.substr(3);
      found = true;
    }
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  if (!found) return Refuse("a market link must be market://details?id=<package>");
  if (!IsValidPackageIdentifier(id)) return Refuse(fmt::format("'{}' is not a package identifier", id));
  // Carries over the id alone and drops other parameters. A checked id holds just letters, digits,
  // '_' and dots, so it needs no escaping.
  return UrlDecision{true, fmt::format("https://play.google.com/store/apps/details?id={}", id), {}};
}

}  // namespace

bool IsValidPackageIdentifier(std::string_view i_Id) {
  if (i_Id.empty() || i_Id.size() > 255) return false;
  int segments = 0;
  size_t start = 0;
  // The bound is <= so that a trailing dot leaves one more, empty segment to reject: "a.b."
  // reaches start 4, equal to its size.
  while (start <= i_Id.size()) {
    size_t dot = i_Id.find('.', start);
    std::string_view segment = i_Id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (segment.empty() || !IsAsciiLetter(segment.front())) return false;
    for (char c : segment)
      if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
    ++segments;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return segments >= 2;
}

UrlDecision DecideUrl(std::string_view i_Url) {
  if (i_Url.empty()) return Refuse("the link is empty");
  if (!HasOnlyUrlCharacters(i_Url)) return Refuse("the link holds spaces, control or non-ASCII characters");
  size_t colon = i_Url.find(':');
  if (colon == std::string_view::npos) return Refuse("the link has no scheme");
  std::string scheme = Lower(i_Url.substr(0, colon));
  std::string_view rest = i_Url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return Refuse(fmt::format("'{}:' links are not opened", scheme));
  rest.remove_prefix(2);
  if (scheme == "market") return DecideMarket(rest);
  if (scheme != "http" && scheme != "https") return Refuse(fmt::format("'{}:' links are not opened", scheme));
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  host = host.substr(0, host.find(':'));
  if (host.empty()) return Refuse("the link has no host");
  return UrlDecision{true, std::string(i_Url), {}};
}

}  // namespace engine
