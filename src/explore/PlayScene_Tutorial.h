#pragma once
// The stage's part of the first-play tutorial's script, which the tutorial reaches through
// the composition root: the pointers over every box and survivor, and the end of the run
// applied on the device in place of the "explore/exit" reply.

class PlayScene_Controller;

namespace playtutorial {

/// Puts the tutorial pointer on every box and every survivor of every stage of the run.
void PutCursors(PlayScene_Controller& scene);

/// Applies the run to the explorer (`PlayerManager::m_pSelectCharacter`): gold and free
/// ruby, its HP (1 when below 1) and RP, the carried items, the collection marks of the
/// killed monsters, and the rescued survivors, each with a distinct temporary serial below
/// -1 (-2, -3, ... in rescue order), which no server citizen and not the tutorial's own
/// citizen (-1) has; then ends the run as the exit reply does (the lobby loads).
void ExploreExit(PlayScene_Controller& scene);

}  // namespace playtutorial
