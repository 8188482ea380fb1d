#pragma once
// The layouts of the lobby's option screens, built in code on a panel root made by the
// lobby scene builder. Each builder adds the panel component and the children it names.

namespace engine {
class GameObject;
}

class LobbyScene_SettingPanel;
class LobbyScene_LanguagePanel;
class LobbyScene_MappingRegistPanel;
class LobbyScene_MappingLoginPanel;
class LobbyScene_GuideListPanel;
class LobbyScene_GuidePanel;

/// "NickName", "ClientVer", "ChannelId", "LeaderboardBtn", "AchievementBtn", "CloseBtn";
/// "MenuGrid1/<BgmSound|EffectSound|Push|InGameUI|FixJoyStick>/Btn" switches with their marks
/// "On"/"Off" ("Left"/"Right" for InGameUI); "MenuGrid2/<X>Btn" for every button that leads on
/// ("MappingBtn/Label" holds the link state).
LobbyScene_SettingPanel& BuildSettingPanel(engine::GameObject& root);
/// "Grid/KoreanBtn", "Grid/JapaneseBtn", "Grid/ChineseBtn", "CloseBtn".
LobbyScene_LanguagePanel& BuildLanguagePanel(engine::GameObject& root);
/// "IdInput", "Pw1Input", "Pw2Input" (text fields, the passwords masked), "OkBtn", "CloseBtn".
LobbyScene_MappingRegistPanel& BuildMappingRegistPanel(engine::GameObject& root);
/// "IdInput", "PwInput" (masked), "OkBtn", "CloseBtn".
LobbyScene_MappingLoginPanel& BuildMappingLoginPanel(engine::GameObject& root);
/// "List/Grid" of rows "GuideListContent(Clone)" (a tap opens the page; "Label" the title),
/// "CloseBtn".
LobbyScene_GuideListPanel& BuildGuideListPanel(engine::GameObject& root);
/// "Title", "Page/GuideBack", "Page/GuideGrid/GuideInfo/<Sprite|Summary|Explain>",
/// "ScrollBar", "CloseBtn".
LobbyScene_GuidePanel& BuildGuidePanel(engine::GameObject& root);
