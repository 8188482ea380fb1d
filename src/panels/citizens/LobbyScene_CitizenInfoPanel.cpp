// The citizen info panel: opening, drawing, closing, the one-second refresh, the lock,
// slot and guide buttons.

#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/citizens/CitizenPortrait.h"

namespace {

using panelui::SetLocal;
using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;
using State = LobbyScene_CitizenInfoPanel::PanelState;

// Shows the lobby's selected citizen on a single card whose blocks and layout depend on the panel
// state. OpenPanel stores the state and calls DrawCard, which fills the common parts, puts the
// card back to its default layout and only then lets the state's branch show and place its own
// blocks. That order matters because all states share the same objects and the cure-complete view
// moves and hides several of them. Between draws, Update refreshes only health and experience,
// once a second. Buttons that lead to another panel hide this one first.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The blocks are scene fields that may be unset; a null one is skipped.
void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

/// Puts a block of the card with its top edge at (x, top): the blocks hang below the card's
/// rows, so that a taller block never climbs over them.
void Place(engine::GameObject* object, float x, float top) {
  if (object == nullptr) return;
  const auto* back = object->GetComponent<engine::ui::Widget>();
  // The local position is taken as the block's middle, so half the height is subtracted: a block
  // 120 high with its top at -280 goes to y -340. Without a widget the height counts as 0 and the
  // top itself becomes the position.
  const float half = back != nullptr ? back->GetHeight() * 0.5f : 0.0f;
  object->GetTransform().SetLocalPosition({x, top - half, 0.0f});
}

}  // namespace

LobbyScene_CitizenInfoPanel::~LobbyScene_CitizenInfoPanel() = default;

// Null both without a lobby and without a selection, so callers need a single check.
CharacterManager::CharacterOwnPtr LobbyScene_CitizenInfoPanel::Selected() const {
  LobbyScene_Controller* lobby = Lobby();
  return lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
}

// --- opening --------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::OpenPanel(const LobbyPanelArgs& args) {
  OpenPanel(static_cast<PanelState>(args.state));
}

void LobbyScene_CitizenInfoPanel::OpenPanel(PanelState state) {
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  m_ePanelState = state;
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  // By now the panel is active and its state kept; without a citizen or a card only the drawing is
  // skipped.
  if (!citizen || m_pBackGroundBack == nullptr) return;
  DrawCard(*citizen);
}

// Needs m_pBackGroundBack to be set: this method and most of the helpers it calls dereference it
// untested, and OpenPanel has checked it. m_ePanelState must also be current, since
// CharacterItemSet and the switch below read it.
void LobbyScene_CitizenInfoPanel::DrawCard(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& root = GetGameObject();
  engine::GameObject& card = *m_pBackGroundBack;
  const CharacterManager& characters = CharacterManager::GetInst();

  citizenportrait::Draw(panelui::Child(card, "CharacterInfo/CitizenImg"), citizen);
  CharacterInfoSet(citizen);
  citizenportrait::DrawAbilities(panelui::Child(card, "CharacterInfo/AbilityGrid"), citizen);
  CharacterItemSet(citizen);
  CharacterStateSet(citizen);

  // The branches below only switch blocks on, so whatever an earlier state left open has to go
  // first. This also closes the happiness popup on every redraw, including the one after a press
  // of the lock button.
  for (engine::GameObject* block : {m_pDesireBack, m_pExploreBack, m_pCureCompleteBack, m_pHappinessInfoBack,
                                    m_pSkillBack, m_pAutoExploreBack}) {
    Show(block, false);
  }

  // Undo what the cure-complete view moves and hides.
  SetLocal(root, "BackGround", 0.0f, 110.0f);
  engine::GameObject& citizenImg = panelui::Child(card, "CharacterInfo/CitizenImg");
  // The old effect must be gone before the switch, where CharacterCureCompleteSet may add a new
  // one to the same portrait. Otherwise repeated draws in that state would pile up copies.
  if (engine::GameObject* effect = citizenImg.FindChild("CureEffect(Clone)")) engine::DestroyImmediate(*effect);
  for (const char* name : {"StateLabel", "StateSprite", "Mask", "Suit", "Bot", "RpCureBtn", "CharacterInfo/Happiness"}) {
    SetShown(card, name, true);
  }
  // These are the default places of the parts CharacterCureCompleteSet moves. A part moved there
  // needs its default here too, or it stays displaced when the card is next drawn in another
  // state.
  SetLocal(card, "CharacterInfo", 0.0f, -30.0f);
  SetLocal(card, "CharacterInfo/CitizenImg", -200.0f, 95.0f);
  SetLocal(card, "CharacterInfo/Rp", -200.0f, -5.0f);
  SetLocal(card, "CharacterInfo/Hp", -200.0f, -40.0f);
  SetLocal(card, "CharacterInfo/Level", -95.0f, 145.0f);
  SetLocal(card, "CharacterInfo/Exp", 25.0f, 145.0f);
  SetLocal(card, "CharacterInfo/Job", 0.0f, 190.0f);
  SetLocal(card, "CharacterInfo/AbilityGrid", 25.0f, 60.0f);
  // Hidden for every state first; the branches below bring back the ones their state offers.
  for (const char* name : {"CureMessage", "NameChangeBtn", "KickBtn", "LevelUpBtn"}) SetShown(card, name, false);

  SetText(card, "Ap/Ap", std::to_string(characters.GetCharacterAp(citizen)));
  SetText(card, "Dp/Dp",
          std::to_string(characters.GetCharacterNowDp(citizen)) + "/" + std::to_string(characters.GetCharacterMaxDp(citizen)));
  SetSprite(root, "BackGround/LockBtn", characters.isLockCitizen(citizen.m_iId) ? "lobby_btn_lock" : "lobby_btn_unlock");

  // CharacterSkillSet and CharacterDesireSet show their blocks on these same two conditions, so a
  // block that is shown here is also placed.
  const bool isNamed = citizen.m_iNamedId != 0;
  const bool hasDesire = citizen.m_iDesireId != 0;
  switch (m_ePanelState) {
    case State::ListSelect:
    case State::DirectSelect:
      SetShown(card, "KickBtn", true);
      SetShown(card, "NameChangeBtn", true);
      CharacterDesireSet(citizen);
      CharacterSkillSet(citizen);
      // Two blocks need more room, so the card moves up by 90, from 110 to 200, and the tops sit
      // at -190 and -370. A single block of either kind has its top at -280 and the card stays
      // where it was.
      if (isNamed && hasDesire) {
        SetLocal(root, "BackGround", 0.0f, 200.0f);
        Place(m_pSkillBack, 0.0f, -190.0f);
        Place(m_pDesireBack, 0.0f, -370.0f);
      } else if (isNamed) {
        Place(m_pSkillBack, 0.0f, -280.0f);
      } else if (hasDesire) {
        Place(m_pDesireBack, 0.0f, -280.0f);
      }
      break;
    case State::ExploreSelect:
    case State::ChallengeExplore:
      SetLocal(root, "BackGround", 0.0f, 200.0f);
      CharacterExploreSet();
      CharacterSkillSet(citizen);
      // A named citizen's skill block goes above the expedition block, which moves down from -100
      // to -191 to make room for it.
      if (isNamed) {
        SetLocal(root, "BackGround", 0.0f, 203.0f);
        Place(m_pSkillBack, 0.0f, -121.0f);
        Place(m_pExploreBack, 0.0f, -191.0f);
      } else {
        Place(m_pExploreBack, 0.0f, -100.0f);
      }
      break;
    case State::ChangeCitizen:
      SetShown(card, "KickBtn", true);
      // Runs after the reset above, so its positions and hidden parts are the ones that remain.
      // The kick button is not among the parts it hides.
      CharacterCureCompleteSet();
      break;
    case State::AutoExpore:
      CharacterAutoExploreSet(citizen);
      break;
    // No extra block: the card keeps the default layout and gains at most the level-up button
    // below.
    case State::InvasionSelect:
      break;
  }
  // Only these three states offer a level-up, and the button stays hidden once the experience has
  // reached the last level.
  if (m_ePanelState == State::ListSelect || m_ePanelState == State::DirectSelect ||
      m_ePanelState == State::InvasionSelect) {
    SetShown(card, "LevelUpBtn", !characters.IsLastLevel(citizen.GetExp()));
  }
}

// Shared by the full draw and the one-second refresh, so both show the same figures. 45 of 60
// health fills the bar to 0.75, and a maximum of 0 gives an empty bar instead of a division by
// zero.
void LobbyScene_CitizenInfoPanel::DrawHpExp(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& card = *m_pBackGroundBack;
  const CharacterManager& characters = CharacterManager::GetInst();
  const int nowHp = characters.GetNowHp(citizen);
  const int maxHp = characters.GetMaxHp(citizen);
  panelui::SetBar(card, "CharacterInfo/Hp/Slider", maxHp > 0 ? static_cast<float>(nowHp) / static_cast<float>(maxHp) : 0.0f);
  std::string hp = std::to_string(nowHp) + " / " + std::to_string(maxHp);
  // As this runs every second, the label is written only when its text has changed.
  if (panelui::GetText(card, "CharacterInfo/Hp/Label") != hp) SetText(card, "CharacterInfo/Hp/Label", hp);
  panelui::SetBar(card, "CharacterInfo/Exp/Slider", citizenportrait::ExpFraction(citizen));
}

void LobbyScene_CitizenInfoPanel::CharacterInfoSet(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& card = *m_pBackGroundBack;
  const CharacterManager& characters = CharacterManager::GetInst();
  SetText(card, "Name", citizen.m_pData->m_strName);
  DrawHpExp(citizen);
  SetText(card, "CharacterInfo/Level", citizenportrait::LevelText(citizen));

  engine::GameObject& rpBtn = panelui::Child(card, "RpCureBtn");
  // A pulse stopped midway leaves the button somewhere between 0.6 and 0.65. Setting it back to
  // 0.6 keeps redraws from starting the next pulse at an ever different size.
  if (m_pRpBtnSeq.IsPlaying()) {
    m_pRpBtnSeq.Kill();
    rpBtn.GetTransform().SetLocalScale({0.6f, 0.6f, 1.0f});
  }
  const int nowRp = characters.GetNowRp(citizen);
  const int maxRp = characters.GetMaxRp(citizen);
  // The button pulses only while Rp is below its maximum. The loop has no end and takes half a
  // second each way, so it has to be killed by the next draw, as done above.
  if (nowRp < maxRp) {
    m_pRpBtnSeq = engine::tween::NewSequence();
    m_pRpBtnSeq.Append(engine::tween::Scale(rpBtn, 0.65f, 0.5f))
        .SetLoops(-1, engine::tween::LoopType::Yoyo)
        .SetTarget(rpBtn);
  }
  panelui::SetBar(card, "CharacterInfo/Rp/Slider", maxRp > 0 ? static_cast<float>(nowRp) / static_cast<float>(maxRp) : 0.0f);
  SetText(card, "CharacterInfo/Rp/Label", std::to_string(nowRp) + " / " + std::to_string(maxRp));

  const int job = citizen.m_pData->m_iJobId;
  SetText(card, "CharacterInfo/Job", Text("JOB_" + std::to_string(job)));
  SetShown(card, "CharacterInfo/CitizenImg/Job", true);
  SetSprite(card, "CharacterInfo/CitizenImg/Job", "lobby_icon_facilities_" + std::to_string(job));
  const int rate = characters.GetNowHappinessRate(citizen);
  SetText(card, "CharacterInfo/Happiness/Label", std::to_string(rate) + "%");
  // The comparison is strict: with a threshold of 30, a rate of 30 still shows the bad face and 31
  // the smile.
  SetSprite(card, "CharacterInfo/Happiness/Img",
            rate > GlobalManager::GetInst().GetConstValue_Int("SAD_HAPPINESS") ? "lobby_icon_happy_smile"
                                                                                : "lobby_icon_happy_bad");
}

void LobbyScene_CitizenInfoPanel::CharacterItemSet(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& card = *m_pBackGroundBack;
  // The defaults are drawn first because the loop below skips a slot without an item, which would
  // otherwise keep the picture of the citizen shown before.
  SetSprite(card, "Mask/Img", "inven_default_mask");
  SetSprite(card, "Suit/Img", "inven_default_clothing");
  SetSprite(card, "Bot/Img", "inven_default_bot");
  const bool isChallenge = m_ePanelState == State::ChallengeExplore;
  for (const char* slot : {"Mask", "Suit", "Bot"}) {
    SetSprite(card, slot, "lobby_content_profilebox");
    // For a challenge each slot starts locked, and the loop below unlocks those that hold the
    // required item. In other states the locks are hidden.
    SetShown(card, std::string(slot) + "/Lock", isChallenge);
  }
  const auto map = MapManager::GetInst().GetNowSelectMap();
  struct Slot {
    int type;
    const char* name;
    const char* prefix;
    int challengeItem;
  };
  // Ties an equipment type to its child name, its sprite prefix and the item the selected map
  // demands. With no map selected the demanded id is 0.
  const Slot slots[] = {{2, "Suit", "inven_", map ? map->m_iChallengeSuit : 0},
                        {3, "Mask", "inven_mask_", map ? map->m_iChallengeMask : 0},
                        {4, "Bot", "inven_pet_", map ? map->m_iChallengeBot : 0}};
  for (const Slot& slot : slots) {
    const auto item = citizen.GetEquipItemData(slot.type);
    if (!item) continue;
    // Only grades 2 and 3 have a frame of their own; others keep the plain box set above.
    if (item->m_iGrade == 2 || item->m_iGrade == 3) SetSprite(card, slot.name, citizenportrait::ProfileFrame(item->m_iGrade));
    SetSprite(card, std::string(slot.name) + "/Img", slot.prefix + item->m_strResName);
    // If the map demands mask 12, wearing item 12 removes the lock from that slot, while item 15
    // leaves it on. Each slot is judged separately.
    if (isChallenge && item->m_iId == slot.challengeItem) SetShown(card, std::string(slot.name) + "/Lock", false);
  }
}

void LobbyScene_CitizenInfoPanel::CharacterStateSet(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& card = *m_pBackGroundBack;
  SetText(card, "StateLabel", CharacterManager::GetInst().GetNowCharacterState(citizen));
  // A citizen assigned to a floor gets the icon of that room, and the return below keeps the
  // waiting list from being consulted.
  if (const auto floor = RoomManager::GetInst().GetIsCharacterFloorData(citizen.m_iId)) {
    const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
    // A room that is not found counts as type 0 and, like any type without a case, leaves the
    // sprite as it was. Type 2 also uses the room's kind: kind 3 gives "lobby_icon_facilities_3".
    switch (room ? room->m_iType : 0) {
      case 1: SetSprite(card, "StateSprite", "lobby_icon_facilities_room"); break;
      case 2: SetSprite(card, "StateSprite", "lobby_icon_facilities_" + std::to_string(room->m_iTypeKind)); break;
      case 4: SetSprite(card, "StateSprite", "lobby_icon_facilities_bunkergate"); break;
      case 5: SetSprite(card, "StateSprite", "lobby_icon_facilities_workshop"); break;
      default: break;
    }
    return;
  }
  const auto& waiting = *PlayerManager::GetInst().m_lExploreWaitList;
  // Without a floor the citizen is either in the explore waiting list, matched by id, or shown as
  // walking.
  const bool isWaiting =
      std::any_of(waiting.begin(), waiting.end(), [&](const auto& c) { return c && c->m_iId == citizen.m_iId; });
  SetSprite(card, "StateSprite", isWaiting ? "lobby_icon_facilities_residence" : "lobby_icon_facilities_walk");
}

void LobbyScene_CitizenInfoPanel::CharacterDesireSet(const CharacterManager::CharacterOwn& citizen) {
  // DrawCard has already hidden the block, so returning here is enough to leave it hidden.
  if (citizen.m_iDesireId == 0 || m_pDesireBack == nullptr) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  m_pDesireBack->SetActive(true);
  SetText(*m_pDesireBack, "Title", characters.GetDesireTitleText(citizen.m_iDesireId));
  SetText(*m_pDesireBack, "Body", characters.GetDesireBodyText(citizen.m_iDesireId));
  const auto desire = characters.GetDesire(citizen.m_iDesireId);
  // A desire without a data record leaves the price on the button empty.
  SetText(*m_pDesireBack, "DesireClearBtn/Label", desire ? std::to_string(desire->m_iAccelRuby) : "");
}

void LobbyScene_CitizenInfoPanel::CharacterSkillSet(const CharacterManager::CharacterOwn& citizen) {
  if (citizen.m_iNamedId == 0 || m_pSkillBack == nullptr) return;
  m_pSkillBack->SetActive(true);
  const auto named = CharacterManager::GetInst().GetCitizenNamedData(citizen.m_iNamedId);
  if (!named) return;
  for (const int id : named->m_aBuffIds) {
    SetText(*m_pSkillBack, "Name", Text("BUFF_NAME_" + std::to_string(id)));
    SetText(*m_pSkillBack, "Explain", Text("BUFF_EXPLAIN_" + std::to_string(id)));
    const auto buff = BuffManager::GetInst().GetBuffData(id);
    SetSprite(*m_pSkillBack, "SkillImg/Sprite", "ingame_buff_item_" + (buff ? buff->m_strResName : std::string()));
  }
}

void LobbyScene_CitizenInfoPanel::CharacterCureCompleteSet() {
  engine::GameObject& card = *m_pBackGroundBack;
  Show(m_pCureCompleteBack, true);
  engine::GameObject& citizenImg = panelui::Child(card, "CharacterInfo/CitizenImg");
  // The effect is optional: if it cannot be loaded, the layout below still applies. The copy hangs
  // under the portrait, where DrawCard looks for it by name at the next draw.
  if (Resource effect = ResourcesManager::GetInst().GetEffectResources("CureEffect")) {
    engine::GameObject& copy = effect->Instantiate(&citizenImg);
    copy.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  // The positions are local, so moving CharacterInfo carries its children along. The portrait goes
  // from -30 + 95 = 65 to 45 + 2 = 47 on the card, although its own y drops by 93.
  SetLocal(card, "CharacterInfo", 90.0f, 45.0f);
  SetLocal(card, "CharacterInfo/CitizenImg", -200.0f, 2.0f);
  SetLocal(card, "CharacterInfo/Rp", -200.0f, -98.0f);
  SetLocal(card, "CharacterInfo/Hp", -200.0f, -133.0f);
  SetLocal(card, "CharacterInfo/Level", -95.0f, 30.0f);
  SetLocal(card, "CharacterInfo/Exp", 25.0f, 30.0f);
  SetLocal(card, "CharacterInfo/Job", 10.0f, 80.0f);
  SetLocal(card, "CharacterInfo/AbilityGrid", 25.0f, -60.0f);
  // The same seven parts that DrawCard shows again; the two lists have to stay in step.
  for (const char* name : {"CharacterInfo/Happiness", "StateLabel", "StateSprite", "Mask", "Suit", "Bot", "RpCureBtn"}) {
    SetShown(card, name, false);
  }
  SetShown(card, "CureMessage", true);
}

// --- closing ------------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::HideForHandOver() {
  LobbyScene_Controller* lobby = Lobby();
  // The backdrop belongs to the lobby and does not go away with this panel, so it is hidden
  // separately. Without a lobby the panel itself is still hidden.
  if (lobby != nullptr) Show(lobby->m_pBlackBG, false);
  GetGameObject().SetActive(false);
}

// Hiding comes before opening; the other way round it could switch off the backdrop that the next
// panel needs.
void LobbyScene_CitizenInfoPanel::ClosePanel() {
  HideForHandOver();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  switch (m_ePanelState) {
    case State::ListSelect: lobby->OpenCitizenListPanel(2, false); break;
    case State::ExploreSelect: lobby->OpenCitizenListPanel(0, false); break;
    case State::InvasionSelect:
      // The occupation list, like the expedition picker below, returns in the state it holds
      // itself, while the citizen list above is given a fixed one.
      if (LobbyPanel* list = LobbyScene_Controller::PanelOf(lobby->m_pOccupationCitizenListPanel)) {
        lobby->OpenOccuatpionCitizenListPanel(list->GetPanelState());
      }
      break;
    case State::AutoExpore:
    case State::ChallengeExplore:
      if (LobbyPanel* picker = LobbyScene_Controller::PanelOf(lobby->m_pAutoExploreCitizenListPanel)) {
        lobby->OpenAutoExploreCitizenListPanel(picker->GetPanelState(), false);
      }
      break;
    // DirectSelect and ChangeCitizen return to no list. CitizenCureCompleteBtn relies on this when
    // it opens its own list after closing.
    default: break;
  }
}

// Unlike ClosePanel, this reopens nothing, whatever the state.
void LobbyScene_CitizenInfoPanel::OnlyClosePanel() { HideForHandOver(); }

// --- buttons ---------------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::LockBtn() {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  if (!citizen) return;
  CharacterManager& characters = CharacterManager::GetInst();
  if (characters.isLockCitizen(citizen->m_iId)) {
    characters.UnLockCitizen(citizen->m_iId);
  } else {
    characters.LockCitizen(citizen->m_iId);
  }
  // The whole card is redrawn in the same state so that the lock sprite follows the new setting.
  OpenPanel(m_ePanelState);
}

// The three slot buttons pass 0 for suit, 1 for mask and 2 for bot. These are not the equipment
// types 2, 3 and 4 used in CharacterItemSet.
void LobbyScene_CitizenInfoPanel::OpenCharacterInfoSuit() {
  HideForHandOver();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenEquipItemListPanel(0);
}

void LobbyScene_CitizenInfoPanel::OpenCharacterInfoMask() {
  HideForHandOver();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenEquipItemListPanel(1);
}

void LobbyScene_CitizenInfoPanel::OpenCharacterInfoBot() {
  HideForHandOver();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenEquipItemListPanel(2);
}

void LobbyScene_CitizenInfoPanel::GuideBtn() {
  HideForHandOver();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenGuideListPanel(1);
}

void LobbyScene_CitizenInfoPanel::DirectGuideBtn() {
  HideForHandOver();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenGuidePanel(10, 0);
}

void LobbyScene_CitizenInfoPanel::CitizenCureCompleteBtn() {
  // In the ChangeCitizen state this only hides the panel, so the list opened next is the only one.
  // The tutorial moves on last, once that list has been asked for.
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenCitizenListPanel(3, true);
  if (TutorialManager::Instance().isEnable()) TutorialManager::Instance().NextStep();
}

// Closes one popup per press, the happiness info before the name change. True means the key was
// used here; false leaves it to the caller.
bool LobbyScene_CitizenInfoPanel::OnBackKey() {
  if (m_pHappinessInfoBack != nullptr && m_pHappinessInfoBack->IsActiveSelf()) {
    CloseHappinessInfo();
    return true;
  }
  if (m_pChangeNameBack != nullptr && m_pChangeNameBack->IsActiveSelf()) {
    CloseChangeName();
    return true;
  }
  return false;
}

// --- one-second refresh -------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::Update() {
  m_fSecondTimer += engine::Time::DeltaTime();
  if (m_fSecondTimer >= 1.0f) {
    SecondUpdate();
    // The timer restarts at zero instead of carrying the rest over, so a frame of three seconds
    // causes one refresh, not three.
    m_fSecondTimer = 0.0f;
  }
}

void LobbyScene_CitizenInfoPanel::SecondUpdate() {
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  // The selection can disappear while the panel is open; the last drawn values then stay.
  if (!citizen || m_pBackGroundBack == nullptr) return;
  DrawHpExp(*citizen);
}
