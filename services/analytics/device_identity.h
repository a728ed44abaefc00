#pragma once
// The device's unique identifier as the analytics services see it: the same across launches.
#include <string>

namespace services {

class DeviceIdentity {
 public:
  // The machine id of the system ("/etc/machine-id"); "unknown-device" when there is none.
  static std::string UniqueIdentifier();
  // Replaces the answer (tests); empty restores the system's.
  static void SetOverride(std::string i_Identifier);
};

}  // namespace services
