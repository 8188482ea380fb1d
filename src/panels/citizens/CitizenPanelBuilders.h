#pragma once
// The layouts of the citizen panels, built in code: each builder adds the panel's component
// and its named children to the root object the lobby's scene builder made for the panel.
//
// Citizen list cell (one row, 900 x 230):
//   BackGround, Name, CitizenImg (Body, Hair, Face, Suit, Mask, Job), Rp (Slider, Label),
//   Hp (Slider, Label), Exp (Slider), Level, Job, Happiness (Img), AbilityGrid (Con, Dex,
//   Str, Luck, each Slider, Label, AbilityLabel), Suit, Mask, Bot (each Img), selected,
//   LockState, ShowState (RemoveBtn, RpCureBtn, StateLabel, StateSprite), WaitState
//   (InComeBtn, RemoveBtn), SlotState (Create (GoldBtn (Label)), Product (SelectBtn (New),
//   Item (Label, Item/Img, RubyProductBtn (RubyCount), CompleteProductBtn, RemainTime
//   (Slider, Label))), Live (RubyCureBtn (Label, RemainTime)), EmptySlot (Label), LockSlot,
//   CancelBtn); the whole row is a button (OnClick).
// Citizen list panel: Title, Count, SelectMap, Empty, SendPvP, BackGround1, BackGround2,
//   SortListBtn (Label), SortTypeListPanel (one entry per sort key: Level, Name, Job,
//   State, Happiness, Ability), SortRankBtn (Label), AllRemoveBtn, CloseBtn, and the grid
//   under List/Grid.
// Citizen info panel: BackGround (the card, with LockBtn, GuideBtn, CloseBtn and every
//   child its drawing names), DesireBack, SkillBack, ExploreBack (Grid,
//   PrepareBuffExplain/Point, Name, Explain, StartBtn), CureCompleteBack (OkBtn),
//   AutoExploreBack (Fuel, Gold, ExplainLabel, StartBtn), HappinessInfoBack (TotalHappy
//   (Label), Grid (LiveHappy, JobHappy, RoomHappy, HpHappy, DesireHappy, each with Label),
//   CloseBtn), ChangeNameBack (NowName, ChangeName (the text input, Label), OkBtn, CloseBtn),
//   LevelUpBack (Title, CitizenImg, Info (NowLevel, NextLevel, SuccessRate, FailPlusRate,
//   FailCount, LevelUpBtn (Label)), Result (Sprite, NowLevel, OkBtn), CloseBtn),
//   ChallengeItemConditionBack (MaskItem, SuitItem, BotItem, CloseBtn). The card's
//   CharacterInfo/Happiness is the button of the happiness breakdown.
// Explore return panel: BackGround, Title, Empty, List (a clipped scroll view of the rows
//   "Item<n>", item rows in their Return state, then "Mutation<n>", rescued-mutant rows),
//   BundleBtns (SellBtn, FuelBtn, each with Label), BundlesBack (Sprite, Label, OkBtn
//   (Label), AllSelectBtn, CancelBtn), ReturnBtn, CloseBtn.
// Banish point panel: BackGround, Title, Gauge (the slider, with Label), RemainCount,
//   Label (1), Label (2), RewardBtn (Label), CloseBtn.

#include <memory>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class LobbyScene_CitizenListPanel;
class LobbyScene_CitizenInfoPanel;
class LobbyScene_ExploreReturnPanel;
class LobbyScene_BanishPointPanel;

/// The template of one citizen list row.
std::shared_ptr<const engine::Prefab> CitizenListCellTemplate();
LobbyScene_CitizenListPanel& BuildCitizenListPanel(engine::GameObject& root);
LobbyScene_CitizenInfoPanel& BuildCitizenInfoPanel(engine::GameObject& root);
LobbyScene_ExploreReturnPanel& BuildExploreReturnPanel(engine::GameObject& root);
LobbyScene_BanishPointPanel& BuildBanishPointPanel(engine::GameObject& root);
