#pragma once
// The error an ad network reports with a failed load or show.
#include <string>
#include <string_view>

namespace ZandorSDKSlim {

class IAdNetworkError {
 public:
  IAdNetworkError() = default;
  IAdNetworkError(int i_Code, std::string i_Description);
  // The code as the network sends it, as text; text that is not a decimal integer gives 0.
  IAdNetworkError(std::string_view i_Code, std::string i_Description);

  int getErrorCode() const { return code; }
  int getCode() const { return code; }
  const std::string& getDescription() const { return description; }
  // "<code> : <description>"
  std::string ToString() const;

  std::string description;
  int code = 0;
};

}  // namespace ZandorSDKSlim
