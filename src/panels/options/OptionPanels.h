#pragma once
// The lobby's option screens: the settings panel with its five stored switches and the
// buttons that lead on, the language panel, the two account-transfer panels (registering a
// transfer id and password, taking an account over by them) and the guide list and page.
// Each is a lobby panel that the lobby controller's router opens and closes; the screens
// reached from the settings panel reopen it when they close.
//
// Sections of the .cpp files: OptionPanels.cpp (settings, language, transfer panels),
// GuidePanels.cpp (guide list, its rows, the guide page), OptionPanelBuilders.cpp (layouts).
//
// Layout contract: the children named in the builders of OptionPanelBuilders.h.

#include <memory>
#include <string_view>

#include "data/GuideManager.h"
#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace engine::ui {
class Label;
class TextInput;
class Toggle;
}  // namespace engine::ui

/// The options panel. Stored settings (1 = on, absent = 1): "bgmSound", "effectSound",
/// "push", "InGameUI"; "FixJoyStick" is stored inverted (its switch on stores 0).
class LobbyScene_SettingPanel : public LobbyPanel {
 public:
  /// The five switches, as paths under the panel.
  static constexpr const char* kBgmSwitch = "MenuGrid1/BgmSound/Btn";
  static constexpr const char* kEffectSwitch = "MenuGrid1/EffectSound/Btn";
  static constexpr const char* kPushSwitch = "MenuGrid1/Push/Btn";
  static constexpr const char* kInGameUiSwitch = "MenuGrid1/InGameUI/Btn";
  static constexpr const char* kJoyStickSwitch = "MenuGrid1/FixJoyStick/Btn";

  ~LobbyScene_SettingPanel() override;
  std::string_view GetPanelName() const override { return LobbyPanelNames::kSettingPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel();
  /// Applies the five switches: marks, stored settings, the music, the live-ops notices.
  virtual void UpdatePanel();
  /// The change handler of every switch.
  void SelectToggle() { UpdatePanel(); }
  /// Hides the lobby's dark backdrop and the panel.
  void ClosePanel() override;

  void LanguageBtn();
  void MappingRegistBtn();
  void MappingLoginBtn();
  /// Links the player to a games-service account.
  void MappingBtn();
  /// Signs the games-service user out, empties the stored "LoginType" and loads the login
  /// scene.
  virtual void GoogleLogout();
  void DropOutBtn();
  void TutorialBtn();
  void PromoBtn();
  void CreditsBtn();
  void GuideBtn();
  void DailyRewardBtn();
  void BuyInfoBtn();
  void InQuireBtn();
  void NoticesBtn();
  void CafeBtn();
  /// The games service's leaderboards and achievements screens (shown to a linked player).
  void LeaderboardBtn();
  void AchievementBtn();
  void UseRuleBtn() {}
  void ClaimMarkBtn() {}

  LobbyScene_Controller* m_pLobbyScene = nullptr;
  engine::ui::Label* m_pMyNickName = nullptr;

 private:
  engine::ui::Toggle& Switch(const char* path) const;
  /// Shows the mark `mark` of the switch at `path`.
  void ShowMark(const char* path, std::string_view mark) const;
};

/// Switches the display language and reloads the lobby.
class LobbyScene_LanguagePanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kLanguagePanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Hides the backdrop and the panel and reopens the settings panel.
  void ClosePanel() override;
  void KoreanBtn() { Choose("Korean"); }
  void JapaneseBtn() { Choose("Japanese"); }
  void ChineseBtn() { Choose("Chinese"); }

  LobbyScene_Controller* m_pLobbyScene = nullptr;

 private:
  void Choose(std::string_view language);
};

/// Registers a transfer id and password for the current account.
class LobbyScene_MappingRegistPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kMappingRegistPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Hides the panel (inputs emptied) and reopens the settings panel.
  void ClosePanel() override;
  /// Sends the registration when the id and both passwords are valid and equal; otherwise
  /// empties the inputs and shows "MAPPING_REGIST_ERROR".
  void OkBtn();

  engine::ui::TextInput* m_pIdInput = nullptr;
  engine::ui::TextInput* m_pPw1Input = nullptr;
  engine::ui::TextInput* m_pPw2Input = nullptr;

 private:
  void EmptyInputs();
};

/// Takes an account over by its transfer id and password.
class LobbyScene_MappingLoginPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kMappingLoginPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Hides the panel (inputs emptied) and reopens the settings panel.
  void ClosePanel() override;
  /// Looks the account up when both inputs hold text; otherwise empties them and shows
  /// "MAPPING_REGIST_ERROR".
  void OkBtn();

  engine::ui::TextInput* m_pIdInput = nullptr;
  engine::ui::TextInput* m_pPwInput = nullptr;

 private:
  void EmptyInputs();
};

/// One row of the guide list: a page's title; a tap opens the page.
class LobbyScene_GuideListContent : public engine::Component {
 public:
  void Init(std::shared_ptr<GuideManager::GuideData> data);
  void OpenGuide();

  std::shared_ptr<GuideManager::GuideData> m_pGuideData;
};

/// Every guide page by title.
class LobbyScene_GuideListPanel : public LobbyPanel {
 public:
  enum class PanelState : int { Option = 0, CitizenInfo = 1, RoomList = 2, UnlockRoom = 3, MapSelect = 4, PvP = 5 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kGuideListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state);
  /// Hides the backdrop and the panel and reopens the panel the list was opened from.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  engine::GameObject* m_pGrid = nullptr;
  /// Row template.
  std::shared_ptr<const engine::Prefab> m_pGuideListContent;
  PanelState m_ePanelState = PanelState::Option;
};

/// One guide page: title, picture, summary and explanation.
class LobbyScene_GuidePanel : public LobbyPanel {
 public:
  enum class PanelState : int { CitizenInfo = 0, OccupationList = 1, OccupationCitizenList = 2, GuideList = 3 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kGuidePanel; }
  /// args.id is the page id, args.state the PanelState.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(const GuideManager::GuideData& data, PanelState state);
  /// Hides the backdrop and the panel and reopens the panel the page was opened from.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  engine::GameObject* m_pScrollBar = nullptr;
  engine::GameObject* m_pGuideGrid = nullptr;
  engine::GameObject* m_pGuideBack = nullptr;
  PanelState m_ePanelState = PanelState::GuideList;
};
