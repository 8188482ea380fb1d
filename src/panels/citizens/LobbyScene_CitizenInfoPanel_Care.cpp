// The citizen info panel's care actions: the gold level-up popup, the rename popup, the RP
// refill, the desire clear, the banish confirmation and the happiness breakdown. Every
// shortage is caught here before a request; what the server answers is applied by the
// reply's parser and drawn by the reply's handler.
//
// Sections: helpers, level-up, rename, RP and desire, banish, happiness.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/ResourcesManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "panels/citizens/CitizenPortrait.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;
using State = LobbyScene_CitizenInfoPanel::PanelState;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
int Const(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

/// The widest the rename box's label may render a name.
constexpr float kMaxNameWidth = 256.0f;

}  // namespace

// --- level-up ---------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::OpenLevelUp() {
  if (m_pLevelUpBack == nullptr) return;
  m_pLevelUpBack->SetActive(true);
  // The reset comes before the draw because the draw reads this count. A fresh opening therefore
  // shows the plain "LEVELUP" title and the level's own rate without a bonus.
  PlayerManager::GetInst().m_iLevelUpFailCount = 0;
  UpdateLevelUpInfoCount(false);
}

// Draws one of two exclusive blocks, "Info" or "Result", after hiding both. The level is worked
// out from the citizen's experience at the moment of the call, so a success must already be
// applied to the citizen before this is called with isResult true.
void LobbyScene_CitizenInfoPanel::UpdateLevelUpInfoCount(bool isResult) {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (m_pLevelUpBack == nullptr || !citizen) return;
  engine::GameObject& popup = *m_pLevelUpBack;
  engine::GameObject& citizenImg = panelui::Child(popup, "CitizenImg");
  // The effect left by an earlier success is looked up by its clone name and destroyed at once.
  // Otherwise it would still sit on the portrait when the next attempt is drawn, and repeated
  // successes would pile up copies.
  if (engine::GameObject* effect = citizenImg.FindChild("CureEffect(Clone)")) engine::DestroyImmediate(*effect);
  SetShown(popup, "Info", false);
  SetShown(popup, "Result", false);
  citizenportrait::Draw(citizenImg, *citizen);

  const CharacterManager& characters = CharacterManager::GetInst();
  const int level = characters.GetCitizenLevelByExp(citizen->GetExp());
  if (isResult) {
    SetShown(popup, "Result", true);
    if (Resource effect = ResourcesManager::GetInst().GetEffectResources("CureEffect")) {
      effect->Instantiate(&citizenImg).GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    // The experience already includes the gained level here, so reaching the last level changes
    // the title from a plain success to "MAX_LEVEL".
    SetText(popup, "Title", Text(characters.IsLastLevel(citizen->GetExp()) ? "MAX_LEVEL" : "LEVELUP_SUCCESS"));
    SetText(popup, "Result/NowLevel", "Lv." + std::to_string(level));
    // A pop-in still running from the previous success is stopped before the scale is set to zero.
    // Two sequences would otherwise write the same sprite's scale.
    if (m_pLevelEffectSeq.IsPlaying()) m_pLevelEffectSeq.Kill();
    engine::GameObject& sprite = panelui::Child(popup, "Result/Sprite");
    sprite.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    m_pLevelEffectSeq = engine::tween::NewSequence();
    m_pLevelEffectSeq.Append(engine::tween::Scale(sprite, 1.0f, 0.5f)).SetTarget(sprite);
    return;
  }
  SetShown(popup, "Info", true);
  const auto row = characters.GetCitizenLevelData(level);
  // There is no row past the last level, so `next` may be null and "MAX" is then shown in place of
  // a level number.
  const auto next = characters.GetCitizenLevelData(level + 1);
  const int fails = PlayerManager::GetInst().m_iLevelUpFailCount;
  const int plus = Const("LEVEL_UP_PLUS_RATE");
  SetText(popup, "Info/NowLevel", "Lv." + std::to_string(level));
  SetText(popup, "Info/NextLevel", next ? "Lv." + std::to_string(next->m_iLevel) : std::string("MAX"));
  // The shown rate is the level's first rate plus a bonus for each failure. With a first rate of
  // 40, a plus rate of 5 and 3 failures it reads 3 * 5 + 40 = 55%, and the bonus label reads
  // (+15%). A missing level row counts as 0.
  SetText(popup, "Info/SuccessRate", std::to_string(fails * plus + (row ? row->m_iFirstLevelUpRate : 0)) + "%");
  SetText(popup, "Info/FailCount", LanguageManager::GetInst().GetText("FAIL_COUNT", std::to_string(fails)));
  SetText(popup, "Info/FailPlusRate", "(+" + std::to_string(fails * plus) + "%)");
  SetShown(popup, "Info/FailCount", fails != 0);
  SetShown(popup, "Info/FailPlusRate", fails != 0);
  // A count above zero means the last attempt since opening did not succeed, so the same block
  // serves as the failure screen.
  SetText(popup, "Title", Text(fails != 0 ? "LEVELUP_FAIL" : "LEVELUP"));
  SetText(popup, "Info/LevelUpBtn/Label", std::to_string(row ? row->m_iLevelUpGold : 0));
}

void LobbyScene_CitizenInfoPanel::LevelUpBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (lobby == nullptr || !citizen) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  // The price comes from the row of the current level, the same row the popup draws its gold label
  // from. Without a row there is no price to check, so nothing is sent.
  const auto row = characters.GetCitizenLevelData(characters.GetCitizenLevelByExp(citizen->GetExp()));
  if (!row) return;
  // Gold exactly equal to the price is enough. A shortage leads to the market question, and the
  // level-up popup is left as it is.
  if (PlayerManager::GetInst().GetGold() < row->m_iLevelUpGold) {
    lobby->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, nullptr);
    return;
  }
  // The fail count and the level move only when the reply is read.
  if (lobby->m_pLobbyWebRequest != nullptr) {
    // The request carries the same failure count that the popup used for its shown rate.
    lobby->m_pLobbyWebRequest->GoldLevelUp(citizen->m_iId, PlayerManager::GetInst().m_iLevelUpFailCount);
  }
}

// Leaves the result view. At the last level there is no further attempt to offer, so the popup
// closes; below it the popup returns to "Info" for the next level. If no citizen is selected, the
// redraw returns early and the popup stays unchanged.
void LobbyScene_CitizenInfoPanel::LevelUpResultOkBtn() {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (citizen && CharacterManager::GetInst().IsLastLevel(citizen->GetExp())) {
    CloseLevelUp();
  } else {
    UpdateLevelUpInfoCount(false);
  }
}

// Closing costs the player something once there are failures: the next OpenLevelUp sets the count
// to 0 and the bonus built from it is gone. That is why a question comes first, and the popup
// stays open behind it.
void LobbyScene_CitizenInfoPanel::CloseLevelUpBtn() {
  if (PlayerManager::GetInst().m_iLevelUpFailCount == 0) {
    CloseLevelUp();
    return;
  }
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->OpenOkCancelPanel(Text("LEVELUP_CLOSE"), UI_OkCancel::State::LevelUpClose, true, nullptr);
  }
}

void LobbyScene_CitizenInfoPanel::CloseLevelUp() {
  if (m_pLevelUpBack != nullptr) m_pLevelUpBack->SetActive(false);
}

// --- rename -------------------------------------------------------------------------------------

engine::ui::TextInput* LobbyScene_CitizenInfoPanel::NameInput() const {
  // The popup, its "ChangeName" child and the text input on it are each allowed to be missing.
  // Callers get null in all three cases and must test for it.
  if (m_pChangeNameBack == nullptr) return nullptr;
  engine::GameObject* field = m_pChangeNameBack->FindChild("ChangeName");
  return field != nullptr ? field->GetComponent<engine::ui::TextInput>() : nullptr;
}

void LobbyScene_CitizenInfoPanel::OpenChangeName() {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  engine::ui::TextInput* input = NameInput();
  // Everything needed is tested before the popup is shown, so it never appears without an input to
  // type in or a citizen to rename.
  if (m_pChangeNameBack == nullptr || input == nullptr || !citizen) return;
  m_pChangeNameBack->SetActive(true);
  SetText(*m_pChangeNameBack, "ChangeName/Label", Text("NAME_CHANGE_INPUT"));
  // The text typed for a previous citizen is dropped, so it cannot be sent for this one by
  // mistake.
  input->SetValue("");
  SetText(*m_pChangeNameBack, "NowName", citizen->m_pData->m_strName);
}

void LobbyScene_CitizenInfoPanel::OnNameInputed() {
  engine::ui::TextInput* input = NameInput();
  if (input == nullptr || input->GetLabel() == nullptr) return;
  // Cut back from the end until the rendered name fits the box.
  while (!input->GetValue().empty() && input->GetLabel()->GetPrintedWidth() > kMaxNameWidth) {
    // The loop has already ruled out an empty value, so taking the size minus one for the last
    // byte cannot wrap around.
    std::string value = input->GetValue();
    // Drop one whole UTF-8 character.
    std::size_t cut = value.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves left past them to its
    // first byte. For "abé", which is 4 bytes, the cut goes from 3 to 2 and "ab" remains. Cutting
    // a single byte would leave half a character.
    value.erase(cut);
    // The shorter text goes back into the input on each pass because the loop measures the label
    // again. At least one byte is removed per pass, so the loop ends at the latest with an empty
    // name.
    input->SetValue(value);
  }
}

void LobbyScene_CitizenInfoPanel::ChangeNameBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  engine::ui::TextInput* input = NameInput();
  if (lobby == nullptr || !citizen || input == nullptr || lobby->m_pLobbyWebRequest == nullptr) return;
  // The text is sent as it stands in the input. The popup is not closed here and the citizen's
  // name is not changed here.
  lobby->m_pLobbyWebRequest->ChangeCharacterName(citizen->m_iId, input->GetValue());
}

void LobbyScene_CitizenInfoPanel::CloseChangeName() {
  if (m_pChangeNameBack == nullptr) return;
  SetText(*m_pChangeNameBack, "ChangeName/Label", Text("NAME_CHANGE_INPUT"));
  m_pChangeNameBack->SetActive(false);
}

// --- RP and desire --------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::RpCureBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (lobby == nullptr || !citizen) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  const int maxRp = characters.GetMaxRp(*citizen);
  const int rp = citizen->m_iRp;
  // A full gauge has nothing to buy. The test also keeps the cost below from becoming zero or
  // negative.
  if (rp >= maxRp) return;
  // The price grows with the missing points. With a maximum of 100, 70 left and a price of 2 per
  // point, the cost is 30 * 2 = 60 gold.
  const int cost = (maxRp - rp) * Const("RP_CURE_BY_GOLD");
  if (PlayerManager::GetInst().GetGold() < cost) {
    // The market question carries a "State" entry naming the refill as its origin, unlike the one
    // from the level-up popup, which passes no side data.
    auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
    side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "RpCureInfo"));
    lobby->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
    return;
  }
  // Nothing is spent or sent here. The button ends in a question that names the cost, and the
  // refill depends on its answer.
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("RP_COIN_CURE", std::to_string(cost)),
                           UI_OkCancel::State::RpCureInfo, true, nullptr);
}

void LobbyScene_CitizenInfoPanel::DesireClearBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (lobby == nullptr || !citizen) return;
  // A citizen whose desire id has no row has nothing to clear, so the button does nothing.
  const auto desire = CharacterManager::GetInst().GetDesire(citizen->m_iDesireId);
  if (!desire) return;
  // Ruby equal to the price is enough. A shortage ends in a plain notice with one button, not in
  // the market question used for gold.
  if (PlayerManager::GetInst().GetRuby() < desire->m_iAccelRuby) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("DESIRE_CLEAR", std::to_string(desire->m_iAccelRuby)),
                           UI_OkCancel::State::DesireClear, true, nullptr);
}

// --- banish ------------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::KickBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (lobby == nullptr || !citizen) return;
  // This value stands when the panel was opened in ChangeCitizen. In the other states it is
  // replaced by CitizenKick, but not before both checks below have passed.
  UI_BanishOkCancel::State state = UI_BanishOkCancel::State::WaitCitizenKick;
  if (m_ePanelState != State::ChangeCitizen) {
    const auto& list = *PlayerManager::GetInst().m_lCharacterList;
    // Null entries and characters of other grades do not count. A list with one grade 2 citizen
    // and three characters of other grades gives 1, and the banish is refused.
    const auto citizens =
        std::count_if(list.begin(), list.end(), [](const auto& c) { return c && c->m_pData->m_iGrade == 2; });
    if (citizens < 2) {
      lobby->OpenOkPanel(Text("CITIZEN_MINIMUM"), UI_Ok::State::Normal);
      return;
    }
    // The lock is tested after the minimum count, so a locked last citizen gets the minimum notice
    // and not the lock notice.
    if (CharacterManager::GetInst().isLockCitizen(citizen->m_iId)) {
      lobby->OpenOkPanel(Text("LOCK_CHARACTER"), UI_Ok::State::Normal);
      return;
    }
    state = UI_BanishOkCancel::State::CitizenKick;
  }
  UI_FeedbackPanel* popup = lobby->GetFeedbackPanel();
  if (popup == nullptr) return;
  popup->GetGameObject().SetActive(true);
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  // The flag tells the confirmation that a single citizen's card asked for the banish, not a list.
  side->Add(std::make_shared<TolvyJson::JsonBooleanValue>("isListKick", false));
  // The points are worked out here for the text of the question. They are not credited at this
  // step.
  const std::string points = std::to_string(CharacterManager::GetInst().GetCharacterBanishPoint(*citizen));
  popup->OpenBanishOkCancelPanel(Text("CITIZEN_BANISH_1"), LanguageManager::GetInst().GetText("GET_BANISH_POINT", points),
                                 state, side);
}

// --- happiness --------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::OpenHappinessInfo() {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (m_pHappinessInfoBack == nullptr || !citizen) return;
  engine::GameObject& popup = *m_pHappinessInfoBack;
  popup.SetActive(true);
  const CharacterManager& characters = CharacterManager::GetInst();
  // The total is asked from CharacterManager and not added up from the rows below, which each
  // fetch their own part for display.
  const int rate = characters.GetNowHappinessRate(*citizen);
  const char* smile = "lobby_icon_happy_smile";
  const char* bad = "lobby_icon_happy_bad";
  // The comparison is strict: with a limit of 40, a rate of 40 shows the bad face and 41 the
  // smile.
  SetSprite(popup, "TotalHappy", rate > Const("SAD_HAPPINESS") ? smile : bad);
  SetText(popup, "TotalHappy/Label", std::to_string(rate) + "%");
  SetText(popup, "Grid/LiveHappy/Label",
          Text("HAPPINESS_LIVE_PLUS") + " +" + GlobalManager::GetInst().GetConstValue("BASIC_HAPPINESS") + "%");

  // Both stay 0 for a citizen who is not placed on any floor, and the rows then show "+0%".
  int job = 0;
  int room = 0;
  const RoomManager& rooms = RoomManager::GetInst();
  if (const auto floor = rooms.GetIsCharacterFloorData(citizen->m_iId)) {
    if (const auto data = rooms.GetRoomData(floor->m_iShelterRoomId)) {
      // The job bonus counts only when the room's related job is the citizen's own. The room bonus
      // below depends on the room's level alone and is given whatever the job.
      if (data->m_iRelationJobId == citizen->m_pData->m_iJobId) job = data->m_iPlusHappiness;
    }
    if (const auto levelRow = rooms.GetRoomNowLevelData(*floor)) room = levelRow->m_iPlusHappiness;
  }
  const int hp = characters.GetPlusHappinessByHp(*citizen);
  // Kept as a positive size because its label writes the minus sign itself. A stored value of -5
  // becomes 5 and is shown as "-5%"; without abs the sign would appear twice.
  int desire = 0;
  if (citizen->m_iDesireId != 0) {
    if (const auto row = characters.GetDesire(citizen->m_iDesireId)) desire = std::abs(row->m_iPlusHappiness);
  }
  struct Term {
    const char* path;
    const char* key;
    int value;
  };
  // These three rows share one form: a face chosen by sign, then the label. Zero counts as good
  // and gets the smile. The desire row is drawn apart because it has a minus sign and no change of
  // face.
  for (const Term& term : {Term{"Grid/JobHappy", "HAPPINESS_JOB_PLUS", job}, Term{"Grid/RoomHappy", "HAPPINESS_ROOM_PLUS", room},
                           Term{"Grid/HpHappy", "HAPPINESS_HP_PLUS", hp}}) {
    SetSprite(popup, term.path, term.value < 0 ? bad : smile);
    SetText(popup, std::string(term.path) + "/Label", Text(term.key) + " +" + std::to_string(term.value) + "%");
  }
  SetText(popup, "Grid/DesireHappy/Label", Text("HAPPINESS_DESIRE_PLUS") + " -" + std::to_string(desire) + "%");
}

void LobbyScene_CitizenInfoPanel::CloseHappinessInfo() {
  if (m_pHappinessInfoBack != nullptr) m_pHappinessInfoBack->SetActive(false);
}
