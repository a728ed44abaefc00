#include "services/ad_network/ad_network_system.h"

#include "engine/core/game_object.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_screens.h"

namespace services {

AdNetworkSystem& AdNetworkSystem::Attach(engine::World& i_World, AdNetwork& i_Network) {
  if (AdNetworkSystem* system = i_World.GetSystem<AdNetworkSystem>()) return *system;
  return i_World.AddSystem<AdNetworkSystem>(i_Network);
}

void AdNetworkSystem::AfterUpdate(engine::World& i_World) {
  m_Network.AdvanceTo(i_World.GetTime().UnscaledTime);
  const AdNetwork::StateView state = m_Network.State();
  AdScreens* screens = AdScreens::Find();
  const bool needed = !state.Presentations.empty() || (state.Banner && state.Banner->Visible) || state.DebuggerVisible;
  if (!screens && !needed) return;
  if (!screens) {
    engine::GameObject* object = engine::GameObject::Create("[AdNetwork] Screens");
    engine::GameObject::DontDestroyOnLoad(object);
    screens = object->AddComponent<AdScreens>();
  }
  screens->Sync(m_Network, state);
}

}  // namespace services
