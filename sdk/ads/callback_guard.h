#pragma once
// Runs a callback that belongs to the requester of an ad (a reward, a screen update): an error
// in it is caught, logged as "<function> Error: <message> Stack: <trace>" and reported to
// analytics, and the ad flow carries on.
#include <functional>
#include <string>

namespace ZandorSDKSlim {

void RunUserCallback(const std::string& i_FunctionName, const std::string& i_Placement,
                     const std::function<void()>& i_Callback);

}  // namespace ZandorSDKSlim
