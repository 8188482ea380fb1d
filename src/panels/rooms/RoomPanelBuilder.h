#pragma once
// The room panel's layout, built in code on the root the lobby's scene builder made for it.
//
// Room panel: BackGround, CloseBtn, GuideBtn, Name, AbilityType (Label), State (Sprite,
//   Now (Label, Grid), Next (Label, Grid)), UpgradeBtn (Upgrade (Gold), Max), GateHp (Label,
//   RepairBtn), TotalGold (Label), FitnessStateGrid (Star0..Star2), RecipeListBtn (New),
//   CitizenList/Grid (the slot rows "Row<index>", citizen list cells), CitizenScrollBar,
//   Mutation Scroll View Back/Scroll View/Grid (the cure room's slot rows "Row<index>",
//   mutant rows), MutationScrollBar, ProductGoldInfoBack (TotalGold (Label), Grid
//   (HappyGold, AbilityGold, LevelGold, each Label), CloseBtn).
// Detail row template "RoomInfoContent": Sprite, Label.

namespace engine {
class GameObject;
}
class LobbyScene_RoomPanel;

LobbyScene_RoomPanel& BuildRoomPanel(engine::GameObject& root);
