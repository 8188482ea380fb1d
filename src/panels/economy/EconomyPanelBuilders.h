#pragma once
// The layouts of the item row, the map selection panel and the reward result popup, built
// in code.
//
// Item row: its own background sprite; ItemImg (Img), Name, Count, Gold, Sprite, Pillage,
//   Up, DecomposeBtn, SellCount (Count, UpBtn, DownBtn), AbilityName1, AbilityValue1,
//   AbilityName2, AbilityValue2, EventObject; the row is a button (OnClick).
// Map selection panel: Name, Start (StartBtn), Unlock (Lock, UnlockBtn (Img, Gold), Label,
//   Grid), JobGrid, MaterialGrid, CloseBtn, GuideBtn, the theme table under
//   MapList/Table (one row "Thema<id>" per theme: NameBack/Name, AutoExploreBtn (Label),
//   ChallengeRewardBtn, Maps with one toggle "Map<id>" per map of the theme, each with its
//   star "Grid"), ExploreTypeSelectPanel (MapName, StarGrid, GoalRecord, BestRecord
//   (Sprite), Lock (Label), ChallengeReadyBtn, ConditionWarning, BossImg, RandomBoxImg,
//   IsClear, ExploreReadyBtn, CloseBtn), ChallengeRewardPanel (CloseBtn, Title, TotalStar
//   (the star icons "Star<n>"), RewardGrid (rows "Reward<id>": BackGround, Star, Img, Label,
//   Count, GetBtn (Label))).
// Inventory panel: Title, CloseBtn, Count, UpgradeBtn (Upgrade (NowCount, NextCount, Ruby),
//   Max), ShowGrid (TotalBtn, MaterialBtn, SuitBtn, MaskBtn, BotBtn: tab toggles), List (the
//   rows "Item<n>"), BundleBtns (SellBtn, FuelBtn), BundlesBack (Sprite, Label, OkBtn (Label),
//   AllSelectBtn, CancelBtn).
// Reward result popup "RewardResultBack": TapArea, Box, RemainReward (RemainCount),
//   MessageLabel, RewardContent (RewardBack, RewardTypeName, Name, Item (Img, Count,
//   Message, ItemAbilityName, ItemAbilityValue), Character (MutationSpine, CitizenSpine,
//   AbilityGrid, PollutionImg, PollutionLabel, SkillBack (Name, Explain, SkillImg/Sprite))).

#include <memory>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class LobbyScene_MapSelectPanel;
class LobbyScene_InventoryPanel;

/// Adds an item row (component and children) to `root`, its widgets from `depth` up.
engine::GameObject& BuildItemListContent(engine::GameObject& root, int depth);
/// Builds the map selection panel on its root, one theme row per theme and one map button
/// per map of the catalogue (table order).
LobbyScene_MapSelectPanel& BuildMapSelectPanel(engine::GameObject& root);
/// Builds the inventory panel on its root (hidden).
LobbyScene_InventoryPanel& BuildInventoryPanel(engine::GameObject& root);
/// The template of the reward result popup (the UI resource "RewardResultBack").
std::shared_ptr<const engine::Prefab> RewardResultTemplate();
