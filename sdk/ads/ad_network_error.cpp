#include "sdk/ads/ad_network_error.h"

#include <charconv>
#include <fmt/format.h>

namespace ZandorSDKSlim {

IAdNetworkError::IAdNetworkError(int i_Code, std::string i_Description)
    : description(std::move(i_Description)), code(i_Code) {}

IAdNetworkError::IAdNetworkError(std::string_view i_Code, std::string i_Description)
    : description(std::move(i_Description)) {
  // The whole text must be the number (a sign is allowed); anything else, or a number out of
  // range, is no code at all.
  std::string_view digits = i_Code;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) code = value;
}

std::string IAdNetworkError::ToString() const { return fmt::format("{} : {}", code, description); }

}  // namespace ZandorSDKSlim
