/*
 * Loads the coin flight's durations, sizes, offset and eases from content, passing limits along
 * with the numbers. Both Read methods hand their eases to ReadEase, and CoinLerpAnimData reads the
 * flight's last leg as the nested FinalAnimData.
 */
#include "sdk/slot_machine/coin_lerp_anim_data.h"

#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {

void ReadEase(engine::ContentReader& i_Reader, const char* i_Key, engine::eEase& io_Ease) {
  // A missing key leaves io_Ease as it was, so the default set in the class stands.
  if (!i_Reader.Has(i_Key)) return;
  std::string name;
  i_Reader.Field(i_Key, name);
  // The search counts on InOutBounce being the last ease and on the values running from 0 without
  // gaps; an ease placed after it would be neither found nor listed in the error.
  constexpr int k_Last = static_cast<int>(engine::eEase::InOutBounce);
  std::string names;
  for (int i = 0; i <= k_Last; ++i) {
    const auto ease = static_cast<engine::eEase>(i);
    if (name == engine::EaseName(ease)) {
      io_Ease = ease;
      return;
    }
    names += (i ? ", " : "") + std::string(engine::EaseName(ease));
  }
  i_Reader.Fail(i_Key, "one of " + names);
}

void SpriteLerpAnimData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Duration", Duration, 0.f, 60.f);
  ReadEase(i_Reader, "Ease", Ease);
}

void CoinLerpAnimData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("InitialSizeDeltaAmount", InitialSizeDeltaAmount, 0.f, 10000.f)
      .Field("InitialSizeDeltaDuration", InitialSizeDeltaDuration, 0.f, 60.f)
      .Field("MoveOffset", MoveOffset, -10000.f, 10000.f)
      .Field("MoveDuration", MoveDuration, 0.f, 60.f)
      .Field("FinalSizeDeltaAmount", FinalSizeDeltaAmount, 0.f, 10000.f)
      .Field("FinalSizeDeltaDuration", FinalSizeDeltaDuration, 0.f, 60.f)
      .Field("FinalAnimData", FinalAnimData);
  ReadEase(i_Reader, "InitialSizeDeltaEase", InitialSizeDeltaEase);
  ReadEase(i_Reader, "MoveEase", MoveEase);
  ReadEase(i_Reader, "FinalSizeDeltaEase", FinalSizeDeltaEase);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
