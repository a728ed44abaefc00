#pragma once
// What each fuzz target does with one input, shared by the libFuzzer executables (fuzz/) and the
// unit test that replays every saved input (tests/fuzz), so a crash once found stays fixed.
//
// An input may be refused (a ContentError, a failed parse): that is the expected answer. Anything
// else that escapes, and any memory or undefined-behaviour error, is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Input = std::span<const std::uint8_t>;

// Content files, one entry per kind: the text as the file's body.
void ContentGameConfig(Input i_Data);
void ContentGameSettings(Input i_Data);
void ContentBotDifficulty(Input i_Data);
void ContentShopData(Input i_Data);
void ContentSlotMachineData(Input i_Data);
void ContentLevel(Input i_Data);
// A remote-configuration body, then each received value written through the remote records.
void RemoteConfigBody(Input i_Data);
// The bytes as the store's SQLite file: opened, every value read, one value written.
void StoreFile(Input i_Data);

struct Target {
  std::string_view Name;  // the executable is fuzz_<Name>; its seeds and saved inputs use the name
  void (*Run)(Input);
};

// Every target, in the order CI runs them.
std::span<const Target> Targets();

}  // namespace fuzz
