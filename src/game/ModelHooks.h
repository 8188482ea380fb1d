#pragma once
// The calls of the game rules that reach the lobby, which sits above them: the rules
// declare hooks, and these functions point them at the running lobby scene.

/// Points the rule hooks at the lobby controller on "SceneController"; each hook does
/// nothing while another scene runs.
void InstallModelHooks();
/// Clears the rule hooks.
void ResetModelHooks();
