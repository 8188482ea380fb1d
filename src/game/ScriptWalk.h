#pragma once
// The headless script's walk on an expedition stage: where the joystick should point this
// frame so that the exploring citizen reaches a goal along free cells of the stage's tile
// map (a breadth-first path over the cells that no tile blocks, re-planned every frame).
//
// Goals:
//   box       the nearest box of the current stage not yet opened; reached once it opens
//   survivor  the nearest survivor of the current stage not yet rescued; reached once rescued
//   event     the nearest of both
//   monster   the nearest living monster of the current stage; the citizen walks towards it
//             and stands by while her bot has a monster in its sight and range (without a
//             bot: near the monster with no wall between), until the monster is dead
//   entry     the stage's entry door; reached once the run is over (the citizen walked out)
//   exit      the stage's exit door, which opens once its monsters are dead; reached once
//             the citizen is through it (the next stage, or the run over after the last)
// While the citizen opens a box or rescues a survivor (it digs), the stick is let go, since
// walking away would abandon the work.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace scriptwalk {

enum class Goal { Box, Survivor, Event, Monster, Entry, Exit };

/// The goal named by a script word; none for an unknown word.
std::optional<Goal> ParseGoal(std::string_view word);

/// What the stick does this frame.
struct Stick {
  /// The goal is reached: the walk ends.
  bool isReached = false;
  /// Nothing to walk to (no stage, no citizen, no such object left): the walk fails.
  bool isImpossible = false;
  /// Let the stick go (the citizen works where it stands).
  bool isIdle = false;
  /// Unit direction in screen and world axes (x right, y up).
  engine::Vector2 direction{};
  std::string reason;
};

struct CellGrid;

/// Steers one walk; keeps the object it chose until that object is reached, and the free
/// cells of the stage it walks on (the tiles do not change during a walk).
class Walker {
 public:
  explicit Walker(Goal goal);
  ~Walker();
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;
  Stick Next();

 private:
  Goal m_eGoal;
  engine::Ref<engine::GameObject> m_pTarget;
  /// The stage the walk to an exit door began on.
  const void* m_pExitStage = nullptr;
  const void* m_pGridStage = nullptr;
  std::unique_ptr<CellGrid> m_pGrid;
};

}  // namespace scriptwalk
