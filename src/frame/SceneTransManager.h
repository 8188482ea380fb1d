#pragma once
// SceneTransManager: the hand-over into the lobby scene. It tells the lobby which shelter
// to show (the player's own, or another player's during a raid or its replay), with which
// floors, citizens, raiding units and gate HP. A plain lazily created singleton; the login
// scene destroys it at every start.
//
// The lists are held by reference, not copied: for the own shelter they are the very floor
// list of RoomManager and citizen list of PlayerManager, so a change made through either
// path is the same change.

#include <memory>

#include "model/ModelRecordsFwd.h"

class SceneTransManager {
 public:
  /// What the lobby shows. There is no value 0.
  enum class ViewPoint : int {
    ePlayerView = 1,    // the player's own shelter
    eAttackerView = 2,  // the player's raid on the matched shelter
    eDefenderView = 3,  // the replay of a raid on the player's shelter
  };

  /// The record, created on first use with view point ePlayerView, no lists and gate HP 0.
  static SceneTransManager& GetInst();
  /// Forgets the record.
  static void Destroy();

  /// Stores all five values, then fades to "LobbyScene" (AutoFade::LoadLevel). During a
  /// running fade the values are still overwritten, but no second load starts.
  void GoToLobbyScene(ViewPoint eViewPoint, RoomFloorDataListPtr pRoomFloorData,
                      CharacterOwnListPtr pCharacterList,
                      CharacterOwnListPtr pBattleUnitList, int iGateHp);

  /// The handed-over floor list (the same list object on every call); null before the first
  /// hand-over.
  const RoomFloorDataListPtr& GetRoomFloorDataList() const { return m_lRoomFloorData; }
  const CharacterOwnListPtr& GetCharacterOwnList() const { return m_lCharacterList; }
  /// The raiding units; null for the own shelter.
  const CharacterOwnListPtr& GetBattleUnitList() const { return m_lBattleUnitList; }
  int GetGateHp() const { return m_iGateHp; }
  ViewPoint GetLobbyViewPoint() const { return m_eLobbyViewPoint; }

  void SetGateHp(int iValue) { m_iGateHp = iValue; }
  /// Gate HP = max(0, gate HP + iValue); true when the result is 0 (the gate is broken).
  bool OffsetGateHp(int iValue);

  // --- fields, in declaration order -------------------------------------------------
  RoomFloorDataListPtr m_lRoomFloorData;
  CharacterOwnListPtr m_lCharacterList;
  CharacterOwnListPtr m_lBattleUnitList;
  int m_iGateHp = 0;
  ViewPoint m_eLobbyViewPoint = ViewPoint::ePlayerView;

 private:
  static std::unique_ptr<SceneTransManager> s_pInst;
};
