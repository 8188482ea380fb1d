#pragma once
// The layouts of the mutant panels, built in code: each builder adds the component and its
// named children to the object it is given.
//
// Mutant row "MutationListContent" (900 x 240; the whole row is a button, OnClick):
//   Name, CitizenImg (Body, Hair, Face, Suit, Mask, Job), Job, JobIcon (Label),
//   PollutionLabel, PollutionLevelGrid (one "PollutionLevel" marker per start level),
//   WaitState (InRoomBtn, RemoveBtn), SlotState (RubyCureBtn (RubyCount), NextCureBtn,
//   CitizenChangeBtn, EmptySlot (Label), LockSlot, CureTimeBar (Slider, RemainTime),
//   CancelBtn).
// Mutant list panel: BackGround1, BackGround2, Title, Count, SortListBtn (Label),
//   SortTypeListPanel (PollutionLevel, Name, Job, each a sort entry with Label), SortRankBtn
//   (Label), AllRemoveBtn, CloseBtn, and the rows under "Scroll View Back/Scroll View/Grid"
//   (named "Row<index>").

#include <memory>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class LobbyScene_MutationListPanel;

/// The template of one mutant row (mutant list and cure-room slots).
std::shared_ptr<const engine::Prefab> MutationListCellTemplate();
LobbyScene_MutationListPanel& BuildMutationListPanel(engine::GameObject& root);
