#pragma once
// Shows a duration in a text: "05m:00s", "45s", "01h:02m", "11m" (or "05:00", "45", ...).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class Text;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

class HoursMinutesTime : public engine::Component {
 public:
  // The text written to (scene-set; may be empty, then only ShownText changes).
  engine::Ref<engine::Text> m_Text;
  // With unit letters ("05m:00s") or without ("05:00").
  bool m_UseText = true;

  // Writes the duration of i_Seconds (below 0 shows as 0).
  void SetSeconds(int i_Seconds);
  const std::string& ShownText() const { return m_Shown; }

  // The text of a duration: at least an hour "HHh:MMm", from 11 minutes "MMm", from 1 minute
  // "MMm:SSs", below that "Ss"; hours count whole days too (30 hours show as 30h:00m).
  static std::string Format(int i_Seconds, bool i_UseText);

 private:
  std::string m_Shown;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
