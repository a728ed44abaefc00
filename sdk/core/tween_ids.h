#pragma once
// Tween identifiers. A game reset stops every tween whose id is not in IdsToExcludeFromGameReset:
// the SDK's own spared ids followed by the game's.
#include <string_view>
#include <utility>
#include <vector>

namespace ZandorSDKSlim {

class TweenIDsBase {
 public:
  static constexpr int RateUsRays = -100;
  static constexpr int NoKillOnReset = -90;
  static constexpr int Default = -80;  // not spared by a reset
  static constexpr int IdsBase[] = {RateUsRays, NoKillOnReset};

  // Built on first use and then kept.
  static const std::vector<int>& IdsToExcludeFromGameReset();
  // Every identifier by name, for tools.
  static std::vector<std::pair<std::string_view, int>> AllIds();
};

// The game's own table.
class TweenIDs : public TweenIDsBase {
 public:
  static constexpr int Example = 1;
  static constexpr int Ids[] = {Example};
};

inline const std::vector<int>& TweenIDsBase::IdsToExcludeFromGameReset() {
  static const std::vector<int> s_Ids = [] {
    std::vector<int> ids(std::begin(IdsBase), std::end(IdsBase));
    ids.insert(ids.end(), std::begin(TweenIDs::Ids), std::end(TweenIDs::Ids));
    return ids;
  }();
  return s_Ids;
}

inline std::vector<std::pair<std::string_view, int>> TweenIDsBase::AllIds() {
  return {{"RateUsRays", RateUsRays}, {"NoKillOnReset", NoKillOnReset}, {"Default", Default}, {"Example", TweenIDs::Example}};
}

}  // namespace ZandorSDKSlim
