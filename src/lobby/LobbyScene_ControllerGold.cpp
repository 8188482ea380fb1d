// Gold production and coin bursts: the production button, the collection request, the
// visit of every production room after a collection (camera, jumping workers, coins and a
// rising "+ gold" text), and the two coin bursts other gold gains use.
//
// Sections: helpers, templates, production button and collection, room visits, coin bursts.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/LobbyShelterGeometry.h"
#include "model/BonusEventManager.h"
#include "net/PlayerManager.h"

namespace {

using engine::GameObject;
using engine::tween::Ease;

// Both kinds of burst put their coin sprites at this depth.
constexpr int kCoinDepth = 20;
// The last leg of a coin's path. With 0.15 to 0.3 seconds of flight and 0.1 to 0.3 seconds of
// pause before it, a coin takes between 0.95 and 1.3 seconds in total.
constexpr float kCoinLandSeconds = 0.7f;
constexpr float kRoomCameraSeconds = 0.25f;
constexpr float kRoomPauseSeconds = 0.2f;
constexpr float kGoldTextSeconds = 2.0f;
// Counted from the start of a GettingGoldEffect burst, not from the landing of its coins.
constexpr float kGettingGoldRefreshSeconds = 1.2f;

// Without a sound manager the burst simply stays silent.
void PlayCoinSound() {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("dh_snd_coin");
}

// Looked up by name on each call, so the result can be null. The bursts then let the coins land at
// their own start point.
GameObject* FindGoldIcon() { return GameObject::Find("GoldIcon"); }

/// The object the coins fly in: the feedback panel's layer, else "UI Root".
GameObject* CoinLayer(LobbyScene_Controller& lobby) {
  if (UI_FeedbackPanel* panel = lobby.GetFeedbackPanel()) return &panel->GetGameObject();
  return GameObject::Find("UI Root");
}

/// The unlocked production floors of the own shelter, in list order.
std::vector<RoomManager::RoomFloorDataPtr> CreateFloors() {
  std::vector<RoomManager::RoomFloorDataPtr> floors;
  RoomManager& rooms = RoomManager::GetInst();
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    // The room type is not on the floor record, so it is looked up by room id; a floor whose id
    // has no row is left out. The sum on the button and the list of rooms to visit both come from
    // this filter.
    auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iType == LobbyScene_Room::Create) floors.push_back(floor);
  }
  return floors;
}

/// A factor as the button shows it: "1.5", "2".
std::string FactorText(float factor) {
  // A stream drops trailing zeros, while std::to_string would give "1.500000".
  std::ostringstream out;
  out << factor;
  return out.str();
}

// A missing parent or child is passed over, so callers need no checks of their own.
void SetActiveChild(GameObject* parent, const char* path, bool isActive) {
  if (parent == nullptr) return;
  if (GameObject* child = parent->FindChild(path)) child->SetActive(isActive);
}

// Null when the parent, the child or its label is missing; callers test the result before they
// write text.
engine::ui::Label* LabelAt(GameObject* parent, const char* path) {
  if (parent == nullptr) return nullptr;
  GameObject* child = parent->FindChild(path);
  return child != nullptr ? child->GetComponent<engine::ui::Label>() : nullptr;
}

}  // namespace

// --- templates --------------------------------------------------------------------------------

engine::Prefab LobbyScene_Controller::MakeGoldIconPrefab() {
  // The sprite gets its look and size here. Depth, scale and position are set on each coin after
  // it is instantiated.
  return engine::Prefab("GoldCoin", [](GameObject& root) {
    auto& sprite = root.AddComponent<engine::ui::Sprite>("lobby", "lobby_icon_gold");
    sprite.SetSize(48.0f, 48.0f);
  });
}

// The label starts without text or style; ShelterCreateGold sets its text, scale and position when
// a room is visited.
engine::Prefab LobbyScene_Controller::MakeGoldCountPrefab() {
  return engine::Prefab("GoldCount", [](GameObject& root) { root.AddComponent<engine::ui::Label>(); });
}

// Goes from world to screen pixels with the camera's current height, then from pixels to UI units;
// z is dropped. The result holds only for the camera position at the time of the call, so
// ShelterCreateGold calls it after the camera move has ended. Without a camera the height counts
// as 0.
engine::Vector2 LobbyScene_Controller::WorldToUiPoint(engine::Vector3 world) const {
  const float cameraY = m_pCamera != nullptr ? m_pCamera->GetTransform().GetLocalPosition().y : 0.0f;
  const engine::Vector2 pixel = LobbyShelterGeometry::WorldToScreen({world.x, world.y}, cameraY);
  const engine::ui::Vec2 ui = engine::ui::ScreenToUi({pixel.x, pixel.y});
  return {ui.x, ui.y};
}

// --- production button and collection -------------------------------------------------------------

void LobbyScene_Controller::CreateTimeCheck() {
  if (m_pCreateBtn == nullptr) return;
  RoomManager& rooms = RoomManager::GetInst();
  if (!rooms.isCreateRoomCheck()) {
    // The text stays until a production room opens (the tick allocates nothing meanwhile).
    if (m_isCreateBtnNotExistShown) return;
    // Set before the text is written, so later calls in the same state return above without
    // touching the labels.
    m_isCreateBtnNotExistShown = true;
    SetActiveChild(m_pCreateBtn, "RemainTime", true);
    SetActiveChild(m_pCreateBtn, "Create", false);
    if (auto* label = LabelAt(m_pCreateBtn, "RemainTime/Label")) {
      label->SetText(LanguageManager::GetInst().GetText("CREATE_ROOM_NOT_EXIST"));
    }
    return;
  }
  // Cleared as soon as a production room exists, so the fixed text is written again if that state
  // comes back.
  m_isCreateBtnNotExistShown = false;
  const PlayerManager& player = PlayerManager::GetInst();
  // Last collection plus waiting time minus server time, in seconds. With a last collection at
  // 1000, a wait of 600 and a server time of 1500, 100 seconds remain. The wait depends on how
  // many collections were made.
  const std::int64_t remaining =
      player.m_iLastCreateTime + rooms.GetCreateGoldTime(player.m_iCreateGoldCount) - SubUtill::GetServerTime();
  // Exactly 0 still counts as waiting, which matches the test in CreateGold; the button turns
  // ready one second later, at -1.
  if (remaining < 0) {
    SetActiveChild(m_pCreateBtn, "RemainTime", false);
    SetActiveChild(m_pCreateBtn, "Create", true);
    // The sum is made of base amounts. A running bonus is shown beside it as a factor, such as
    // "300 x 1.5", and is not multiplied in.
    int sum = 0;
    for (const auto& floor : CreateFloors()) sum += rooms.GetProductionAmount(*floor);
    if (auto* label = LabelAt(m_pCreateBtn, "Create/Gold")) {
      const auto bonus = BonusEventManager::Instance().FindEventItem(BonusEventType::PRODUCTION_COIN);
      if (bonus) {
        label->SetText(std::to_string(sum) + " x " + FactorText(bonus->value));
        label->SetColor(SubUtill::GetColor(ColorPreset::Yellow));
      } else {
        label->SetText(std::to_string(sum));
        label->SetColor(SubUtill::GetColor(ColorPreset::White));
      }
    }
    return;
  }
  SetActiveChild(m_pCreateBtn, "RemainTime", true);
  SetActiveChild(m_pCreateBtn, "Create", false);
  if (auto* label = LabelAt(m_pCreateBtn, "RemainTime/Label")) {
    label->SetText(SubUtill::GetStringTimeBySecond(static_cast<float>(remaining)));
  }
}

// Tests the production room and the waiting time again before it sends the request, so it does not
// depend on what the button last showed.
void LobbyScene_Controller::CreateGold() {
  RoomManager& rooms = RoomManager::GetInst();
  const PlayerManager& player = PlayerManager::GetInst();
  if (!rooms.isCreateRoomCheck()) return;
  if (rooms.GetCreateGoldTime(player.m_iCreateGoldCount) + player.m_iLastCreateTime - SubUtill::GetServerTime() >= 0) {
    return;
  }
  // A count of 0 means this is the first collection. The flag is only raised here; the coin that
  // ends the burst in CreateGoldEffect opens the panel and clears it.
  if (player.m_iCreateGoldCount == 0) m_isReviewShow = true;
  if (m_pLobbyWebRequest != nullptr) m_pLobbyWebRequest->CreateGold();
}

// --- room visits ------------------------------------------------------------------------------------

void LobbyScene_Controller::ShelterCreateGoldRoomCheck() {
  m_isControllLock = true;
  std::vector<RoomManager::RoomFloorDataPtr> floors = CreateFloors();
  // The highest floor number comes first, so floors 2, 5 and 3 are visited as 5, 3, 2. Equal floor
  // numbers keep their list order.
  std::stable_sort(floors.begin(), floors.end(),
                   [](const auto& a, const auto& b) { return a->m_iNowFloor > b->m_iNowFloor; });
  // The queue holds floor ids and not room pointers, because a view can go away between two
  // visits. Leftovers of an earlier round are dropped first.
  m_lCreateRoomList.clear();
  for (const auto& floor : floors) {
    if (GetRoomById(floor->m_iId) != nullptr) m_lCreateRoomList.push_back(floor->m_iId);
  }
  ShelterCreateGold();
}

// Makes one visit, to the room at the front of the queue. The sequence built here ends by removing
// that entry and calling this method again, so the rooms follow one another until the queue is
// empty.
void LobbyScene_Controller::ShelterCreateGold() {
  // A room whose view went away meanwhile is skipped.
  while (!m_lCreateRoomList.empty() && GetRoomById(m_lCreateRoomList.front()) == nullptr) {
    m_lCreateRoomList.erase(m_lCreateRoomList.begin());
  }
  if (m_lCreateRoomList.empty()) {
    // The end of the round, and the only place in these visits where the lock is released.
    m_isControllLock = false;
    return;
  }
  const int floorId = m_lCreateRoomList.front();
  LobbyScene_Room& room = *GetRoomById(floorId);
  // A visit still running is stopped first; otherwise two sequences would both take entries off
  // the queue.
  m_kCreateGoldSequence.Kill();
  m_kCreateGoldSequence = engine::tween::NewSequence();
  m_kCreateGoldSequence.SetTarget(*this);
  if (m_pCamera != nullptr) {
    m_kCreateGoldSequence.Append(
        engine::tween::LocalMoveY(*m_pCamera, room.GetTransform().GetLocalPosition().y, kRoomCameraSeconds));
  } else {
    // Without a camera the same time passes, so the rhythm of the visits stays the same.
    m_kCreateGoldSequence.AppendInterval(kRoomCameraSeconds);
  }
  // The view is looked up again by id, since it may have gone while the camera moved. An early
  // return here skips only the show: the next room still follows, because the queue advances in a
  // separate callback.
  m_kCreateGoldSequence.AppendCallback([this, floorId] {
    LobbyScene_Room* view = GetRoomById(floorId);
    if (view == nullptr || !view->m_pFloorData) return;
    for (const auto& [slot, worker] : view->m_pFloorData->m_dWorkSlotList) {
      (void)slot;
      LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(worker);
      // Only workers already standing in their slot jump; those still on their way are left alone.
      if (unit != nullptr && unit->GetUnitState() == LobbyScene_CharacterUnit::CharacterMoveState::SlotEntry) {
        unit->StartShotAnimation(0, "jump");
      }
    }
    // Here the bonus is applied to the room's amount, so the coins and the text show the raised
    // value, unlike the button with its separate factor.
    const int gold = BonusEventManager::Instance().CalcEventApplyValue(
        BonusEventType::PRODUCTION_COIN, RoomManager::GetInst().GetProductionAmount(*view->m_pFloorData));
    CreateGoldEffect(RoomManager::GetGoldIconCnt(gold), WorldToUiPoint(view->GetTransform().GetPosition()), 100);

    // The text is a child of the room, so its position and the rise below are in the room's local
    // units.
    GameObject& text = m_pGoldCount.Instantiate(&view->GetGameObject());
    text.GetTransform().SetLocalPosition({0.0f, 0.0f, -5.0f});
    text.GetTransform().SetLocalScale({5.0f, 5.0f, 5.0f});
    if (auto* label = text.GetComponent<engine::ui::Label>()) label->SetText("+ " + std::to_string(gold));
    // The text fades and rises at the same time in a sequence of its own. It lasts 2 seconds while
    // the visit goes on after 0.2, so texts of several rooms can be seen together. The text
    // destroys itself at the end.
    engine::tween::NewSequence()
        .SetTarget(text)
        .Append(engine::tween::Alpha(text, 0.0f, kGoldTextSeconds).From(1.0f).SetEase(Ease::OutQuad))
        .Join(engine::tween::LocalMoveY(text, 1.0f, kGoldTextSeconds).SetEase(Ease::OutQuad))
        .OnComplete([&text] { engine::Destroy(text); });
  });
  m_kCreateGoldSequence.AppendInterval(kRoomPauseSeconds);
  m_kCreateGoldSequence.AppendCallback([this] {
    // The entry is removed only now, after the visit. The check covers a queue that was emptied in
    // the meantime.
    if (!m_lCreateRoomList.empty()) m_lCreateRoomList.erase(m_lCreateRoomList.begin());
    ShelterCreateGold();
  });
}

// --- coin bursts -------------------------------------------------------------------------------------

void LobbyScene_Controller::RandomCreateGold() {
  if (!m_pSelectCharacter) return;
  LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(m_pSelectCharacter);
  if (unit == nullptr) return;
  CreateGoldEffect(RoomManager::GetGoldIconCnt(CharacterManager::GetInst().m_iRandomEventGold),
                   WorldToUiPoint(unit->GetTransform().GetPosition()), 50);
}

// Throws coins out from destiniPos, which is where they start, and lets them fly to the gold icon.
// power is the greatest distance of the outward leg. The goods display is refreshed when the
// shared count of flying coins reaches 0.
void LobbyScene_Controller::CreateGoldEffect(int iconCnt, engine::Vector2 destiniPos, int power) {
  PlayCoinSound();
  GameObject* layer = CoinLayer(*this);
  // This return comes before the count is raised, so a burst without coins leaves the count alone
  // and triggers no refresh of its own.
  if (layer == nullptr || iconCnt <= 0) return;
  // Bursts that overlap share one count, so the refresh waits for the last coin of all.
  m_iCreateGoldIconCnt += iconCnt;
  for (int i = 0; i < iconCnt; ++i) {
    GameObject& coin = m_pGoldIcon.Instantiate(layer);
    coin.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    coin.GetTransform().SetPosition({destiniPos.x, destiniPos.y, 0.0f});
    if (auto* sprite = coin.GetComponent<engine::ui::Sprite>()) sprite->SetDepth(kCoinDepth);
    // Between half and all of power: a power of 100 gives 50 to 100 local units, so the coins do
    // not form an even ring.
    const float reach = engine::Random::Range(0.5f, 1.0f) * static_cast<float>(power);
    const engine::Vector2 dir = SubUtill::GetRandomMoveDir();
    // Read after the world position was set, because the outward leg runs in local coordinates
    // while the landing leg uses world coordinates.
    const engine::Vector3 local = coin.GetTransform().GetLocalPosition();
    const engine::Vector3 out{local.x + dir.x * reach, local.y + dir.y * reach, local.z};
    const float flight = engine::Random::Range(0.15f, 0.3f);
    const float pause = engine::Random::Range(0.1f, 0.3f);
    GameObject* icon = FindGoldIcon();
    const engine::Vector3 land =
        icon != nullptr ? icon->GetTransform().GetPosition() : coin.GetTransform().GetPosition();
    engine::tween::NewSequence()
        .SetTarget(coin)
        .Append(engine::tween::LocalMove(coin, out, flight).SetEase(Ease::OutQuad))
        .AppendInterval(pause)
        .Append(engine::tween::Move(coin, land, kCoinLandSeconds).SetEase(Ease::InQuad))
        .OnComplete([this, &coin] {
          // A burst of 5 and an overlapping one of 3 bring the count to 8, and only the eighth
          // landing gets in here.
          if (--m_iCreateGoldIconCnt == 0) {
            if (m_isReviewShow) {
              // Cleared before the panel opens, so one first collection leads to one panel.
              m_isReviewShow = false;
              OpenOkCancelPanel(LanguageManager::GetInst().GetText("REVIEW_ENJOY"), UI_OkCancel::State::Enjoy, true,
                                nullptr);
            }
            SetGoodsUI();
          }
          engine::Destroy(coin);
        });
  }
}

// Throws coins into a sector given by angles in degrees and a distance range. It does not touch
// the shared coin count of CreateGoldEffect; its refresh runs on a timer instead.
void LobbyScene_Controller::GettingGoldEffect(engine::Vector3 kStartPos, float fStartAngle, float fEndAngle,
                                              float fStartDis, float fEndDis, int iCreateCount) {
  PlayCoinSound();
  GameObject* layer = CoinLayer(*this);
  GameObject* uiRoot = GameObject::Find("UI Root");
  // The UI root's scale turns world positions into the local units of the coins: at a scale of
  // 0.5, a world x of 1 becomes 2. A scale of 0 is replaced by 1 to avoid dividing by zero.
  float s = uiRoot != nullptr ? uiRoot->GetTransform().GetLocalScale().x : 1.0f;
  if (s == 0.0f) s = 1.0f;
  const engine::Vector3 start{kStartPos.x / s, kStartPos.y / s, kStartPos.z / s};
  GameObject* icon = FindGoldIcon();
  const engine::Vector3 iconWorld = icon != nullptr ? icon->GetTransform().GetPosition() : kStartPos;
  const engine::Vector3 land{iconWorld.x / s, iconWorld.y / s, iconWorld.z / s};
  // The layer is tested in the loop condition and not by an early return, so the refresh below
  // still runs without a layer or with a count of 0.
  for (int i = 0; layer != nullptr && i < iCreateCount; ++i) {
    const float angle = engine::Random::Range(fStartAngle, fEndAngle) * 3.14159265f / 180.0f;
    // An angle of 0 points straight up and 90 gives (-1, 0), which is left, so angles grow
    // counterclockwise.
    const engine::Vector2 dir{-std::sin(angle), std::cos(angle)};
    const float distance = engine::Random::Range(fStartDis, fEndDis);
    GameObject& coin = m_pGoldIcon.Instantiate(layer);
    coin.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    coin.GetTransform().SetLocalPosition(start);
    if (auto* sprite = coin.GetComponent<engine::ui::Sprite>()) sprite->SetDepth(kCoinDepth);
    const float flight = engine::Random::Range(0.15f, 0.3f);
    const float pause = engine::Random::Range(0.1f, 0.3f);
    const engine::Vector3 out{start.x + dir.x * distance, start.y + dir.y * distance, start.z};
    engine::tween::NewSequence()
        .SetTarget(coin)
        .Append(engine::tween::LocalMove(coin, out, flight).SetEase(Ease::OutQuad))
        .AppendInterval(pause)
        .Append(engine::tween::LocalMove(coin, land, kCoinLandSeconds).SetEase(Ease::InQuad))
        .OnComplete([&coin] { engine::Destroy(coin); });
  }
  engine::tween::NewSequence().SetTarget(*this).AppendInterval(kGettingGoldRefreshSeconds).AppendCallback([this] {
    SetGoodsUI();
  });
}
