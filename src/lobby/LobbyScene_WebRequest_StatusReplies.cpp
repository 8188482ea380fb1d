// Reply handlers of citizen status, production and item actions: equipment, random events,
// experience and level-ups, RP cures, names and desires, the gold collection, the item
// workshop and the inventory. The path's parser has already applied the reply.
//
// Sections: helpers, floating texts, citizens, production, items.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "frame/SoundManager.h"
#include "frame/TextMeshOutLine.h"
#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "services/SocialManager.h"

namespace {

using engine::GameObject;

// Does nothing when no SoundManager exists, so the handlers can call it without a check of their
// own.
void Sound(const char* name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

// Reads a member of the request that was sent, which tells a handler which citizen or type the
// action was for. A missing member throws a JsonError that names the key rather than passing a
// default on.
int RequestInt(const TolvyJson::PlainMap& request, const char* key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) throw TolvyJson::JsonError(std::string("request member \"") + key + "\" is missing");
  return TolvyJson::ToInt(*value, key);
}

// The handlers hand this value back when they reopen a panel, so it comes up in the state it was
// in. It is 0 when PanelOf finds no LobbyPanel.
int PanelState(engine::GameObject* panel) {
  LobbyPanel* component = LobbyScene_Controller::PanelOf(panel);
  return component != nullptr ? component->GetPanelState() : 0;
}

// Null counts as hidden, so FuelItemsComplete can test both of its panels without checking the
// pointers first.
bool IsShown(const engine::GameObject* panel) { return panel != nullptr && panel->IsActiveSelf(); }

/// Gold of a sale: count times the sell gold of the item's grade row, over the pairs.
int SaleGold(const TolvyJson::PlainList& items) {
  const ItemManager& catalogue = ItemManager::GetInst();
  int gold = 0;
  for (const TolvyJson::PlainValue& pair : items) {
    const TolvyJson::PlainListPtr& entry = pair.GetList();
    // A null or short entry throws out of the whole sum, so the sale handlers stop before their
    // gold effect starts. Elements after the second are ignored.
    if (!entry || entry->Size() < 2) throw TolvyJson::JsonError("\"items\" entry is not [item id, count]");
    const int id = TolvyJson::ToInt(entry->At(0), "items");
    const int count = TolvyJson::ToInt(entry->At(1), "items");
    const ItemManager::ItemDataPtr item = catalogue.GetItemData(id);
    // An id the catalogue does not know adds nothing, and the remaining pairs still count.
    if (!item) continue;
    const ItemManager::ItemGradePtr grade = catalogue.GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    // Three of an item selling at 10 and two of one selling at 25 give 3 * 10 + 2 * 25 = 80. An
    // item without a matching grade row adds 0.
    if (grade) gold += count * grade->m_iSellGold;
  }
  return gold;
}

/// The world position of a panel's child "BundlesBack/Sprite" (the panel's own position
/// when it lacks one).
engine::Vector3 BundlesPosition(engine::GameObject* panel) {
  // A null panel gives a value-initialised vector, so the sale handlers can start their effect
  // without testing the panel.
  if (panel == nullptr) return {};
  if (engine::GameObject* sprite = panel->FindChild("BundlesBack/Sprite")) return sprite->GetTransform().GetPosition();
  return panel->GetTransform().GetPosition();
}

}  // namespace

// --- floating texts -------------------------------------------------------------------------------

namespace {

constexpr engine::ui::Color kTextColor{1.0f, 0.92f, 0.0f, 1.0f};
constexpr engine::ui::Color kOutlineColor{0.15f, 0.15f, 0.0f, 1.0f};

/// The unit's outlined text: a child "TextLabel" with a text and one outline copy, made on
/// first use.
TextMeshOutLine& UnitText(LobbyScene_CharacterUnit& unit) {
  GameObject& owner = unit.GetGameObject();
  // The child is found again by name, so a unit reuses one label and a new text replaces the one
  // still showing.
  if (GameObject* existing = owner.FindChild("TextLabel")) {
    if (auto* outline = existing->GetComponent<TextMeshOutLine>()) return *outline;
  }
  GameObject& text = GameObject::Create("TextLabel", &owner);
  text.AddComponent<engine::ui::Label>();
  GameObject& copy = GameObject::Create("OutLine", &text);
  copy.AddComponent<engine::ui::Label>();
  // Stays hidden until FloatText has set its text and colours and activates it.
  text.SetActive(false);
  return text.AddComponent<TextMeshOutLine>();
}

/// Shows `line` over the unit: it rises to 1.5 in 1.5 s, then fades out in 1 s and hides.
void FloatText(LobbyScene_CharacterUnit& unit, const std::string& line) {
  // Only a unit in the SlotEntry state jumps along with its text; in other states the text floats
  // alone.
  if (unit.GetUnitState() == LobbyScene_CharacterUnit::CharacterMoveState::SlotEntry)
    unit.StartShotAnimation(0, "jump");
  TextMeshOutLine& outline = UnitText(unit);
  GameObject& text = outline.GetGameObject();
  text.GetComponent<engine::ui::Label>()->SetText(line);
  outline.Init();
  // Both colours are set on each show because the fade of the previous text left them at alpha 0.
  outline.SetTextColor(kTextColor);
  outline.SetOutLineColor(kOutlineColor);
  text.SetActive(true);
  // Puts a reused label back at its start height, since the last run left it at 1.5; the rise
  // therefore covers 0.4.
  text.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
  text.GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f});
  TextMeshOutLine* fading = &outline;
  // The sequence outlives this call, so its callbacks hold the component and the object, which
  // belong to the unit. The parts run one after the other, 2.5 s in all: at 2.0 s the text has
  // stopped rising and its alpha is 0.5.
  engine::tween::NewSequence()
      .SetTarget(text)
      .Append(engine::tween::LocalMoveY(text, 1.5f, 1.5f))
      .Append(
          engine::tween::Float(1.0f, 0.0f, 1.0f,
                               [fading](float alpha) {
                                 fading->SetTextColor({kTextColor.r, kTextColor.g, kTextColor.b, alpha});
                                 fading->SetOutLineColor({kOutlineColor.r, kOutlineColor.g, kOutlineColor.b, alpha});
                               })
              .SetEase(engine::tween::Ease::Linear))
      .AppendCallback([&text] { text.SetActive(false); });
}

}  // namespace

// --- citizens ---------------------------------------------------------------------------------------

void LobbyScene_WebRequest::EquipItemComplete() {
  // A null lobby means there is no view to refresh. Every handler below starts with the same test.
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The unit's costume is a name-only skeleton state: its suit and mask follow the record.
  if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(lobby->m_pSelectCharacter)) unit->UpdateState();
  Sound("dh_snd_change");
  lobby->SetGoodsUI();
  lobby->CloseEquipItemListPanel();
}

void LobbyScene_WebRequest::RandomEventComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Comes before the unit lookup, so it also runs when the selected citizen has no unit in the
  // view.
  lobby->RandomCreateGold();
  LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(lobby->m_pSelectCharacter);
  if (unit == nullptr) return;
  // Both event flags are cleared before UpdateState, so the unit is refreshed as one whose event
  // is over.
  unit->m_isRandomEvent = false;
  unit->m_isRandomEventIcon = false;
  unit->UpdateState();
  FloatText(*unit, "+" + std::to_string(PlayerManager::GetInst().m_iRandomEventGold) + "N");
}

void LobbyScene_WebRequest::UpdateExpComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnit(RequestInt(request, "characterSrl"));
  // Without a unit or its citizen record nothing more happens here, and CreateTimeCheck is skipped
  // as well.
  if (unit == nullptr || !unit->m_pCharacterOwn) return;
  unit->UpdateState();
  const CharacterManager& characters = CharacterManager::GetInst();
  // The level is worked out from the record's experience, which the reply has already changed, so
  // the text shows the new level. It appears even when the level stayed the same.
  FloatText(*unit, "Lv." + std::to_string(characters.GetCitizenLevelByExp(unit->m_pCharacterOwn->GetExp())));
  lobby->CreateTimeCheck();
}

void LobbyScene_WebRequest::GoldLevelUpComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // A citizen without a unit skips only this refresh; the panel, the goods and the hook below are
  // still updated.
  if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnit(RequestInt(request, "characterSrl")))
    unit->UpdateState();
  lobby->OpenCitizenInfoPanel(PanelState(lobby->m_pCitizenInfoPanel));
  lobby->SetGoodsUI();
  const LobbyHooks& hooks = LobbyHooks::Get();
  // Hooks may be unset, so each call in these handlers is guarded. The argument is true only for a
  // fail count of 0; a count of 2 passes false.
  if (hooks.updateLevelUpInfoCount) hooks.updateLevelUpInfoCount(PlayerManager::GetInst().m_iLevelUpFailCount == 0);
}

// The request's type picks the view to refresh: 2 the citizen's row in the list, 1 the citizen
// info panel. Any other type gets just the sound and the goods display.
void LobbyScene_WebRequest::RpCureComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const int type = RequestInt(request, "type");
  if (type == 2) {
    // "srl" is read only when the hook is set, so a request without it throws only in that case.
    if (LobbyHooks::Get().refreshCitizenListRow) LobbyHooks::Get().refreshCitizenListRow(RequestInt(request, "srl"));
  } else if (type == 1) {
    if (LobbyPanel* info = LobbyScene_Controller::PanelOf(lobby->m_pCitizenInfoPanel)) {
      // Reuses the arguments the panel was opened with and replaces just the state, so it reopens
      // on the same content in the state it has now.
      LobbyPanelArgs args = info->GetOpenArgs();
      args.state = info->GetPanelState();
      info->OpenPanel(args);
    }
  }
  Sound("etc-sound0005");
  lobby->SetGoodsUI();
}

void LobbyScene_WebRequest::AllCitizenRpCureComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The type is read before the hook is tested, so a request without "type" throws even when no
  // hook is set.
  if (RequestInt(request, "type") == 2 && LobbyHooks::Get().updateOccupationCitizenPanel) {
    LobbyHooks::Get().updateOccupationCitizenPanel();
  }
  lobby->SetGoodsUI();
}

void LobbyScene_WebRequest::ChangeCharacterNameComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  if (LobbyHooks::Get().closeChangeName) LobbyHooks::Get().closeChangeName();
  lobby->OpenCitizenInfoPanel(PanelState(lobby->m_pCitizenInfoPanel));
}

void LobbyScene_WebRequest::DesireClearComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->SetGoodsUI();
  lobby->CreateTimeCheck();
  lobby->OpenCitizenInfoPanel(PanelState(lobby->m_pCitizenInfoPanel));
}

// --- production -------------------------------------------------------------------------------

void LobbyScene_WebRequest::CreateGoldComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Mission progress grows by RoomManager's total production amount, not by one per collection.
  MissionManager::GetInst().IncreaseActiveMissionData(MissionManager::MissionType::ProductionGold, 0,
                                                      RoomManager::GetInst().GetTotalProductionAmount(), 0);
  lobby->ShelterCreateGoldRoomCheck();
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->CompleteCreateCheck();
  lobby->CreateTimeCheck();
}

void LobbyScene_WebRequest::ProductItemStartComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->SetGoodsUI();
  lobby->CloseItemRecipeListPanel();
}

void LobbyScene_WebRequest::ProductItemComplete(int recipeId) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Reports the full 100 for each finished item; nothing here checks whether it was reported
  // before.
  SocialManager::GetInst().ReportProgress("Achievement_7", 100.0f);
  lobby->SetGoodsUI();
  lobby->CloseRoomPanel();
  const ItemManager::ItemRecipeDataPtr recipe = ItemManager::GetInst().GetItemRecipeData(recipeId);
  // An unknown recipe still opens the result panel, with item id 0.
  lobby->OpenProductItemResultPanel(recipe ? recipe->m_iProductItemId : 0);
}

// --- items -------------------------------------------------------------------------------------------

void LobbyScene_WebRequest::DecomposeItemComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("etc-sound0032");
  lobby->OpenDecomposeItemList(true, true);
}

void LobbyScene_WebRequest::FuelItemsComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The same reply serves two panels. The item list wins when both are shown, and with neither
  // shown nothing is reopened.
  if (IsShown(lobby->m_pItemListPanel)) {
    lobby->OpenItemListPanel(false, 2, PanelState(lobby->m_pItemListPanel));  // Normal
  } else if (IsShown(lobby->m_pExploreReturnPanel)) {
    lobby->OpenExploreFindListPanel(false, 2, PanelState(lobby->m_pExploreReturnPanel));  // Normal
  }
}

void LobbyScene_WebRequest::RemoveRescueMutationComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Unlike FuelItemsComplete, this opens the list without testing whether the return panel is
  // shown.
  lobby->OpenExploreFindListPanel(false, 2, PanelState(lobby->m_pExploreReturnPanel));  // Normal
}

void LobbyScene_WebRequest::CharacterSellsItemComplete(const TolvyJson::PlainList& items) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The amount only sets how many gold icons fly; the player's balance is not changed here.
  const int gold = SaleGold(items);
  // The start point is read from the return panel before the call below reopens it.
  lobby->GettingGoldEffect(BundlesPosition(lobby->m_pExploreReturnPanel), 0.0f, 360.0f, 50.0f, 80.0f,
                           RoomManager::GetGoldIconCnt(gold));
  lobby->OpenExploreFindListPanel(false, 2, PanelState(lobby->m_pExploreReturnPanel));  // Normal
}

void LobbyScene_WebRequest::InventorySellsItemComplete(const TolvyJson::PlainList& items) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const int gold = SaleGold(items);
  // Same effect as in CharacterSellsItemComplete, but starting from the item list panel, and the
  // inventory is refreshed through its hook.
  lobby->GettingGoldEffect(BundlesPosition(lobby->m_pItemListPanel), 0.0f, 360.0f, 50.0f, 80.0f,
                           RoomManager::GetGoldIconCnt(gold));
  if (LobbyHooks::Get().updateInventoryPanel) LobbyHooks::Get().updateInventoryPanel(false);
}

void LobbyScene_WebRequest::InventoryLevelUpComlete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("etc-sound0037");
  if (LobbyHooks::Get().updateInventoryPanel) LobbyHooks::Get().updateInventoryPanel(false);
  lobby->SetGoodsUI();
}
