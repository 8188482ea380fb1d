// The layouts of the settings, language, account-transfer and guide panels.

#include "panels/options/OptionPanelBuilders.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "panels/PanelLayouts.h"
#include "panels/options/OptionPanels.h"

using namespace panellayout;

namespace {

/// The panel's own draw order, its background and its close button.
template <class P>
void Frame(GameObject& root, P& panel, const char* background, float height) {
  // Draw depth is set on the root, so this background and everything the builders add beneath it
  // are ordered by one value. The guide panels add a second, inner panel one step deeper.
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  Picture(root, "BackGround", kLobby, background, 0.0f, 0.0f, 1000.0f, height, 0);
  // The close button sits 70 units inside half the height: 1700 gives 1700 * 0.5 - 70 = 780, and
  // 800 gives 330. P must derive from LobbyPanel, because the cast makes the object match the base
  // member pointer. ClosePanel is virtual, so a tap still runs the panel's own override, such as
  // the one that reopens the settings panel.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 430.0f, height * 0.5f - 70.0f, 100.0f, 100.0f, 5,
           Call(static_cast<LobbyPanel&>(panel), &LobbyPanel::ClosePanel));
}

/// A text field with its label; masked when `password`.
engine::ui::TextInput& Field(GameObject& parent, const char* name, float y, bool password) {
  // The picture's own game object carries the text input too, so the box and the field share one
  // node. The label must exist before SetLabel. Callers keep the address of the returned component
  // in the panel's members.
  GameObject& field = Picture(parent, name, kLobby, "lobby_input_box", 0.0f, y, 700.0f, 100.0f, 2).GetGameObject();
  engine::ui::Label& label = Text(field, "Label", 0.0f, 0.0f, 3);
  engine::ui::TextInput& input = field.AddComponent<engine::ui::TextInput>();
  input.SetLabel(&label);
  input.SetPassword(password);
  return input;
}

/// A switch with two marks, captioned by `caption`.
void Switch(GameObject& grid, const char* row, float y, const std::string& caption, const char* on, const char* off,
            LobbyScene_SettingPanel& panel) {
  // Builds row/Btn/mark, giving paths such as "MenuGrid1/BgmSound/Btn/On". The settings panel
  // finds its toggles and marks by exactly these paths, so a renamed node here must be renamed in
  // its path constants as well.
  GameObject& line = Node(grid, row, 0.0f, y);
  Text(line, "Name", -250.0f, 0.0f, 2, caption);
  GameObject& button = Picture(line, "Btn", kLobby, "lobby_btn_switch", 250.0f, 0.0f, 200.0f, 80.0f, 2).GetGameObject();
  // The handler holds a Ref and checks it on each change, so it does nothing once Get() gives
  // null. The new value is ignored because SelectToggle reads all five toggles again.
  button.AddComponent<engine::ui::Toggle>().AddOnChange([self = engine::Ref<LobbyScene_SettingPanel>(&panel)](bool) {
    if (LobbyScene_SettingPanel* p = self.Get()) p->SelectToggle();
  });
  // Both marks lie on the same spot and are both created here; UpdatePanel hides the pair and then
  // shows one. The mark's name also completes the sprite name, so "On" gives "lobby_switch_On".
  Picture(button, on, kLobby, std::string("lobby_switch_") + on, 0.0f, 0.0f, 180.0f, 70.0f, 3);
  Picture(button, off, kLobby, std::string("lobby_switch_") + off, 0.0f, 0.0f, 180.0f, 70.0f, 3);
}

}  // namespace

LobbyScene_SettingPanel& BuildSettingPanel(GameObject& root) {
  using P = LobbyScene_SettingPanel;
  // The component is added first because the buttons and switches below bind their handlers to it.
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, "lobby_popup_bg_option", 1700.0f);
  // The nickname label is reached through this pointer, while the version and channel labels are
  // found by name. All three get their text in OpenPanel.
  panel.m_pMyNickName = &Text(root, "NickName", 0.0f, 760.0f, 2);
  Text(root, "ClientVer", -300.0f, -800.0f, 2);
  Text(root, "ChannelId", 200.0f, -800.0f, 2);
  // This button and the next are built for every player; OpenPanel hides both and shows them again
  // when the channel type is not 0.
  ButtonAt(root, "LeaderboardBtn", kLobby, "lobby_btn_leaderboard", -380.0f, 660.0f, 120.0f, 100.0f, 2,
           Call(panel, &P::LeaderboardBtn));
  ButtonAt(root, "AchievementBtn", kLobby, "lobby_btn_achievement", -240.0f, 660.0f, 120.0f, 100.0f, 2,
           Call(panel, &P::AchievementBtn));

  GameObject& switches = Node(root, "MenuGrid1", 0.0f, 520.0f);
  const LanguageManager& texts = LanguageManager::GetInst();
  Switch(switches, "BgmSound", 0.0f, texts.GetText("OPTION_BGM_SOUND"), "On", "Off", panel);
  Switch(switches, "EffectSound", -100.0f, texts.GetText("OPTION_EFFECT_SOUND"), "On", "Off", panel);
  Switch(switches, "Push", -200.0f, texts.GetText("OPTION_PUSH"), "On", "Off", panel);
  // This row's marks are "Left" and "Right", so UpdatePanel handles it apart from the four
  // "On"/"Off" rows.
  Switch(switches, "InGameUI", -300.0f, texts.GetText("OPTION_INGAME_UI"), "Left", "Right", panel);
  Switch(switches, "FixJoyStick", -400.0f, texts.GetText("OPTION_FIX_JOYSTICK"), "On", "Off", panel);

  // The menu buttons with their captions; the link button's caption is set when the panel
  // opens (it tells whether the account is linked).
  struct Entry {
    const char* name;
    // A member pointer per entry lets one loop create and wire every button.
    void (P::*operation)();
    std::string caption;
  };
  // The order of the entries decides their places in the grid, so inserting one moves all that
  // follow. Captions are read once, at build time; OpenPanel later replaces the one of MappingBtn.
  const Entry kButtons[] = {
      {"LanguageBtn", &P::LanguageBtn, texts.GetText("OPTION_LANGUAGE")},
      {"MappingRegistBtn", &P::MappingRegistBtn, texts.GetText("OPTION_MAPPING_REGIST")},
      {"MappingLoginBtn", &P::MappingLoginBtn, texts.GetText("OPTION_MAPPING_LOGIN")},
      {"MappingBtn", &P::MappingBtn, texts.GetText("MAPPING_GO")},
      {"GoogleLogout", &P::GoogleLogout, texts.GetText("OPTION_LOGOUT")},
      {"DropOutBtn", &P::DropOutBtn, texts.GetText("OPTION_DROPOUT")},
      {"TutorialBtn", &P::TutorialBtn, texts.GetText("OPTION_TUTORIAL")},
      {"PromoBtn", &P::PromoBtn, texts.GetText("OPTION_PROMO")},
      {"CreditsBtn", &P::CreditsBtn, texts.GetText("OPTION_CREDITS")},
      {"GuideBtn", &P::GuideBtn, texts.GetText("OPTION_GUIDE")},
      {"DailyRewardBtn", &P::DailyRewardBtn, texts.GetText("OPTION_DAILY_REWARD")},
      {"BuyInfoBtn", &P::BuyInfoBtn, texts.GetText("OPTION_BUY_INFO")},
      {"InQuireBtn", &P::InQuireBtn, texts.GetText("INQUIRE")},
      {"NoticesBtn", &P::NoticesBtn, texts.GetText("OPTION_NOTICES")},
      {"CafeBtn", &P::CafeBtn, texts.GetText("OPTION_CAFE")},
      {"UseRuleBtn", &P::UseRuleBtn, texts.GetText("USE_RULE")},
      {"ClaimMarkBtn", &P::ClaimMarkBtn, texts.GetText("OPTION_CLAIM_MARK")},
  };
  GameObject& menu = Node(root, "MenuGrid2", 0.0f, -60.0f);
  int index = 0;
  for (const Entry& entry : kButtons) {
    // Three columns at x = -310, 0 and 310, with rows 110 apart. Index 4 (GoogleLogout) gives 4 %
    // 3 = 1 and 4 / 3 = 1, so x = 0 and y = -110. The last entry, index 16, lands at x = 0 and y =
    // -550.
    const float x = -310.0f + 310.0f * static_cast<float>(index % 3);
    // The division must stay in integers and be converted afterwards; a float division would put
    // each button of a row at a different height.
    const float y = -110.0f * static_cast<float>(index / 3);
    GameObject& button = ButtonAt(menu, entry.name, kLobby, "lobby_btn_option", x, y, 290.0f, 96.0f, 2,
                                  Call(panel, entry.operation));
    // The child must be called "Label", since OpenPanel writes to "MenuGrid2/MappingBtn/Label".
    Text(button, "Label", 0.0f, 0.0f, 3, entry.caption);
    ++index;
  }
  return panel;
}

LobbyScene_LanguagePanel& BuildLanguagePanel(GameObject& root) {
  using P = LobbyScene_LanguagePanel;
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, "lobby_popup_bg_language", 800.0f);
  // The language panel's OpenPanel shows or hides buttons by paths under this node, such as
  // "Grid/ChineseBtn". The buttons are 110 high and 120 apart, which leaves a gap of 10.
  GameObject& grid = Node(root, "Grid", 0.0f, 100.0f);
  // Each language is named in its own writing, whatever the language shown now.
  Text(ButtonAt(grid, "KoreanBtn", kLobby, "lobby_btn_korean", 0.0f, 120.0f, 500.0f, 110.0f, 2, Call(panel, &P::KoreanBtn)),
       "Label", 0.0f, 0.0f, 3, "한국어");
  Text(ButtonAt(grid, "JapaneseBtn", kLobby, "lobby_btn_japanese", 0.0f, 0.0f, 500.0f, 110.0f, 2, Call(panel, &P::JapaneseBtn)),
       "Label", 0.0f, 0.0f, 3, "日本語");
  Text(ButtonAt(grid, "ChineseBtn", kLobby, "lobby_btn_chinese", 0.0f, -120.0f, 500.0f, 110.0f, 2, Call(panel, &P::ChineseBtn)),
       "Label", 0.0f, 0.0f, 3, "中文");
  return panel;
}

LobbyScene_MappingRegistPanel& BuildMappingRegistPanel(GameObject& root) {
  using P = LobbyScene_MappingRegistPanel;
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, "lobby_popup_bg_mapping", 900.0f);
  // The three pointers must be set before the loop below, which dereferences them. OkBtn returns
  // at once if one of them is null. Fields are 100 high and 140 apart.
  panel.m_pIdInput = &Field(root, "IdInput", 200.0f, false);
  panel.m_pPw1Input = &Field(root, "Pw1Input", 60.0f, true);
  panel.m_pPw2Input = &Field(root, "Pw2Input", -80.0f, true);
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_ok", 0.0f, -280.0f, 300.0f, 110.0f, 2, Call(panel, &P::OkBtn));
  // Return in a field does what OK does.
  for (engine::ui::TextInput* input : {panel.m_pIdInput, panel.m_pPw1Input, panel.m_pPw2Input}) {
    input->AddOnSubmit(Call(panel, &P::OkBtn));
  }
  return panel;
}

LobbyScene_MappingLoginPanel& BuildMappingLoginPanel(GameObject& root) {
  using P = LobbyScene_MappingLoginPanel;
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, "lobby_popup_bg_mapping", 800.0f);
  // Both pointers are filled here for OkBtn and EmptyInputs, and before the submit handlers are
  // attached through them.
  panel.m_pIdInput = &Field(root, "IdInput", 150.0f, false);
  panel.m_pPwInput = &Field(root, "PwInput", 10.0f, true);
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_ok", 0.0f, -230.0f, 300.0f, 110.0f, 2, Call(panel, &P::OkBtn));
  // Return in a field does what OK does.
  for (engine::ui::TextInput* input : {panel.m_pIdInput, panel.m_pPwInput}) input->AddOnSubmit(Call(panel, &P::OkBtn));
  return panel;
}

LobbyScene_GuideListPanel& BuildGuideListPanel(GameObject& root) {
  auto& panel = root.AddComponent<LobbyScene_GuideListPanel>();
  Frame(root, panel, "lobby_popup_bg_guide", 1600.0f);
  GameObject& list = Node(root, "List", 0.0f, -40.0f);
  auto& view = list.AddComponent<engine::ui::Panel>();
  // The inner panel draws one step above the root panel, so the rows appear over the background.
  // Its own clipping cuts the rows without touching the close button, which hangs on the root.
  view.SetDepth(kPanelDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {920.0f, 1300.0f});
  list.AddComponent<engine::ui::ScrollView>();
  GameObject& grid = Node(list, "Grid", 0.0f, 580.0f);
  // Cells of 900 by 130 hold rows of 880 by 120, which leaves 10 units between neighbouring rows.
  grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 900.0f, 130.0f);
  panel.m_pGrid = &grid;
  // No row is created here; the function describes how to build one. It captures nothing, so it
  // can safely run after this builder has returned. In each row the content component comes first,
  // because the row's button binds to that row's own OpenGuide.
  panel.m_pGuideListContent = std::make_shared<const engine::Prefab>("GuideListContent", [](GameObject& row) {
    auto& content = row.AddComponent<LobbyScene_GuideListContent>();
    row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_small").SetSize(880.0f, 120.0f);
    row.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &LobbyScene_GuideListContent::OpenGuide));
    Text(row, "Label", 0.0f, 0.0f, 1);
  });
  return panel;
}

LobbyScene_GuidePanel& BuildGuidePanel(GameObject& root) {
  auto& panel = root.AddComponent<LobbyScene_GuidePanel>();
  Frame(root, panel, "lobby_popup_bg_guide", 1600.0f);
  Text(root, "Title", 0.0f, 720.0f, 2);
  GameObject& page = Node(root, "Page", 0.0f, -40.0f);
  auto& view = page.AddComponent<engine::ui::Panel>();
  // As in the guide list, the page gets its own depth and clipping, so long text is cut at the
  // page area while the title and close button stay whole.
  view.SetDepth(kPanelDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {920.0f, 1300.0f});
  page.AddComponent<engine::ui::ScrollView>().SetMovement(engine::ui::ScrollView::Movement::Vertical);
  GameObject& back = Node(page, "GuideBack");
  // The widget has no picture; it gives the page a touchable area as high as the clipping, 1300.
  back.AddComponent<engine::ui::Widget>(590.0f, 1300.0f).SetHitArea(true);
  panel.m_pGuideBack = &back;
  GameObject& grid = Node(page, "GuideGrid", 0.0f, 600.0f);
  panel.m_pGuideGrid = &grid;
  GameObject& info = Node(grid, "GuideInfo");
  Picture(info, "Sprite", "guide", "", 0.0f, -200.0f, 800.0f, 400.0f, 1);
  // The first letter picks the height: "Summary" goes to -450 and "Explain" to -550. The picture,
  // 400 high and centred at -200, ends at -400, so the summary starts out below it.
  for (const char* name : {"Summary", "Explain"}) {
    engine::ui::Label& label = Text(info, name, 0.0f, name[0] == 'S' ? -450.0f : -550.0f, 1);
    // The width stays at 800 while the height follows the text, so 40 is just the starting height.
    label.SetOverflow(engine::ui::Overflow::ResizeHeight);
    label.SetSize(800.0f, 40.0f);
  }
  // The scroll bar hangs on the root and not on the page, so it neither scrolls nor gets clipped.
  // Its x of 470 lies just outside the clipping's half width of 460.
  panel.m_pScrollBar = &Node(root, "ScrollBar", 470.0f, -40.0f);
  return panel;
}
