#pragma once
// LobbyScene_MutationWaitListContent: a row of the explore return panel for a mutant the
// returned citizen rescued: its portrait, name, job and pollution, and the button that lets
// it go ("character/remove" of type 4, at once).
//
// Layout: "CitizenImg" (the portrait's layers), "Name", "Job", "JobIcon", "PollutionLabel",
// "PollutionLevelGrid" (one marker "Level<k>" per pollution level), "RemoveBtn".

#include "engine/core/Component.h"
#include "model/CharacterManager.h"

namespace engine {
class GameObject;
}

class LobbyScene_MutationWaitListContent : public engine::Component {
 public:
  /// Draws the row for `character`.
  void Init(CharacterManager::CharacterOwnPtr character);
  /// "RemoveBtn": the mutant is let go.
  void Remove();

  CharacterManager::CharacterOwnPtr m_pCharacterOwn;
  /// The grid that holds the pollution markers.
  engine::GameObject* m_pPollutionLevelGrid = nullptr;
};

/// Adds a rescued-mutant row (component and children) to `root`, its widgets from `depth` up.
engine::GameObject& BuildMutationWaitListContent(engine::GameObject& root, int depth);
