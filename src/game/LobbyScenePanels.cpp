// The panel factory of the lobby scene: the component each lobby panel root gets. A panel
// whose class is built adds a line here; the others are named empty panels that the router
// shows and hides.

#include <string>

#include "engine/core/GameObject.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyPanel.h"

engine::GameObject& MakeLobbyPanel(engine::GameObject& uiRoot, std::string_view name) {
  engine::GameObject& root = engine::GameObject::Create(std::string(name), &uiRoot);
  root.AddComponent<LobbyNamedPanel>(std::string(name));
  root.SetActive(false);
  return root;
}
