/*
 * Folds the game's JSON event lines into the state a test checks. Read first keeps the line as
 * text, then the event's name chooses which fields it overwrites; ticks and screenshots are also
 * added to lists. ScreenOpen and Button look things up in that state, and Recent draws on the kept
 * text.
 */
#include "tests/window/game_view.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace window_test {

bool GameView::Read(const std::string& i_Line, Clock::time_point i_Now) {
  Lines.push_back(i_Line);
  // With exceptions off, text that is not JSON parses to a discarded value, which is no object, so
  // the next check returns false. The line stays in Lines all the same.
  const nlohmann::json line = nlohmann::json::parse(i_Line, nullptr, false);
  if (!line.is_object() || !line.contains("event") || !line["event"].is_string()) return false;
  const std::string event = line["event"];
  if (event == "window") {
    Width = line.value("width", 0);
    Height = line.value("height", 0);
  } else if (event == "game_state") {
    State = line.value("state", "");
  } else if (event == "application_pause") {
    ApplicationPaused = line.value("paused", false);
  } else if (event == "screens") {
    Screens = line.value("open", std::vector<std::string>{});
  } else if (event == "buttons") {
    // Each line carries the full set, so buttons it does not name are gone.
    Buttons.clear();
    for (const auto& [name, point] : line["buttons"].items()) Buttons[name] = {point.at(0).get<int>(), point.at(1).get<int>()};
    // Set even when no point moved: it is the arrival time of the latest buttons line, from which
    // WaitForButton measures stillness.
    ButtonsChanged = i_Now;
  } else if (event == "tick") {
    Tick tick;
    tick.Frame = line.value("frame", 0LL);
    tick.GameSeconds = line.value("game_s", 0.0);
    // A missing or null value leaves FightSeconds empty, which a test can tell from a clock at 0.
    if (line.contains("fight_s") && line["fight_s"].is_number()) tick.FightSeconds = line["fight_s"].get<double>();
    tick.TimeScale = line.value("time_scale", 1.0);
    if (line.contains("player") && line["player"].is_array())
      tick.Player = std::array<double, 3>{line["player"][0], line["player"][1], line["player"][2]};
    tick.PointerDown = line.value("pointer_down", false);
    if (line.contains("player_forward") && line["player_forward"].is_array())
      tick.PlayerForward =
          std::array<double, 3>{line["player_forward"][0], line["player_forward"][1], line["player_forward"][2]};
    LastTick = tick;
    History.push_back(tick);
    ++Ticks;
  } else if (event == "screenshot") {
    Screenshots.emplace_back(line.value("path", ""), line.value("ok", false));
  }
  // Events with an unknown name count as read too.
  return true;
}

bool GameView::ScreenOpen(const std::string& i_Canvas) const {
  return std::find(Screens.begin(), Screens.end(), i_Canvas) != Screens.end();
}

std::optional<WindowPoint> GameView::Button(const std::string& i_Name) const {
  const auto found = Buttons.find(i_Name);
  if (found == Buttons.end()) return std::nullopt;
  return found->second;
}

std::string GameView::Recent(size_t i_Count) const {
  // Ticks come ten a second: only the last one is kept among the other lines.
  std::vector<const std::string*> kept;
  bool tickKept = false;
  // Walks from the newest line back. If the newest are tick 9, tick 8, A, B and i_Count is 3, it
  // keeps tick 9, A and B, and the loop below prints them as B, A, tick 9.
  for (auto line = Lines.rbegin(); line != Lines.rend() && kept.size() < i_Count; ++line) {
    const bool tick = line->find("\"event\":\"tick\"") != std::string::npos;
    if (tick && tickKept) continue;
    tickKept = tickKept || tick;
    kept.push_back(&*line);
  }
  std::string text;
  for (auto line = kept.rbegin(); line != kept.rend(); ++line) text += **line + "\n";
  return text;
}

}  // namespace window_test
