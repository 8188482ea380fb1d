// The mailbox panel and its rows, with the layout.
//
// Sections: helpers, the panel, a row, the layout.

#include "panels/mail/LobbyScene_StoragePanel.h"

#include <algorithm>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "json/JsonRead.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/ItemManager.h"
#include "panels/PanelLayouts.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;
using Type = StorageManager::StorageType;

std::string Lang(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// A row's background is 180 tall, which leaves a gap of 20 between neighbours. Row 2 sits at y
// -400.
constexpr float kRowHeight = 200.0f;

// Deleted posts stay in m_lStorageDataList and are only noted by id until the panel closes.
// OpenPanel uses this test to leave them out, DeleteBtn to avoid noting an id twice.
bool IsPendingDelete(int id) {
  const auto& pending = StorageManager::GetInst().m_lDeleteStorageIdList;
  return std::find(pending.begin(), pending.end(), id) != pending.end();
}

/// The report's "isWin" (the defender's result); false when it is missing or not a flag.
bool ReportIsWin(const StorageManager::StorageData& post) {
  if (!post.m_jRef) return false;
  try {
    // A missing key and a value of the wrong kind both arrive as JsonError, so a damaged report
    // shows as a defeat instead of stopping the list from filling.
    return TolvyJson::ReadBool(*post.m_jRef, "isWin");
  } catch (const TolvyJson::JsonError&) {
    return false;
  }
}

// The child names are the paths that Init, RewardSetting and SetPvPStorage look up, such as
// "ItemImg/Img" and "OkBtn/Label", so a rename has to be made in both places. The content
// component comes first because both buttons bind to it.
void BuildRow(engine::GameObject& row) {
  using namespace panellayout;
  auto& content = row.AddComponent<LobbyScene_StorageContent>();
  Picture(row, "BackGround", kLobby, "lobby_content_box_small", 0.0f, 0.0f, 900.0f, 180.0f, kPanelDepth + 1);
  Text(row, "Title", -80.0f, 50.0f, kPanelDepth + 2);
  Text(row, "Message", -80.0f, 0.0f, kPanelDepth + 2);
  engine::GameObject& frame =
      Picture(row, "ItemImg", kLobby, "lobby_content_profilebox", -360.0f, 0.0f, 140.0f, 140.0f, kPanelDepth + 2)
          .GetGameObject();
  Picture(frame, "Img", kLobby, "", 0.0f, 0.0f, 100.0f, 100.0f, kPanelDepth + 3);
  Text(row, "Count", -360.0f, -60.0f, kPanelDepth + 4);
  Text(row, "SendUser", -80.0f, -50.0f, kPanelDepth + 2);
  ButtonAt(row, "DeleteBtn", kLobby, "lobby_btn_red", 250.0f, 40.0f, 120.0f, 60.0f, kPanelDepth + 2,
           Call(content, &LobbyScene_StorageContent::DeleteBtn));
  engine::GameObject& ok = ButtonAt(row, "OkBtn", kLobby, "lobby_btn_green", 350.0f, -30.0f, 160.0f, 70.0f,
                                    kPanelDepth + 2, Call(content, &LobbyScene_StorageContent::OkBtn));
  Text(ok, "Label", 0.0f, 0.0f, kPanelDepth + 3);
}

}  // namespace

// --- the panel ----------------------------------------------------------------------------------

void LobbyScene_StoragePanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  if (LobbyScene_Controller* lobby = Lobby()) lobby->StorageNewUpdate(false);
  StorageManager& mail = StorageManager::GetInst();
  // The old count catches up with the current one on every opening, even without a list table,
  // because that check comes after.
  mail.m_iOldStorageCount = mail.m_iNowStorageCount;
  if (m_pStorageListTable == nullptr) return;
  // Rows are kept and filled again in order (a tapped row's button may be the one that
  // reopened the panel); rows beyond the posts go.
  std::size_t index = 0;
  // The index advances only for posts that are shown, so skipped ones leave no gap. With posts A,
  // B, C and B waiting for deletion, A fills row 0 and C fills row 1.
  for (const StorageManager::StorageDataPtr& post : mail.m_lStorageDataList) {
    if (!post || IsPendingDelete(post->m_iId)) continue;
    engine::GameObject* row = index < m_pStorageListTable->GetChildCount() ? &m_pStorageListTable->GetChild(index)
                                                                         : nullptr;
    if (row == nullptr) {
      // The position is set once, from the index. Reused rows are taken in the same order, so they
      // never need moving.
      row = &panelui::Node(*m_pStorageListTable, "Row" + std::to_string(index), 0.0f,
                           -kRowHeight * static_cast<float>(index));
      BuildRow(*row);
    }
    // The component is used unchecked, which relies on every child of the table having been made
    // by BuildRow.
    row->GetComponent<LobbyScene_StorageContent>()->Init(post);
    ++index;
  }
  // Left at the end of the frame (the tapped row may be one of them), hidden and unnamed
  // until then.
  for (std::size_t i = index; i < m_pStorageListTable->GetChildCount(); ++i) {
    engine::GameObject& extra = m_pStorageListTable->GetChild(i);
    // An empty name marks a row that an earlier call in the same frame has already given to
    // Destroy, so it is not destroyed a second time.
    if (extra.GetName().empty()) continue;
    extra.SetName("");
    extra.SetActive(false);
    engine::Destroy(extra);
  }
}

void LobbyScene_StoragePanel::ClosePanel() {
  StorageManager& mail = StorageManager::GetInst();
  LobbyScene_Controller* lobby = Lobby();
  // With deletions waiting, this call sends them and returns with the panel still open. The base
  // class closes it only when the id list is empty or when the lobby or its request object is
  // missing; in the latter case the ids stay in the list.
  if (!mail.m_lDeleteStorageIdList.empty() && lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) {
    lobby->m_pLobbyWebRequest->StorageDelete();
    return;
  }
  LobbyPanel::ClosePanel();
}

// --- a row --------------------------------------------------------------------------------------

void LobbyScene_StorageContent::Init(StorageManager::StorageDataPtr post) {
  m_pStorageData = std::move(post);
  // A null post leaves the row as it was. OpenPanel filters such posts out before it gets here.
  if (!m_pStorageData) return;
  engine::GameObject& row = GetGameObject();
  const StorageManager::StorageData& data = *m_pStorageData;
  const LanguageManager& lang = LanguageManager::GetInst();
  std::string title;
  std::string message;
  // The day matters only for daily rewards, where it is also part of a text key: day 3 reads
  // "DAILY_REWARD_EXPLAIN_3". Without reference data or a "day" value it is 0.
  const std::string day = data.m_jRef ? std::to_string(TolvyJson::ReadOptInt(*data.m_jRef, "day").value_or(0)) : "0";
  // This first switch only chooses the title and message; the second one below sets the button and
  // the reward. A type outside the list keeps both texts empty.
  switch (static_cast<Type>(data.m_iStorageType)) {
    case Type::Message:
      title = Lang("MESSAGE");
      message = data.m_strMemo;
      break;
    case Type::BossClearGachaBox:
      title = Lang("BOSS_CLEAR_GACHA_BOX");
      message = data.m_strMemo;
      break;
    case Type::PvPResult:
      title = Lang("PVP_RESULT");
      message = lang.GetText(ReportIsWin(data) ? "PVP_RESULT_SUCCESS" : "PVP_RESULT_FAIL", data.m_strSendUserName);
      break;
    case Type::DailyReward:
      title = lang.GetText("DAILY_REWARD_TITLE", day);
      message = Lang("DAILY_REWARD_EXPLAIN_" + day);
      break;
    case Type::OfferwallAdReward:
      title = Lang("OFFERWALL_AD_REWARD");
      break;
  }
  SetText(row, "Title", "[ " + title + " ]");
  SetText(row, "Message", message);
  // Rows are reused, so the plain frames are restored first. Otherwise a row that last showed a
  // grade 3 item would keep its special frame for an ordinary message.
  SetSprite(row, "BackGround", "lobby_content_box_small");
  SetSprite(row, "ItemImg", "lobby_content_profilebox");
  // Every optional part is hidden here, and the branches below show again only what their type
  // needs. A new optional child belongs in this list too.
  for (const char* name : {"ItemImg/Img", "Count", "DeleteBtn", "SendUser"}) SetShown(row, name, false);
  if (data.m_jReward) SetShown(row, "ItemImg/Img", true);
  switch (static_cast<Type>(data.m_iStorageType)) {
    case Type::Message:
    case Type::BossClearGachaBox:
      SetText(row, "OkBtn/Label", Lang("OK"));
      if (!data.m_strSendUserName.empty()) {
        SetShown(row, "SendUser", true);
        SetText(row, "SendUser", Lang("SEND_USER") + " : " + data.m_strSendUserName);
      }
      // A message without a reward is finished here with "OK" on its button. One with a reward
      // goes on to the shared end, where "GET" replaces that label.
      if (!data.m_jReward) return;
      break;
    case Type::PvPResult:
      SetText(row, "OkBtn/Label", Lang("PVP_RESULT_OK"));
      SetPvPStorage();
      return;
    case Type::DailyReward:
    case Type::OfferwallAdReward:
      break;
    default:
      return;
  }
  SetText(row, "OkBtn/Label", Lang("GET"));
  RewardSetting();
}

void LobbyScene_StorageContent::RewardSetting() {
  if (!m_pStorageData || !m_pStorageData->m_jReward) return;
  engine::GameObject& row = GetGameObject();
  const TolvyJson::JsonObjectCollection& reward = *m_pStorageData->m_jReward;
  // The type selects the picture, refId picks the entry for types 3 and 7, and ref is the amount
  // shown.
  const int type = TolvyJson::ReadInt(reward, "type");
  const int refId = TolvyJson::ReadInt(reward, "refId");
  const int ref = TolvyJson::ReadInt(reward, "ref");
  SetShown(row, "Count", true);
  SetText(row, "Count", std::to_string(ref));
  SetShown(row, "ItemImg/Img", true);
  const auto lobbyPicture = [&row](const char* sprite) { SetSprite(row, "ItemImg/Img", sprite, "lobby"); };
  switch (type) {
    case 1: lobbyPicture("lobby_icon_gold"); break;
    case 2:
    case 13: lobbyPicture("lobby_icon_ruby"); break;
    case 3: {
      static constexpr const char* kBuffs[] = {"lobby_start_item_radioactivity", "lobby_start_item_concentration",
                                               "lobby_start_item_psychokinesis", "lobby_start_item_masterkey"};
      // Ids count from 1 and the array from 0, so refId 2 takes kBuffs[1], the concentration
      // picture. The range check keeps other ids from reading outside the array.
      if (refId >= 1 && refId <= 4) lobbyPicture(kBuffs[refId - 1]);
      break;
    }
    case 4: lobbyPicture("lobby_icon_packagebox"); break;
    case 5:
    case 8:
    case 9:
    case 10: lobbyPicture("lobby_icon_randombox"); break;
    case 7: {
      const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(refId);
      if (!item) break;
      // Only grades 3 and 2 change the frames; any other grade keeps the plain ones set by Init.
      if (item->m_iGrade == 3) {
        SetSprite(row, "BackGround", "lobby_content_box_small_uniq");
        SetSprite(row, "ItemImg", "lobby_content_profilebox_uniq");
      } else if (item->m_iGrade == 2) {
        SetSprite(row, "BackGround", "lobby_content_box_small_rare");
        SetSprite(row, "ItemImg", "lobby_content_profilebox_rare");
      }
      const char* atlas = item->m_iType == 1 ? "item" : "inven";
      // Sprite names are a prefix by item type plus the item's resource name: type 3 with the name
      // "fox" gives "inven_mask_fox" from the "inven" atlas. Types outside 1 to 4 get a null
      // prefix, which must not reach the string addition, hence the check below.
      const char* prefix = item->m_iType == 1   ? "item_"
                           : item->m_iType == 2 ? "inven_"
                           : item->m_iType == 3 ? "inven_mask_"
                           : item->m_iType == 4 ? "inven_pet_"
                                                : nullptr;
      if (prefix != nullptr) SetSprite(row, "ItemImg/Img", prefix + item->m_strResName, atlas);
      break;
    }
    default: break;
  }
}

// Reads m_pStorageData unchecked, so it may only be called after Init has tested it. This is the
// one place that shows the delete button, so only battle reports offer it.
void LobbyScene_StorageContent::SetPvPStorage() {
  engine::GameObject& row = GetGameObject();
  SetShown(row, "DeleteBtn", true);
  SetShown(row, "ItemImg/Img", true);
  SetSprite(row, "ItemImg/Img", ReportIsWin(*m_pStorageData) ? "lobby_icon_win" : "lobby_icon_lose", "lobby");
}

void LobbyScene_StorageContent::OkBtn() {
  if (!m_pStorageData) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  switch (static_cast<Type>(m_pStorageData->m_iStorageType)) {
    case Type::Message:
    case Type::BossClearGachaBox:
    case Type::DailyReward:
    case Type::OfferwallAdReward:
      // The reward request goes out by post id, also for a message that carries no reward. The row
      // itself is not changed here.
      if (lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) {
        lobby->m_pLobbyWebRequest->StorageReward(m_pStorageData->m_iId);
      }
      break;
    case Type::PvPResult:
      ReplayPvPResult();
      break;
  }
}

// Relies on OkBtn having checked m_pStorageData. The post's reference data, the same object
// ReportIsWin reads, is what gets replayed.
void LobbyScene_StorageContent::ReplayPvPResult() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr || lobby->m_pLobbyPvP == nullptr) return;
  lobby->m_pLobbyPvP->PvPReplayByPostMsg(m_pStorageData->m_jRef);
}

void LobbyScene_StorageContent::DeleteBtn() {
  if (!m_pStorageData) return;
  StorageManager& mail = StorageManager::GetInst();
  // The post may have left the list since this row was filled, and then its id is not noted.
  const bool isListed = std::any_of(mail.m_lStorageDataList.begin(), mail.m_lStorageDataList.end(),
                                    [this](const auto& p) { return p && p->m_iId == m_pStorageData->m_iId; });
  // This only notes the id; the request is sent from ClosePanel. A second tap on the same post
  // adds nothing.
  if (isListed && !IsPendingDelete(m_pStorageData->m_iId)) mail.m_lDeleteStorageIdList.push_back(m_pStorageData->m_iId);
  // Opening the list again refills the rows without the post just noted.
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) lobby->OpenStorageListPanel();
}

// --- the layout -------------------------------------------------------------------------------------

void BuildStoragePanel(engine::GameObject& root) {
  using namespace panellayout;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_StoragePanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  // The lobby controller is looked up at the moment of the tap, so the button holds no pointer
  // that could outlive it.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3, [] {
    if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) lobby->CloseStorageListPanel();
  });
  GameObject& scroll = Node(root, "Scroll View", 0.0f, 500.0f);
  // OpenPanel fills this node and does nothing to the rows while the pointer is null. Row 0 is
  // centred on it, at y 500 of the popup, and later rows go down from there.
  panel.m_pStorageListTable = &Node(scroll, "Table");
}
