#pragma once
#include "game/LobbySceneBuilder.h"
// Builders of the scenes whose controllers are not in place yet. Each makes the scene's
// well-known object "SceneController"; the scene's own builder replaces its function here
// when the scene lands. The other scenes build themselves: BuildLoginScene
// (game/LoginSceneBuilder.h), BuildEndingScene and BuildLoadingScene (frame).

/// "PlayScene" (the expedition): explore/PlaySceneBuilder.
void BuildPlayScene();
/// "InvasionScene" (the occupation battle): pvp/InvasionSceneBuilder.h.
void BuildInvasionScene();
