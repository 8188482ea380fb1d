#pragma once
// The wiring of the first-play tutorial: the hooks through which the frame, the rules and
// the stage reach it, and the stage calls through which its script reaches the stage.

/// Points TutorialGate at TutorialManager and TutorialManager's stage calls at the stage.
void InstallTutorialHooks();
/// Clears both directions of the wiring.
void ResetTutorialHooks();
