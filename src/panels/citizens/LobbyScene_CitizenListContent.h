#pragma once
// LobbyScene_CitizenListContent: the one row type of the lobby's citizen lists (the citizen
// list panel, the room panel's work slots, the automatic-expedition picker), a cell of a
// recycling grid drawn entirely from its cell-data record.
//
// Sections of the .cpp: redraw (UpdateData, BaseSet, NormalSet, ItemSet and the small
// sets), per-frame refresh, row operations (OnClick, RemoveCharacter, RemoveWaitCharacter,
// InComeRoom, RpCureBtn); the work-slot rows of the room panel are in
// LobbyScene_CitizenListContent_Slots.cpp.
//
// Layout contract: the children named in BuildCitizenListCell (CitizenPanelBuilders.h).

#include <cstdint>
#include <memory>

#include "engine/ui/ReuseGrid.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

class LobbyScene_Controller;

class LobbyScene_CitizenListContent : public engine::ui::ReuseCell {
 public:
  /// Content type of a row: what it shows and what a tap does.
  enum class State : int {
    Normal = 0,
    InComeWait = 1,
    SlotCreate = 2,
    SlotProduct = 3,
    SlotLive = 4,
    SlotPlace = 5,
    Explore = 6,
    ExploreWait = 7,
    SlotGate = 8,
    PvP = 9,
    AutoExploreAlram = 10,
    AutoExploreMapSelect = 11,
    ChallengeExplore = 12,
  };

  /// The record a row is drawn from; the panel that fills the grid owns it.
  class CitizenListItemCellData : public engine::ui::ReuseCellData {
   public:
    int Index() const { return GetIndex(); }
    void Index(int index) { SetIndex(index); }

    CharacterManager::CharacterOwnPtr m_pCharacterOwn;
    State m_eListType = State::Normal;
    std::shared_ptr<RoomManager::RoomSlotData> m_pSlotData;
  };

  /// The grid's redraw: a record of another type empties the cell.
  void UpdateData(const std::shared_ptr<engine::ui::ReuseCellData>& data) override;
  void Update() override;

  std::shared_ptr<CitizenListItemCellData> GetCellData() const { return m_pCellData; }
  CharacterManager::CharacterOwnPtr GetCharacterOwn() const;
  State GetCotentType() const;

  // --- row operations (bound to the row's buttons) ---------------------------------------
  void OnClick();
  void RemoveCharacter();
  void RpCureBtn();
  void InComeRoom();
  void RemoveWaitCharacter();

  // --- work-slot rows (LobbyScene_CitizenListContent_Slots.cpp) ---------------------------
  /// Draws a slot row: locked, empty or its occupant with the room kind's block.
  void SlotSet();
  /// The workshop timer: ruby button and remaining time, or the finished job.
  void ProductRoomSlotUpdate();
  /// The living-quarters timer: the ruby cure button while HP is missing.
  void LiveRoomSlotUpdate();
  void RubyProduct();
  void ProductComplete();
  void SlotCancel();
  void SlotProductCancel();
  void SelectItemRecipe();
  void RubyHpCure();
  void OpenGoldProductInfo();
  static bool IsSlotRow(State type);
  /// The ruby price of finishing a timed job at once: ruby x (remaining / seconds + 1), the
  /// division truncating toward zero; a non-positive `seconds` counts as one second.
  static std::int64_t AccelRubyCost(std::int64_t remaining, int seconds, int ruby);

  /// The work slot of a slot row is open at the room's level (slot rows).
  bool m_isSlotOpen = false;

 private:
  void BaseSet();
  void NormalSet();
  void ItemSet();
  void LockSatetCheck();
  void PvPSet();
  void WaitSet();
  void RefreshBars();
  /// The selected room's floor, or null outside the lobby.
  RoomManager::RoomFloorDataPtr SelectedFloor() const;
  /// Shows the "full inventory" popup when the inventory is full; true when it did.
  bool LackInventory(LobbyScene_Controller& lobby);
  /// Makes the row's citizen the lobby's selection; null outside the lobby.
  LobbyScene_Controller* SelectRowCitizen();

  std::shared_ptr<CitizenListItemCellData> m_pCellData;
};
