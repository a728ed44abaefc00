#pragma once
// `sawarena --events`: what a window shows, as JSON lines on stdout, for tools that drive the
// window from outside (tests/window clicks and drags with xdotool and reads these). Lines:
//   {"event":"window","width","height"}              once: the drawable, in pixels
//   {"event":"game_state","state"}                   each change (Idle, Playing, Paused, ...)
//   {"event":"application_pause","paused"}           each focus loss and return
//   {"event":"screens","open":[...]}                 the shown canvases, by object name
//   {"event":"buttons","buttons":{name:[x,y]}}       the buttons a click at [x,y] reaches
//   {"event":"tick","frame","game_s","fight_s","time_scale","player","pointer_down","player_forward"}
//                                                    every 0.1 s of real time
//   {"event":"screenshot","path","ok"}               a picture saved (F12)
// Positions are window pixels with the origin at the top left, as X11 counts them.
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace app {

class PlayTrace {
 public:
  explicit PlayTrace(std::ostream& o_Lines) : m_Lines(o_Lines) {}

  // After each drawn frame: the lines of whatever changed, then a tick when one is due.
  void AfterFrame(engine::World& i_World);
  void Screenshot(const std::string& i_Path, bool i_Ok);

  // Each clickable button's centre in window pixels (top-left origin), by name; a name shared by
  // several buttons is prefixed with the parent object's name ("MusicRow/Switch").
  static std::map<std::string, glm::ivec2> ClickableButtons(engine::World& i_World);
  static std::vector<std::string> OpenScreens(engine::World& i_World);

 private:
  void Line(const std::string& i_Json);

  std::ostream& m_Lines;
  bool m_Started = false;
  int m_State = -1;
  bool m_ApplicationPaused = false;
  double m_FightStart = -1.0;  // game time the level started at, -1 with none on. unit: s
  std::vector<std::string> m_Screens;
  std::map<std::string, glm::ivec2> m_Buttons;
  std::chrono::steady_clock::time_point m_NextTick{};
  bool m_Wrote = false;
};

}  // namespace app
