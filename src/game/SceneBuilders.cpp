/*
 * Hands the play and invasion scenes on to the builders in explore and pvp, under the names
 * SceneRegistry registers.
 */
#include "game/SceneBuilders.h"

#include "engine/core/GameObject.h"
#include "explore/PlaySceneBuilder.h"
#include "frame/SceneControllers.h"
#include "pvp/InvasionSceneBuilder.h"

// BuildLoginScene: game/LoginSceneBuilder.cpp.

// BuildLobbyScene: game/LobbySceneBuilder.cpp.

void BuildPlayScene() { BuildExploreScene(); }

void BuildInvasionScene() { BuildInvasionBattleScene(); }
