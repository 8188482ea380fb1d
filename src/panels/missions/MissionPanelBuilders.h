#pragma once
// The layouts of the missions panel and the floor unlock panel, built in code on the roots
// the lobby's scene builder made for them.
//
// Missions panel: BackGround, CloseBtn, ShowGrid (MissionBtn, GuideBtn: the tab toggles,
//   each with its mark "On"), MissionGrid (the fixed mission rows "Row0".."Row4",
//   each renamed "Mission<id>" while it shows that mission),
//   GuideMission (Grid: the guide rows "Step<id>").
//   Mission row: BackGround, MissionName, Place, ProgressBar (Progress, Label), CloseBtn
//   (the change button), CompleteBtn (Reward (Label)), Reward (Label).
//   Guide row template "GuideMissionContent": BackGround, Title, Sprite, RewardValue,
//   RewardBtn, LockBack (Label).
// Floor unlock panel: NormalBackGround, ExplainBackGround, Explain, RoomName (Label),
//   CloseBtn, GuideBtn, RoomInfo (RoomExplain, JobCondition (Grid, Empty, ExplainBtn),
//   ItemCondition (Grid, Empty, ExplainBtn), OpenBtn (Img, Label, Gold), IsLock),
//   JobConditionExplainPanel (Grid, ThemaGrid, CloseBtn), ItemConditionExplainPanel (Grid,
//   CloseBtn).
//   Item condition row "ItemConditionContent": its frame sprite, Sprite, Count; the
//   explanation's "ItemConditionThemaContent" adds Grid (theme labels). Job condition row
//   "JobConditionContent": JobIcon1, JobIcon2, Count, JobName. Theme label "LabelContent".

namespace engine {
class GameObject;
}
class LobbyScene_MissionPanel;
class LobbyScene_UnlockFloorPanel;

/// Fixed rows of the mission tab: one per active mission a player holds.
inline constexpr int kMissionRowCount = 5;

LobbyScene_MissionPanel& BuildMissionPanel(engine::GameObject& root);
LobbyScene_UnlockFloorPanel& BuildUnlockFloorPanel(engine::GameObject& root);
