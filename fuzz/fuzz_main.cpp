// One libFuzzer executable per target: FUZZ_TARGET is the entry's index in fuzz::Targets().
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
  fuzz::Targets()[FUZZ_TARGET].Run({i_Data, i_Size});
  return 0;
}
