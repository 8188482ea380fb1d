#pragma once
// Builders of the scenes whose controllers are not in place yet. Each makes the scene's
// well-known object "SceneController"; the scene's own builder replaces its function here
// when the scene lands (the ending and loading scenes build themselves: BuildEndingScene,
// BuildLoadingScene).

/// "LoginScene": for now only "SceneController". The login scene's builder (its UI, the
/// controller and its web request component) goes here.
void BuildLoginScene();
/// "LobbyScene": for now only "SceneController". The lobby reads the hand-over record
/// (SceneTransManager) when it starts.
void BuildLobbyScene();
/// "PlayScene" (the expedition): for now only "SceneController".
void BuildPlayScene();
/// "InvasionScene" (the occupation battle): for now only "SceneController".
void BuildInvasionScene();
