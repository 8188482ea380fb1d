#include "game/SceneBuilders.h"

#include "engine/core/GameObject.h"
#include "frame/SceneControllers.h"

// BuildLoginScene: game/LoginSceneBuilder.cpp.

// BuildLobbyScene: game/LobbySceneBuilder.cpp.

void BuildPlayScene() { engine::GameObject::Create(SceneControllers::kObjectName); }

void BuildInvasionScene() { engine::GameObject::Create(SceneControllers::kObjectName); }
