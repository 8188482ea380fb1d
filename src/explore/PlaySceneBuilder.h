#pragma once
// The exploration scene "PlayScene": its controller and request builder on
// "SceneController", the world camera with its follower, the sight light, and the UI (the
// joystick, the mission list with its start and resume buttons, the navigator, the key
// badge, the warning overlay, the result screen and the common popups).

/// Builds the scene's objects and registers the stage content once.
void BuildExploreScene();
