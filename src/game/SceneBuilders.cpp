#include "game/SceneBuilders.h"

#include "engine/core/GameObject.h"
#include "explore/PlaySceneBuilder.h"
#include "frame/SceneControllers.h"

// BuildLoginScene: game/LoginSceneBuilder.cpp.

// BuildLobbyScene: game/LobbySceneBuilder.cpp.

void BuildPlayScene() { BuildExploreScene(); }

void BuildInvasionScene() { engine::GameObject::Create(SceneControllers::kObjectName); }
