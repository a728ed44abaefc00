/*
 * Picks the identifier from the first source that is not empty: the override, then two machine-id
 * files in order, then a fixed text. Nothing is cached, so a changed override takes effect at the
 * next call.
 */
#include "services/analytics/device_identity.h"

#include <fstream>

namespace services {

namespace {
std::string& Override() {
  static std::string s_Override;
  return s_Override;
}

// Gives an empty string for a missing file as well as for an empty first line, so the caller has
// one case to test.
std::string ReadFirstLine(const char* i_Path) {
  std::ifstream file(i_Path);
  std::string line;
  if (file) std::getline(file, line);
  return line;
}
}  // namespace

std::string DeviceIdentity::UniqueIdentifier() {
  if (!Override().empty()) return Override();
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (std::string id = ReadFirstLine(path); !id.empty()) return id;
  }
  return "unknown-device";
}

void DeviceIdentity::SetOverride(std::string i_Identifier) { Override() = std::move(i_Identifier); }

}  // namespace services
