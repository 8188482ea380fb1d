/*
 * Keeps one record of what the lobby has to show and starts the fade into it; the lobby reads the
 * values back from the same record that later gate damage changes.
 */
#include "frame/SceneTransManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "frame/AutoFade.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

std::unique_ptr<SceneTransManager> SceneTransManager::s_pInst;

SceneTransManager& SceneTransManager::GetInst() {
  if (!s_pInst) s_pInst = std::make_unique<SceneTransManager>();
  return *s_pInst;
}

// References taken from GetInst before this call dangle; the next GetInst builds a fresh record.
void SceneTransManager::Destroy() { s_pInst.reset(); }

void SceneTransManager::GoToLobbyScene(ViewPoint eViewPoint, RoomManager::RoomFloorDataListPtr pRoomFloorData,
                                       CharacterManager::CharacterOwnListPtr pCharacterList,
                                       CharacterManager::CharacterOwnListPtr pBattleUnitList, int iGateHp) {
  m_lRoomFloorData = std::move(pRoomFloorData);
  m_lCharacterList = std::move(pCharacterList);
  m_lBattleUnitList = std::move(pBattleUnitList);
  m_iGateHp = iGateHp;
  m_eLobbyViewPoint = eViewPoint;
  AutoFade::LoadLevel("LobbyScene");
}

// With gate HP 30 an offset of -50 sums to -20, is clamped to 0 and gives true.
bool SceneTransManager::OffsetGateHp(int iValue) {
  // Widened so that a large offset can neither overflow nor wrap past 0.
  const long long sum = static_cast<long long>(m_iGateHp) + iValue;
  m_iGateHp = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
  return m_iGateHp == 0;
}
