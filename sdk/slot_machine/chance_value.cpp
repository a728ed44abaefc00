/*
 * Tests one random draw against Chance: at 0.25, a draw of 0.2 succeeds and 0.3 fails.
 */
#include "sdk/slot_machine/chance_value.h"

#include "engine/core/random.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

bool ChanceValue::Value() const { return engine::Random::Value() <= Chance; }

void ChanceValue::Read(engine::ContentReader& i_Reader) { i_Reader.Field("Chance", Chance, 0.f, 1.f); }

}  // namespace ZandorSDKSlim::Assets::SlotMachine
