#pragma once
// The occupation battle scene's builder ("InvasionScene"): its objects, names, templates and
// wiring (InvasionSceneBuilder.cpp lists the named objects).

/// Builds the scene's objects in the active scene.
void BuildInvasionBattleScene();
