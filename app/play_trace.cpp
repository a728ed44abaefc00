/*
 * Once per drawn frame, compares the running world with what was last reported and writes the
 * differences to a stream as JSON lines. AfterFrame() reads the game state, pause flag, open
 * canvases and reachable buttons afresh; where one differs from the copy in the members, it stores
 * the new value and passes a line to Line(). A time-driven tick with the player's pose follows,
 * and the stream is flushed last if something was written. OpenScreens() and ClickableButtons()
 * keep no state, so they can be called on their own.
 */
#include "app/play_trace.h"

#include "game/flow/game_manager.h"
#include "game/play/player_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

using ZandorSDKSlim::eGameState;
using ZandorSDKSlim::GameManager;
using json = nlohmann::ordered_json;

constexpr auto k_TickPeriod = std::chrono::milliseconds(100);
// Buttons that slide by less than this are not news. unit: pixels
constexpr int k_ButtonSlack = 2;

// The index is the enum's integer value, so the names must stay in the order of eGameState. A
// value outside 0..6, such as the -1 AfterFrame() uses without a GameManager, gives "None".
const char* StateName(int i_State) {
  static constexpr std::array<const char*, 7> k_Names = {"Idle",     "Playing",  "Paused",     "GamePreOver",
                                                         "GameOver", "Finished", "IsReloading"};
  return i_State >= 0 && i_State < static_cast<int>(k_Names.size()) ? k_Names[static_cast<size_t>(i_State)] : "None";
}

GameManager* Game() { return GameManager::IsInstanceNull() ? nullptr : GameManager::Instance(); }

// Returns the first rider that is not a bot, skipping empty refs. Without a game or such a rider
// the result is null, which the tick reports as a null position.
const PlayerController* Player() {
  const GameManager* game = Game();
  if (!game) return nullptr;
  for (const engine::Ref<PlayerController>& rider : game->Players()) {
    if (const PlayerController* p = rider.Get(); p && !p->IsBot) return p;
  }
  return nullptr;
}

bool Moved(const std::map<std::string, glm::ivec2>& i_Was, const std::map<std::string, glm::ivec2>& i_Now) {
  if (i_Was.size() != i_Now.size()) return true;
  // Both maps are sorted by name and equal in size here, so walking them in step pairs equal
  // names; a mismatch means the set of buttons changed.
  for (auto was = i_Was.begin(), now = i_Now.begin(); was != i_Was.end(); ++was, ++now) {
    if (was->first != now->first) return true;
    if (std::abs(was->second.x - now->second.x) > k_ButtonSlack || std::abs(was->second.y - now->second.y) > k_ButtonSlack)
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> PlayTrace::OpenScreens(engine::World& i_World) {
  std::vector<std::string> open;
  const engine::UiSystem* ui = engine::UiSystem::Find(i_World);
  if (!ui) return open;
  for (const engine::Canvas* canvas : ui->SortedCanvases()) {
    if (canvas->GetGameObject().ActiveInHierarchy()) open.push_back(canvas->GetGameObject().Name());
  }
  return open;
}

std::map<std::string, glm::ivec2> PlayTrace::ClickableButtons(engine::World& i_World) {
  std::map<std::string, glm::ivec2> result;
  const engine::UiSystem* ui = engine::UiSystem::Find(i_World);
  if (!ui) return result;
  struct Found {
    const engine::Button* Button;
    glm::ivec2 Point;
  };
  // Gathered first and named in a second pass, because whether a name is shared is known only once
  // the whole list is complete.
  std::vector<Found> found;
  std::vector<engine::Button*> buttons;
  for (const engine::Canvas* canvas : ui->SortedCanvases()) {
    buttons.clear();
    canvas->GetGameObject().GetComponentsInChildren<engine::Button>(buttons);
    for (const engine::Button* button : buttons) {
      const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->GetTransform());
      if (!rect || !button->IsActiveAndEnabled() || !button->Interactable()) continue;
      const glm::vec2 centre = rect->WorldRect().Center();
      // Only a button a click at its centre reaches: nothing above covers it there.
      const engine::Graphic* hit = ui->Raycast(centre);
      // The ray may hit a child graphic such as a label, so the hit counts when the button found
      // above it is this one.
      if (!hit || hit->GetGameObject().GetComponentInParent<engine::Button>() != button) continue;
      found.push_back({button, {static_cast<int>(std::lround(centre.x)),
                                static_cast<int>(std::lround(static_cast<float>(engine::Screen::Height()) - centre.y))}});
    }
  }
  auto name = [](const engine::Button& i_Button) { return i_Button.GetGameObject().Name(); };
  for (const Found& f : found) {
    std::string key = name(*f.Button);
    const bool shared = std::count_if(found.begin(), found.end(), [&](const Found& o) { return name(*o.Button) == key; }) > 1;
    if (shared) {
      if (const engine::Transform* parent = f.Button->GetTransform().Parent()) key = parent->GetGameObject().Name() + "/" + key;
    }
    // emplace() keeps the first entry, so a later button whose key is still the same after
    // prefixing is left out.
    result.emplace(std::move(key), f.Point);
  }
  return result;
}

void PlayTrace::Line(const std::string& i_Json) {
  m_Lines << i_Json << '\n';
  m_Wrote = true;
}

void PlayTrace::Screenshot(const std::string& i_Path, bool i_Ok) {
  Line(json{{"event", "screenshot"}, {"path", i_Path}, {"ok", i_Ok}}.dump());
  m_Lines << std::flush;
}

void PlayTrace::AfterFrame(engine::World& i_World) {
  const auto now = std::chrono::steady_clock::now();
  if (!m_Started) {
    m_Started = true;
    Line(json{{"event", "window"}, {"width", engine::Screen::Width()}, {"height", engine::Screen::Height()}}.dump());
  }
  const engine::TimeState& time = i_World.GetTime();
  const GameManager* game = Game();
  const int state = game ? static_cast<int>(game->GameState) : -1;
  if (state != m_State) {
    // m_State still holds the previous state here. Going from Paused back to Playing keeps
    // m_FightStart, so fight_s continues across a pause; entering Playing from another state
    // starts it anew.
    const bool resumed = m_State == static_cast<int>(eGameState::Paused);
    if (state == static_cast<int>(eGameState::Playing) && !resumed) m_FightStart = time.ElapsedTime;
    if (state != static_cast<int>(eGameState::Playing) && state != static_cast<int>(eGameState::Paused))
      m_FightStart = -1.0;
    m_State = state;
    Line(json{{"event", "game_state"}, {"state", StateName(state)}}.dump());
  }
  if (i_World.IsApplicationPaused() != m_ApplicationPaused) {
    m_ApplicationPaused = i_World.IsApplicationPaused();
    Line(json{{"event", "application_pause"}, {"paused", m_ApplicationPaused}}.dump());
  }
  if (std::vector<std::string> screens = OpenScreens(i_World); screens != m_Screens) {
    m_Screens = std::move(screens);
    Line(json{{"event", "screens"}, {"open", m_Screens}}.dump());
  }
  // The comparison is with the last reported positions, not the last frame's, so slow drift adds
  // up: a button sliding 1 px a frame is reported on the third frame, when 3 > 2.
  if (std::map<std::string, glm::ivec2> buttons = ClickableButtons(i_World); Moved(m_Buttons, buttons)) {
    m_Buttons = std::move(buttons);
    // Starts as an explicit object so that having no buttons is written as {} and not as null.
    json list = json::object();
    for (const auto& [name, point] : m_Buttons) list[name] = {point.x, point.y};
    Line(json{{"event", "buttons"}, {"buttons", list}}.dump());
  }
  if (now >= m_NextTick) {
    // Counted from now, not from the missed deadline, so a long frame causes no burst of ticks:
    // one due at 100 ms but drawn at 130 ms puts the next at 230 ms.
    m_NextTick = now + k_TickPeriod;
    json player = nullptr;
    json forward = nullptr;
    if (const PlayerController* p = Player()) {
      const glm::vec3 at = p->GetTransform().Position();
      const glm::vec3 facing = p->GetTransform().Forward();
      player = {at.x, at.y, at.z};
      forward = {facing.x, facing.y, facing.z};
    }
    Line(json{{"event", "tick"},
              {"frame", time.FrameCount},
              {"game_s", time.ElapsedTime},
              {"fight_s", m_FightStart >= 0.0 ? json(time.ElapsedTime - m_FightStart) : json(nullptr)},
              {"time_scale", time.TimeScale},
              {"player", player},
              {"pointer_down", engine::Input::State().GetMouseButton(0)},
              {"player_forward", forward}}
             .dump());
  }
  if (m_Wrote) {
    m_Lines << std::flush;
    m_Wrote = false;
  }
}

}  // namespace app
