/*
 * Once a frame, moves the installed ad network's clock, takes one snapshot and hands it to the
 * screens, which are created the first time something needs drawing.
 */
#include "services/ad_network/ad_network_system.h"

#include "engine/core/game_object.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_screens.h"

namespace services {

AdNetworkSystem& AdNetworkSystem::Attach(engine::World& i_World) {
  if (AdNetworkSystem* system = i_World.GetSystem<AdNetworkSystem>()) return *system;
  return i_World.AddSystem<AdNetworkSystem>();
}

void AdNetworkSystem::AfterUpdate(engine::World& i_World) {
  AdNetwork* network = AdNetwork::Current();
  if (!network) return;
  network->AdvanceTo(i_World.GetTime().UnscaledTime);
  // Taken after AdvanceTo, so it holds this frame's answers.
  const AdNetwork::StateView state = network->State();
  AdScreens* screens = AdScreens::Find();
  const bool needed = !state.Presentations.empty() || (state.Banner && state.Banner->Visible) || state.DebuggerVisible;
  // Existing screens are synced even with nothing to show, since that hides them.
  if (!screens && !needed) return;
  if (!screens) {
    engine::GameObject* object = engine::GameObject::Create("[AdNetwork] Screens");
    engine::GameObject::DontDestroyOnLoad(object);
    screens = object->AddComponent<AdScreens>();
  }
  screens->Sync(*network, state);
}

}  // namespace services
