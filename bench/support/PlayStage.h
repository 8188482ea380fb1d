#pragma once
// Starts the play scene on a map for benchmarks that run or draw a stage: the selected
// citizen is `record` at its full HP and RP, and the scene has run its first frames.

#include <memory>

#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "explore/PlayScene_Controller.h"
#include "frame/SceneControllers.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"

namespace benchsupport {

/// Loads "PlayScene" on map `mapId` and runs four frames of `dt`; the scene's controller,
/// or null when the scene did not come up.
inline PlayScene_Controller* StartPlayStage(int mapId, std::shared_ptr<CharacterManager::CharacterOwn> record,
                                            float dt) {
  MapManager::GetInst().SetNowSelectMap(mapId);
  record->m_iHp = CharacterManager::GetInst().GetMaxHp(*record);
  record->m_iRp = CharacterManager::GetInst().GetMaxRp(*record);
  PlayerManager::GetInst().m_pSelectCharacter = std::move(record);
  engine::SceneManager::LoadScene("PlayScene");
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(dt);
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
}

}  // namespace benchsupport
