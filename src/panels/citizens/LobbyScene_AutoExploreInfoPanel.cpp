// The automatic-expedition info panel: opening and closing, the redraw, the timers and the
// strips, the buttons.

#include "panels/citizens/LobbyScene_AutoExploreInfoPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/ItemManager.h"
#include "model/RewardFigure.h"
#include "net/PlayerManager.h"
#include "panels/citizens/CitizenPortrait.h"
#include "services/AdManager.h"

namespace {

using panelui::SetShown;
using panelui::SetText;
using State = MapManager::AutoExploreState;

constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Distance between neighbouring strips, in local units. The first layout in OpenPanel and the wrap
// in ScrollStrips must use the same value, or gaps or overlaps appear between strips.
constexpr float kStripStep = 1278.0f;
// A strip whose x reaches this distance from the origin, in the direction of travel, is moved to
// the other end of its row.
constexpr float kStripWrap = 1000.0f;
// These three values go out with AutoExploreUpdate and tell its cause apart: the periodic refresh,
// or a failed opening that came from the map selection or from the list.
constexpr int kCheckRefresh = 3;
constexpr int kCheckMapSelect = 4;
constexpr int kCheckList = 5;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The raw number, for the places that index a table or switch on it; Is compares against the named
// states.
int StateOf(const MapManager::ThemaData& thema) { return thema.m_iAECharacterState; }
bool Is(const MapManager::ThemaData& thema, State state) { return thema.m_iAECharacterState == static_cast<int>(state); }

}  // namespace

// --- opening and closing ------------------------------------------------------------------------

void LobbyScene_AutoExploreInfoPanel::OpenPanel(const LobbyPanelArgs& args) {
  OpenPanel(static_cast<PanelState>(args.state), args.id);
}

// Finds the theme and the citizen out on it, then dresses the scene once for this opening. What
// changes during the expedition is left to CharacterStateUpdate. If either record is missing, the
// panel closes itself again and sends the player back by way of the origin in `state`.
void LobbyScene_AutoExploreInfoPanel::OpenPanel(PanelState state, int themaId) {
  m_kArgs.state = static_cast<int>(state);
  m_kArgs.id = themaId;
  GetGameObject().SetActive(true);
  m_ePanelState = state;
  // Buttons and the periodic refresh set this lock before they send something. Opening the panel
  // clears it, so a lock left from an earlier showing does not stop the refresh.
  m_isSecondUpdateLock = false;
  m_fSecondTimer = 0.0f;
  m_pThemaData = MapManager::GetInst().GetMapThemaData(themaId);
  // Cleared before the search, so that a citizen from an earlier opening cannot survive when the
  // serial is zero or matches nobody.
  m_pCharacterOwn = nullptr;
  if (m_pThemaData && m_pThemaData->m_iAECharacterSrl != 0) {
    for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
      if (own && own->m_iId == m_pThemaData->m_iAECharacterSrl) {
        m_pCharacterOwn = own;
        break;
      }
    }
  }
  LobbyScene_Controller* lobby = Lobby();
  if (!m_pThemaData || !m_pCharacterOwn) {
    // Nobody of the shelter is out on this theme: no stale citizen is shown. With a serial
    // the server knows of, a check brings the origin back with the server's state.
    LobbyPanel::ClosePanel();
    if (lobby == nullptr) return;
    // A serial without a matching citizen asks the server, with the origin encoded in the check
    // value. With no theme, a zero serial or no request object, the origin is opened directly
    // instead.
    if (m_pThemaData && m_pThemaData->m_iAECharacterSrl != 0 && lobby->m_pLobbyWebRequest != nullptr) {
      MapManager::AutoExploreInfo info;
      info.m_iCharacterSrl = m_pThemaData->m_iAECharacterSrl;
      info.m_iThemaId = themaId;
      lobby->m_pLobbyWebRequest->AutoExploreUpdate({info}, state == PanelState::List ? kCheckList : kCheckMapSelect);
    } else if (state == PanelState::List) {
      lobby->OpenAutoExploreListPanel();
    } else {
      lobby->OpenMapSelectPanel();
    }
    return;
  }
  engine::GameObject& root = GetGameObject();
  if (m_pName != nullptr) m_pName->SetText(m_pCharacterOwn->m_pData->m_strName);
  const std::string themaName = Text("MAP_THEMA_NAME_" + std::to_string(themaId));
  SetText(root, "Title", LanguageManager::GetInst().GetText("AUTO_EXPLORE_TITLE", themaName));

  // Themes share atlases in pairs: 1 and 2 use entry 0, 3 and 4 entry 1, 5 and 6 entry 2, and any
  // other id entry 3. Theme 4 therefore takes its sprites from entry 1.
  const std::string& atlas = m_pAutoMapAtlas[themaId == 1 || themaId == 2   ? 0
                                             : themaId == 3 || themaId == 4 ? 1
                                             : themaId == 5 || themaId == 6 ? 2
                                                                            : 3];
  for (engine::GameObject* strip : m_pScrollBack1) {
    panelui::SetSprite(*strip, "", "automap_bg_back_" + std::to_string(themaId), atlas);
  }
  for (engine::GameObject* strip : m_pScrollBack2) {
    panelui::SetSprite(*strip, "", "automap_bg_front_" + std::to_string(themaId), atlas);
  }
  // Lines up each of the three rows leftwards from the origin: strips 0, 1 and 2 start at x 0,
  // -1278 and -2556. This also undoes the scrolling of an earlier opening. The third row keeps its
  // sprites whatever the theme.
  for (const auto* set : {&m_pScrollBack1, &m_pScrollBack2, &m_pScrollBack3}) {
    for (std::size_t i = 0; i < set->size(); ++i) {
      (*set)[i]->GetTransform().SetLocalPosition({-kStripStep * static_cast<float>(i), 0.0f, 0.0f});
    }
  }
  if (m_pCitizenSkeleton != nullptr) {
    const CharacterManager& characters = CharacterManager::GetInst();
    // The base costume goes on first and the equipped items over it; the face is set later by
    // CharacterStateUpdate, as it depends on the expedition state.
    characters.SetBaseCostume(*m_pCitizenSkeleton, *m_pCharacterOwn->m_pData);
    characters.SetEquipItemCostume(*m_pCitizenSkeleton, *m_pCharacterOwn->m_pData, m_pCharacterOwn->m_lEquipItem);
  }
  // Has to come last: it reads the theme and citizen found above and sets the face and animation
  // of the figure dressed just before.
  CharacterStateUpdate();
}

// Returns to where the panel was opened from, so m_ePanelState must still hold the origin when
// this runs.
void LobbyScene_AutoExploreInfoPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  if (m_ePanelState == PanelState::List) {
    lobby->OpenAutoExploreListPanel();
  } else {
    lobby->OpenMapSelectPanel();
  }
}

// --- the redraw ----------------------------------------------------------------------------------------

void LobbyScene_AutoExploreInfoPanel::CharacterStateUpdate() {
  // Redraws everything that depends on the expedition's state or the citizen's values. It can be
  // repeated on an open panel, because it hides the button groups, replaces the pet and refills
  // the item grid itself. Without both records it changes nothing.
  if (!m_pThemaData || !m_pCharacterOwn) return;
  const MapManager::ThemaData& thema = *m_pThemaData;
  const CharacterManager::CharacterOwn& citizen = *m_pCharacterOwn;
  const CharacterManager& characters = CharacterManager::GetInst();
  if (m_pButtonState != nullptr) {
    // All groups are hidden first, since the look below turns on at most one of them. A state
    // outside 1 to 4 leaves them all hidden.
    for (const char* group : {"Normal", "Return", "Rivaval"}) SetShown(*m_pButtonState, group, false);
  }
  // Runs before the looks are applied, because it destroys the old pet figure and creates a new
  // one, and the animation has to be set on the new one.
  DrawPet(citizen);

  int sum = 0;
  for (const ItemManager::Item& item : citizen.m_lHaveItem) sum += item.m_iCount;
  const int max = characters.GetAutoItemMaxCount(citizen);
  // Reaching the limit already counts as full: with a maximum of 30, a total of 30 turns the label
  // red and hides the button for exploring again, while 29 does neither. Counts are added up, so
  // one entry of 5 weighs as much as five entries of 1.
  const bool isFull = sum >= max;
  if (m_pItemCntLabel != nullptr) {
    m_pItemCntLabel->SetText(std::to_string(sum) + "/" + std::to_string(max));
    m_pItemCntLabel->SetColor(isFull ? kRed : kWhite);
  }

  struct Look {
    const char* face;
    const char* animation;
    const char* pet;
    float rotationY;
    const char* group;
  };
  // One row per state number, in order, picked with state - 1: state 2 takes the second row, the
  // running figure turned round with the "Return" buttons. States 1 and 4 share the "Normal"
  // buttons and differ in animation. The order must follow the numbers in
  // MapManager::AutoExploreState.
  const Look looks[] = {{"nomal", "run", "run", 0.0f, "Normal"},
                        {"nomal", "run", "run", 180.0f, "Return"},
                        {"dead", "death", "idle", 0.0f, "Rivaval"},
                        {"nomal", "walkheavy", "idle", 0.0f, "Normal"}};
  const int state = StateOf(thema);
  // Keeps the index within the four rows. For another number the figure and the pet are left as
  // they are.
  if (state >= 1 && state <= 4) {
    const Look& look = looks[state - 1];
    if (m_pCitizenSkeleton != nullptr) {
      characters.SetFaceCostume(*m_pCitizenSkeleton, *citizen.m_pData, look.face);
      m_pCitizenSkeleton->m_strAnimation = look.animation;
      m_pCitizenSkeleton->m_isLoop = true;
      // Turned about y by 180 degrees: the figure faces the other way (its mirror image).
      m_pCitizenSkeleton->GetTransform().SetLocalScale({look.rotationY != 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
    }
    if (m_pPetSkeleton != nullptr) {
      m_pPetSkeleton->m_strAnimation = look.pet;
      m_pPetSkeleton->m_isLoop = true;
    }
    if (m_pButtonState != nullptr) SetShown(*m_pButtonState, look.group, true);
  }
  if (m_pButtonState != nullptr) {
    if (Is(thema, State::Returning)) {
      SetText(*m_pButtonState, "Return/RubyReturnBtn/Label",
              LanguageManager::GetInst().GetText("CUBE_RETURN", std::to_string(GetFastRetrunRuby())));
      // Going out again is offered only while there is room for more items.
      SetShown(*m_pButtonState, "Return/ReExploreBtn", !isFull);
    }
    // The revival for rubies has no request: its button stays hidden.
    SetShown(*m_pButtonState, "Rivaval/RevivalRubyBtn", false);
  }

  DrawGauges(citizen);
  const bool isStopped = Is(thema, State::Dead) || Is(thema, State::Stopped);
  if (m_pExploreTimeLabel != nullptr) m_pExploreTimeLabel->SetColor(isStopped ? kRed : kWhite);
  panelui::SetColor(GetGameObject(), "Title", isStopped ? kRed : kWhite);
  DrawFoundItems(citizen);
  // Writes the time at once, so the label fits the new state without waiting for the next
  // half-second tick.
  TimeUpdate();
}

// Replaces the pet figure instead of changing it: the old object tree is destroyed, then a new one
// is built if the citizen has a bot equipped. Needs the citizen's figure, to which the bot is
// attached.
void LobbyScene_AutoExploreInfoPanel::DrawPet(const CharacterManager::CharacterOwn& citizen) {
  if (m_pPetSkeleton != nullptr) {
    // The whole bot object: the parent of the figure's parent.
    engine::GameObject* holder = m_pPetSkeleton->GetGameObject().GetParent();
    if (holder != nullptr && holder->GetParent() != nullptr) holder = holder->GetParent();
    if (holder != nullptr) engine::DestroyImmediate(*holder);
    // Cleared before the early return below, so that a citizen without a bot does not leave a
    // pointer to the destroyed figure.
    m_pPetSkeleton = nullptr;
  }
  const ItemManager::ItemDataPtr bot = citizen.GetEquipItemData(4);
  if (!bot || m_pCitizenSkeleton == nullptr) return;
  // The bot stands beside the citizen; it only plays what this panel sets.
  engine::GameObject& object = engine::GameObject::Create("Bot_" + bot->m_strResName, &m_pCitizenSkeleton->GetGameObject());
  object.SetTag("Untagged");
  object.GetTransform().SetLocalPosition({0.75f, 0.0f, 0.0f});
  object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  // The removal above climbs two parents from the figure to reach the "Bot_" object. Adding or
  // dropping a level here means changing that climb too, or it destroys the wrong object.
  engine::GameObject& objects = engine::GameObject::Create("SkeletonObjects", &object);
  engine::GameObject& front = engine::GameObject::Create("FrontSkeleton", &objects);
  front.SetLayer(15);
  m_pPetSkeleton = &front.AddComponent<RewardFigure>();
  m_pPetSkeleton->SetSkin(bot->m_strResName);
}

// Draws experience, Rp and Hp as bars with labels. Experience is counted from the previous level's
// threshold: with thresholds 100 and 300 and 150 experience, the label reads "50 / 200" and the
// bar stands at 0.25.
void LobbyScene_AutoExploreInfoPanel::DrawGauges(const CharacterManager::CharacterOwn& citizen) {
  engine::GameObject& root = GetGameObject();
  const CharacterManager& characters = CharacterManager::GetInst();
  const int level = characters.GetCitizenLevelByExp(citizen.GetExp());
  const auto previous = characters.GetCitizenLevelData(level - 1);
  const auto current = characters.GetCitizenLevelData(level);
  const int prev = previous ? previous->m_iNextExp : 0;
  // Without a row for this level, next equals prev; the bar is then drawn full and the division is
  // skipped.
  const int next = current ? current->m_iNextExp : prev;
  const int now = characters.GetNowExp(citizen);
  SetText(root, "Level", std::to_string(level));
  panelui::SetBar(root, "Exp", next > prev ? static_cast<float>(now - prev) / static_cast<float>(next - prev) : 1.0f);
  SetText(root, "Exp/Label", std::to_string(now - prev) + " / " + std::to_string(next - prev));
  const int rp = characters.GetNowRp(citizen);
  const int maxRp = characters.GetMaxRp(citizen);
  const int hp = characters.GetNowHp(citizen);
  const int maxHp = characters.GetMaxHp(citizen);
  // A maximum of zero gives an empty bar here, and likewise for Hp, instead of dividing by zero.
  panelui::SetBar(root, "Rp", maxRp > 0 ? static_cast<float>(rp) / static_cast<float>(maxRp) : 0.0f);
  SetText(root, "Rp/Label", std::to_string(rp) + " / " + std::to_string(maxRp));
  panelui::SetBar(root, "Hp", maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f);
  SetText(root, "Hp/Label", std::to_string(hp) + " / " + std::to_string(maxHp));
}

// Fills the grid anew from what the citizen carries. An item id not in the catalogue still gets
// its row and count, only without frame and icon.
void LobbyScene_AutoExploreInfoPanel::DrawFoundItems(const CharacterManager::CharacterOwn& citizen) {
  if (m_pGetItemGrid == nullptr || !m_pGetItemContent) return;
  engine::GameObject& grid = m_pGetItemGrid->GetGameObject();
  panelui::ClearChildren(grid);
  const ItemManager& catalogue = ItemManager::GetInst();
  int index = 0;
  for (const ItemManager::Item& found : citizen.m_lHaveItem) {
    engine::GameObject& row = m_pGetItemContent->Instantiate(&grid);
    row.SetName("Item" + std::to_string(index++));
    SetText(row, "Count", "X " + std::to_string(found.m_iCount));
    if (const ItemManager::ItemDataPtr item = catalogue.GetItemData(found.m_iId)) {
      // Frames are set for grades 1 to 3 only; with another grade the row keeps the background of
      // its prefab.
      if (item->m_iGrade >= 1 && item->m_iGrade <= 3) {
        panelui::SetSprite(row, "BackGround", citizenportrait::ProfileFrame(item->m_iGrade));
      }
      // Picked with type - 1, so the order must follow the item types: type 3 with the resource
      // name "abc" gives "inven_mask_abc". Only type 1 comes from the thumbnail atlas; the other
      // three are in the inventory atlas.
      const char* prefixes[] = {"item_", "inven_", "inven_mask_", "inven_pet_"};
      if (item->m_iType >= 1 && item->m_iType <= 4) {
        panelui::SetSprite(row, "", prefixes[item->m_iType - 1] + item->m_strResName,
                           item->m_iType == 1 ? m_pThumbnailItemAtlas : m_pInvenAtlas);
      }
    }
    row.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
  }
  // The rows have to be in place before they are laid out, and the scroll view goes back to its
  // start only after that.
  m_pGetItemGrid->Reposition();
  if (engine::GameObject* view = grid.GetParent()) {
    if (auto* scroll = view->GetComponent<engine::ui::ScrollView>()) scroll->ResetPosition();
  }
}

// --- the timers and the strips ---------------------------------------------------------------------

void LobbyScene_AutoExploreInfoPanel::TimeUpdate() {
  // Chooses caption and time by state from server time, not the device clock. Called on each
  // redraw and on each half-second tick.
  if (!m_pThemaData || m_pExploreTimeLabel == nullptr) return;
  const MapManager::ThemaData& thema = *m_pThemaData;
  const std::int64_t now = SubUtill::GetServerTime();
  const char* key = nullptr;
  std::int64_t seconds = 0;
  switch (StateOf(thema)) {
    case 1:
      key = "EXPLORE_TIME";
      // The stored total plus the running stretch: with a total of 600, a start at 1000 and the
      // server at 1090, it shows 690 seconds and keeps counting up.
      seconds = thema.m_iAETotalExploreTs + now - thema.m_iAEStartTs;
      break;
    case 2:
      key = "AUTO_EXPLORE_END_TIME";
      // Counts down to the moment the return is complete.
      seconds = thema.m_iAERetrunCompleteTs - now;
      break;
    // Both states show the stored total alone, so the time stands still.
    case 3:
    case 4:
      key = "AUTO_EXPLORE_TOTAL_TIME";
      seconds = thema.m_iAETotalExploreTs;
      break;
    // An unlisted state leaves the label's last text in place.
    default: return;
  }
  m_pExploreTimeLabel->SetText(Text(key) + " : " + SubUtill::GetStringTimeBySecond(static_cast<float>(seconds)));
}

// Price of finishing the return at once, charged per started block of time. SecondUpdate, the
// redraw and the button each work it out afresh, so it falls as the return goes on.
int LobbyScene_AutoExploreInfoPanel::GetFastRetrunRuby() const {
  if (!m_pThemaData) return 0;
  const int second = GlobalManager::GetInst().GetConstValue_Int("AUTO_FASE_RETURN_SECOND");
  const int ruby = GlobalManager::GetInst().GetConstValue_Int("AUTO_FASE_RETURN_RUBY");
  // Guards the division below: a block length of zero or less makes the price 0.
  if (second <= 0) return 0;
  const std::int64_t remaining = m_pThemaData->m_iAERetrunCompleteTs - SubUtill::GetServerTime();
  // Whole-number division truncating toward zero, as the price rule is written.
  const std::int64_t price = static_cast<std::int64_t>(ruby) * (remaining / second + 1);
  // A return long past its end gives a negative figure, for example -1200 / 600 + 1 = -1 block,
  // which becomes 0. The upper bound keeps the 64-bit product within int.
  return static_cast<int>(std::clamp<std::int64_t>(price, 0, INT32_MAX));
}

void LobbyScene_AutoExploreInfoPanel::SecondUpdate() {
  // Comes before the lock check, so the clock on the panel goes on while an answer or a dialog is
  // awaited.
  TimeUpdate();
  if (m_isSecondUpdateLock || !m_pThemaData || !m_pCharacterOwn) return;
  const MapManager::ThemaData& thema = *m_pThemaData;
  if (Is(thema, State::Exploring)) {
    // Asks the server once the event delay has passed since the last refresh: refreshed at 1000
    // with a delay of 300, it sends from 1300 on.
    if (SubUtill::GetServerTime() - thema.m_iAERefreshTs >= thema.m_iAEEventDelayTs) {
      LobbyScene_Controller* lobby = Lobby();
      if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr) return;
      // Set only when the request can really go out. Without it the same request would be repeated
      // every half second, because the condition stays true until the refresh time changes.
      m_isSecondUpdateLock = true;
      MapManager::AutoExploreInfo info;
      info.m_iCharacterSrl = m_pCharacterOwn->m_iId;
      info.m_iThemaId = thema.m_iId;
      lobby->m_pLobbyWebRequest->AutoExploreUpdate({info}, kCheckRefresh);
    }
  } else if (Is(thema, State::Returning) && m_pButtonState != nullptr) {
    // The price depends on the remaining time, so the button's label is rewritten on each tick, as
    // long as the lock is off.
    SetText(*m_pButtonState, "Return/RubyReturnBtn/Label",
            LanguageManager::GetInst().GetText("CUBE_RETURN", std::to_string(GetFastRetrunRuby())));
  }
}

// Finds the leftmost strip by position, because wrapping changes which one is in front while the
// vector keeps its order. Gives null only for an empty list.
engine::GameObject* LobbyScene_AutoExploreInfoPanel::GetFirstScrollBack(const std::vector<engine::GameObject*>& strips) {
  engine::GameObject* first = strips.empty() ? nullptr : strips.front();
  for (engine::GameObject* strip : strips) {
    if (strip->GetTransform().GetLocalPosition().x < first->GetTransform().GetLocalPosition().x) first = strip;
  }
  return first;
}

// The counterpart for the rightmost strip, again null only for an empty list.
engine::GameObject* LobbyScene_AutoExploreInfoPanel::GetLastScrollBack(const std::vector<engine::GameObject*>& strips) {
  engine::GameObject* last = strips.empty() ? nullptr : strips.front();
  for (engine::GameObject* strip : strips) {
    if (strip->GetTransform().GetLocalPosition().x > last->GetTransform().GetLocalPosition().x) last = strip;
  }
  return last;
}

// Moves one row by dx and sends strips that have run out to the other end, making an endless band.
// A dx of 0 moves and wraps nothing.
void LobbyScene_AutoExploreInfoPanel::ScrollStrips(const std::vector<engine::GameObject*>& strips, float dx) {
  for (engine::GameObject* strip : strips) {
    engine::Vector3 position = strip->GetTransform().GetLocalPosition();
    position.x += dx;
    strip->GetTransform().SetLocalPosition(position);
  }
  // A second pass, after all strips have moved, so that the outermost position is read from the
  // same frame for each of them.
  for (engine::GameObject* strip : strips) {
    const float x = strip->GetTransform().GetLocalPosition().x;
    if (dx < 0.0f && x <= -kStripWrap) {
      // The list cannot be empty inside this loop, so the result is not null. With strips at -1000
      // and 278, the first one goes to 278 + 1278 = 1556.
      const float lastX = GetLastScrollBack(strips)->GetTransform().GetLocalPosition().x;
      strip->GetTransform().SetLocalPosition({lastX + kStripStep, 0.0f, 0.0f});
    } else if (dx > 0.0f && x >= kStripWrap) {
      const float firstX = GetFirstScrollBack(strips)->GetTransform().GetLocalPosition().x;
      // Moving right, strips at 1000 and -278 put the first one at -278 - 1278 = -1556, one step
      // behind the leftmost.
      strip->GetTransform().SetLocalPosition({firstX - kStripStep, 0.0f, 0.0f});
    }
  }
}

void LobbyScene_AutoExploreInfoPanel::Update() {
  const float dt = engine::Time::DeltaTime();
  // The background stands still for a dead or stopped citizen, matching the figure's state; the
  // timer below runs on in either case.
  if (m_pThemaData && !Is(*m_pThemaData, State::Dead) && !Is(*m_pThemaData, State::Stopped)) {
    // The rows move right on the way out and left on the way back, against the direction the
    // figure faces.
    const float direction = Is(*m_pThemaData, State::Returning) ? -1.0f : 1.0f;
    const float step = direction * dt * kLocalPerWorld;
    // Different speeds give the scene depth: while the third row moves 1 unit, the first moves 2
    // and the second 3. Scaling by the frame time keeps the pace independent of the frame rate.
    ScrollStrips(m_pScrollBack1, step * 0.2f);
    ScrollStrips(m_pScrollBack2, step * 0.3f);
    ScrollStrips(m_pScrollBack3, step * 0.1f);
  }
  // Collects frame time and runs SecondUpdate about twice a second, at most once per frame; a long
  // frame does not cause several ticks to be made up.
  m_fSecondTimer += dt;
  if (m_fSecondTimer >= 0.5f) {
    SecondUpdate();
    m_fSecondTimer = 0.0f;
  }
}

// --- buttons ----------------------------------------------------------------------------------------

std::shared_ptr<TolvyJson::JsonObjectCollection> LobbyScene_AutoExploreInfoPanel::PairData() const {
  // The citizen and theme pair that goes along with the revival video and the give-up question,
  // for use when they are answered. Both numbers are 0 without a theme.
  auto data = std::make_shared<TolvyJson::JsonObjectCollection>();
  data->Add(std::make_shared<TolvyJson::JsonNumericValue>("characterSrl", m_pThemaData ? m_pThemaData->m_iAECharacterSrl : 0));
  data->Add(std::make_shared<TolvyJson::JsonNumericValue>("themaId", m_pThemaData ? m_pThemaData->m_iId : 0));
  return data;
}

// Shared path of the buttons that send a citizen and theme pair; the request is passed as a
// pointer to a member function. The lock is set only after the controller, the request object and
// the theme are known to exist, so a tap that sends nothing does not stop the refresh.
template <class Send>
void LobbyScene_AutoExploreInfoPanel::SendPair(Send send) {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr || !m_pThemaData) return;
  m_isSecondUpdateLock = true;
  (lobby->m_pLobbyWebRequest->*send)(m_pThemaData->m_iAECharacterSrl, m_pThemaData->m_iId);
}

void LobbyScene_AutoExploreInfoPanel::RetrunStartBtn() { SendPair(&LobbyScene_WebRequest::AutoExploreReturnStart); }

void LobbyScene_AutoExploreInfoPanel::ReExploreBtn() { SendPair(&LobbyScene_WebRequest::AutoExploreReExplore); }

void LobbyScene_AutoExploreInfoPanel::RetrunRubyStartBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  // The price is worked out again at the tap, so it can be lower than the label, which may be up
  // to a tick old. Having exactly the price is enough.
  if (PlayerManager::GetInst().GetRuby() < GetFastRetrunRuby()) {
    // Refused here: nothing is in flight, so the periodic refresh goes on.
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  SendPair(&LobbyScene_WebRequest::AutoExploreFastReturnEnd);
}

void LobbyScene_AutoExploreInfoPanel::RevivalAdBtn() {
  if (!m_pThemaData) return;
  // No video to show: nothing will come back, so nothing is locked.
  if (!AdManager::Instance().IsReady()) return;
  // Holds back the periodic refresh while the video plays, so that no update request goes out in
  // between.
  m_isSecondUpdateLock = true;
  AdManager::Instance().PlayAd(AdManager::AdState::AdAutoExploreRevival, PairData());
}

// Only asks the question; the pair travels with the dialog, so the request can be made from there.
// The lock is set first and keeps SecondUpdate from sending a refresh while the question is open.
void LobbyScene_AutoExploreInfoPanel::GirveUpBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || !m_pThemaData) return;
  m_isSecondUpdateLock = true;
  lobby->OpenOkCancelPanel(Text("AUTO_EXPLORE_GIVEUP"), UI_OkCancel::State::AutoExploreGiveup, true, PairData());
}
