#pragma once
// LobbyScene_MutationListContent: the shared mutant row, a cell of a recycling grid drawn
// from its cell-data record. In the room panel of a cure room it is one work slot (locked,
// empty, or a mutant under cure with its timer and cure buttons); in the mutant list it is
// one waiting mutant, with the wait actions or as a choice for the slot just tapped.
//
// Sections of the .cpp: drawing (UpdateData, BaseSet, WaitSet, SlotSet, CureStateCheck),
// the per-frame cure timer, the slot-row buttons, the waiting-row buttons, the row tap.
//
// Layout contract: the children named in MutantPanelBuilders.h.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/ReuseGrid.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

namespace engine::ui {
class Grid;
}
class LobbyScene_Controller;

class LobbyScene_MutationListContent : public engine::ui::ReuseCell {
 public:
  /// What a row shows and what a tap does.
  enum class State : int {
    /// One work slot of a cure room.
    Slot = 0,
    /// A waiting mutant offered for the slot the player tapped.
    SlotCure = 1,
    /// A waiting mutant with the move-in and banish buttons.
    InComeWait = 2,
  };

  /// The record a row is drawn from; the panel that fills the grid owns it.
  class MutationListItemCellData : public engine::ui::ReuseCellData {
   public:
    int Index() const { return GetIndex(); }
    void Index(int index) { SetIndex(index); }

    /// The mutant; for slot rows the slot's occupant, written by the row when it draws.
    CharacterManager::CharacterOwnPtr m_pCharacterOwn;
    State m_eListType = State::Slot;
    /// The work slot (slot rows only).
    std::shared_ptr<RoomManager::RoomSlotData> m_pSlotData;
  };

  /// The grid's redraw: a record of another type empties the cell.
  void UpdateData(const std::shared_ptr<engine::ui::ReuseCellData>& data) override;
  /// The cure timer of an occupied slot row, every frame while no tutorial runs.
  void Update() override;

  std::shared_ptr<MutationListItemCellData> GetCellData() const { return m_pCellData; }
  CharacterManager::CharacterOwnPtr GetCharacterOwn() const;

  // --- drawing -----------------------------------------------------------------------------
  /// Portrait, name, job, pollution text and markers of the row's mutant.
  void BaseSet();
  /// A waiting row: the job text hidden, the wait buttons shown.
  void WaitSet();
  /// A slot row: locked, empty, or the occupant with its cure state.
  void SlotSet();
  /// Bar, label and buttons of an occupied slot row by its cure state.
  void CureStateCheck();

  // --- buttons of a slot row ---------------------------------------------------------------
  /// Finishes the running step for rubies (after a confirmation).
  void RubyCure();
  /// The next cure step, or the cured mutant becoming a citizen.
  void Cure();
  /// Takes the mutant out of its slot (after a confirmation).
  void RemoveSlotCharacter();

  // --- buttons of a waiting row ------------------------------------------------------------
  /// Moves the mutant into the first free slot of the first open cure room.
  void InRoom();
  /// Lets the mutant go (after a confirmation).
  void RemoveWaitCharacter();

  /// The row tap.
  void OnClick();

  /// Seconds left of the mutant's running cure step (negative once it is over).
  static std::int64_t CureRemaining(const CharacterManager::CharacterOwn& mutant);
  /// The ruby price of finishing the running step at once ("POLLUTION_CURE_ACCEL_...").
  static std::int64_t CureAccelPrice(std::int64_t remaining);
  /// Draws the picture, name, job icon, pollution text and markers of a mutant row.
  static void DrawMutant(engine::GameObject& row, const CharacterManager::CharacterOwn& mutant,
                         engine::ui::Grid* markers, const engine::Prefab* marker);

  std::shared_ptr<MutationListItemCellData> m_pCellData;
  /// The pollution markers and their template (scene).
  engine::ui::Grid* m_pPollutionLevelGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pPollutionLevel;
  /// "WaitState" and "SlotState", looked up on every redraw.
  engine::GameObject* m_pWaitState = nullptr;
  engine::GameObject* m_pSlotState = nullptr;
  /// The row's slot is usable at the room's current level.
  bool m_isSlotOpen = false;

 private:
  /// The selected room's floor, or null outside the lobby.
  static RoomManager::RoomFloorDataPtr SelectedFloor();
  /// Makes the row's mutant (and for slot rows its slot) the lobby's selection.
  LobbyScene_Controller* SelectRow(bool withSlot);

  /// What the timer label shows: the remaining seconds last written, or one of the marks
  /// below, so the label is rebuilt only when what it shows changes.
  static constexpr std::int64_t kShownNothing = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kShownCured = kShownNothing + 1;
  static constexpr std::int64_t kShownStepDone = kShownNothing + 2;
  std::int64_t m_iShownRemaining = kShownNothing;
};
