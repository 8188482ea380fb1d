// The exploration HUD: layout, bars and counters, loot messages, floating texts, experience
// and level-ups, the screen glow, the buff grid, and the remaining-monster arrows and radar.
// The mission list and the mission views are in PlayScene_HudMissions.cpp.
//
// Sections: helpers, layout (InitUI), bars, counters, loot messages, floating texts,
// experience, glow, buff grid, remaining monsters.
//
// Labels change only when their value does; the per-frame operations (experience queue,
// arrows, radar) write numbers and positions only, so an idle frame allocates nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "explore/ExploreHud.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SoundManager.h"
#include "frame/TextMeshOutLine.h"
#include "model/BonusEventManager.h"
#include "model/CharacterManager.h"
#include "model/MissionManager.h"
#include "model/Saturate.h"
#include "platform/Settings.h"
#include "services/AnalyticsManager.h"

using engine::GameObject;

namespace {

// --- helpers ---------------------------------------------------------------------------------

GameObject* At(const engine::Ref<GameObject>& root, std::string_view path) {
  // An unset or expired reference gives null, as does a path without a child. The helpers below
  // accept null, so layout code can chain them on a path without testing each step.
  GameObject* r = root.Get();
  return r != nullptr ? r->FindChild(path) : nullptr;
}

engine::ui::Label* LabelOn(GameObject* object) {
  return object != nullptr ? object->GetComponent<engine::ui::Label>() : nullptr;
}

// The bars carry their main caption on child 0, so the order of the children in the layout
// matters. The count is tested first because GetChild(0) has nothing to refer to on a bar without
// children.
engine::ui::Label* FirstChildLabel(GameObject* object) {
  if (object == nullptr || object->GetChildCount() == 0) return nullptr;
  return LabelOn(&object->GetChild(0));
}

void SetLabel(engine::ui::Label* label, std::string_view text) {
  if (label != nullptr) label->SetText(text);
}

engine::ui::ProgressBar* BarOn(GameObject* object) {
  return object != nullptr ? object->GetComponent<engine::ui::ProgressBar>() : nullptr;
}

void SetBarValue(GameObject* object, float value) {
  if (engine::ui::ProgressBar* bar = BarOn(object)) bar->SetValue(value);
}

/// A float as a whole number, fraction dropped, held within the int range.
long long Whole(float value) {
  // NaN is the one value that differs from itself. It is caught here because converting NaN to an
  // integer is undefined, and the two range tests below would both let it through.
  if (!(value == value)) return 0;
  // The limit lies a little under 2^63 (about 9.22e18), so a float that gets past both range tests
  // fits the cast.
  if (value >= 9.0e18f) return std::numeric_limits<long long>::max();
  if (value <= -9.0e18f) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

/// The stored HUD layout: 1 (the default) or mirrored.
bool IsLeftLayout() { return platform::Settings::Get().GetInt("InGameUI", 1) == 1; }

/// "m_iNextExp" of a level, 0 without its row.
std::int32_t NextExp(std::int32_t level) {
  // Experience thresholds are cumulative, so callers pass level - 1 to get where a level starts
  // and level to get where it ends. The 0 for a missing row makes a level with no row below it
  // start at 0.
  const auto row = CharacterManager::GetInst().GetCitizenLevelData(level);
  return row ? row->m_iNextExp : 0;
}

void PlaceAt(GameObject* object, float x, float y) {
  if (object != nullptr) object->GetTransform().SetLocalPosition({x, y, 0.0f});
}

// Mirrors one label. With x = 27 the left layout anchors the text's left edge at 27 and it grows
// to the right; the mirrored layout anchors the right edge at -27 and it grows to the left.
// Position and pivot must change together, or a longer number would grow the wrong way.
void PlaceLabel(GameObject* object, bool left, float x) {
  if (object == nullptr) return;
  object->GetTransform().SetLocalPosition({left ? x : -x, 0.0f, 0.0f});
  if (auto* label = LabelOn(object)) label->SetPivot(left ? engine::ui::Pivot::Left : engine::ui::Pivot::Right);
}

}  // namespace

// --- layout -------------------------------------------------------------------------------------

void PlayScene_Controller::InitUI() {
  if (JoyStick* stick = m_pJoyStick.Get()) {
    // Both guides are switched off before one is chosen, so the guide of the other layout cannot
    // stay on screen.
    if (GameObject* right = stick->GetGameObject().FindChild("JoyStick/RightMove")) right->SetActive(false);
    if (GameObject* left = stick->GetGameObject().FindChild("JoyStick/LeftMove")) left->SetActive(false);
  }
  // Read once, so that all positions and pivots set below agree on the side.
  const bool l = IsLeftLayout();
  if (JoyStick* stick = m_pJoyStick.Get()) {
    // The guide is kept in m_pJoyStickGuide and stays hidden when this method ends. The default
    // layout takes RightMove, the mirrored one LeftMove.
    if (GameObject* guide = stick->GetGameObject().FindChild(l ? "JoyStick/RightMove" : "JoyStick/LeftMove")) {
      m_pJoyStickGuide = guide;
    }
  }
  PlaceAt(At(m_pInGamePanel, "ExploreInfo"), l ? -230.0f : 230.0f, 0.0f);
  if (GameObject* back = At(m_pInGamePanel, "ExploreInfo/BackGround")) {
    if (auto* sprite = back->GetComponent<engine::ui::Sprite>()) {
      sprite->SetFlip(l ? engine::ui::Flip::Nothing : engine::ui::Flip::Horizontally);
    }
  }
  // Not each pair is a plain change of sign: this grid uses -110 and -75, and NowPollution below
  // uses 60 and -55. Both numbers have to be edited by hand when the layout moves.
  PlaceAt(At(m_pInGamePanel, "ExploreInfo/InfoGrid"), l ? -110.0f : -75.0f, -530.0f);
  PlaceAt(At(m_pInGamePanel, "ExploreInfo/NowPollution"), l ? 60.0f : -55.0f, -420.0f);
  PlaceAt(At(m_pInGamePanel, "ExploreInfo/NowItemCount"), l ? -45.0f : 45.0f, -420.0f);
  PlaceAt(At(m_pInGamePanel, "ExploreInfo/NowGrid"), l ? -100.0f : 100.0f, -335.0f);
  PlaceLabel(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowEvent_EXP/Label"), l, 27.0f);
  PlaceLabel(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowEvent_Gold/Label"), l, 27.0f);
  PlaceLabel(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowMonster/Label"), l, 33.0f);
  PlaceLabel(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowGold/Label"), l, 33.0f);
  PlaceLabel(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowRuby/Label"), l, 33.0f);
  if (GameObject* stage = m_pStageNum.Get()) {
    stage->GetTransform().SetLocalPosition({l ? 350.0f : -350.0f, -615.0f, 0.0f});
    if (auto* label = LabelOn(stage)) label->SetPivot(l ? engine::ui::Pivot::Right : engine::ui::Pivot::Left);
  }
  if (GameObject* grid = m_pNowGrid.Get()) {
    if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
  }
  if (GameObject* guide = m_pJoyStickGuide.Get()) guide->SetActive(false);

  // The values are filled in after the placement. The gold, ruby and monster counters read the
  // layout setting again to decide on which side the colon goes, so they have to be refreshed
  // whenever the side changes.
  SetHpBar();
  SetShieldBar();
  UpdateCurrentExpBar();
  SetMissionList();
  SetPollutionLabel();
  SetGoldLabel();
  SetRubyLabel();
  SetMonsterLabel();
  SetItemCntLabel();
  ClearExploreInfo();
  MasterKeyCountUpdate();
  StageNumUpdate();
  if (GameObject* navigator = m_pFirstNavigator.Get()) navigator->SetActive(false);
  if (GameObject* warning = m_pHpWarning.Get()) warning->SetActive(false);
}

// --- bars -----------------------------------------------------------------------------------------

namespace {
// Sets the fill and the caption from one pair of numbers: 37.8 of 50 fills the bar to 0.756 and
// reads "37 / 50". A maximum of zero or less gives an empty bar instead of a division by zero.
void FillBar(GameObject* bar, float value, float max) {
  if (bar == nullptr) return;
  SetBarValue(bar, max > 0.0f ? value / max : 0.0f);
  // Two long long values take at most 20 characters each, so with the separator and the terminator
  // the text needs 44 bytes.
  char text[64];
  std::snprintf(text, sizeof text, "%lld / %lld", Whole(value), Whole(max));
  SetLabel(FirstChildLabel(bar), text);
}
}  // namespace

// Without a character the bar keeps what it last showed.
void PlayScene_Controller::SetHpBar() {
  if (m_pChar != nullptr) FillBar(m_pHpBar.Get(), m_pChar->GetHp(), m_pChar->GetMaxHp());
}

void PlayScene_Controller::SetShieldBar() {
  if (m_pChar != nullptr) FillBar(m_pShieldBar.Get(), m_pChar->GetRp(), m_pChar->GetMaxRp());
}

// Shows the progress within the current level, not the total. If the level starts at 100 and ends
// at 250, a total of 180 reads "80 / 150" and fills the bar to about 0.53. This draws the state at
// once; gains during play are animated by UpdateExpAddEffect.
void PlayScene_Controller::UpdateCurrentExpBar() {
  GameObject* bar = m_pExpBar.Get();
  // The conditional makes a temporary, and binding it to this reference keeps it alive until the
  // end of the method.
  const auto& record = m_pChar != nullptr ? m_pChar->m_pCharacterOwn : nullptr;
  if (bar == nullptr || !record) return;
  const CharacterManager& manager = CharacterManager::GetInst();
  const std::int32_t e = record->GetExp();
  const std::int32_t lv = manager.GetCitizenLevelByExp(e);
  // The thresholds are widened to 64 bits so that the subtractions below cannot overflow.
  const std::int64_t p = NextExp(lv - 1);
  const std::int64_t q = NextExp(lv);
  engine::ui::Label* level = FirstChildLabel(bar);
  engine::ui::Label* exp = LabelOn(bar->FindChild("ExpLabel"));
  char text[64];
  if (manager.IsMaxLevel(e)) {
    SetLabel(level, "MAX");
    SetLabel(exp, "MAX");
  } else {
    std::snprintf(text, sizeof text, "%d", lv);
    SetLabel(level, text);
    std::snprintf(text, sizeof text, "%lld / %lld", static_cast<long long>(e - p), static_cast<long long>(q - p));
    SetLabel(exp, text);
  }
  // A level of zero width, for example when neither threshold has a row, shows a full bar instead
  // of dividing by zero.
  SetBarValue(bar, q - p != 0 ? static_cast<float>(e - p) / static_cast<float>(q - p) : 1.0f);
}

// --- counters --------------------------------------------------------------------------------------

namespace {
// Writes ": 12" in the left layout and "12 :" in the mirrored one. The colon thus stays at the
// edge where PlaceLabel anchors the text, and the digits grow away from it.
void SetCount(GameObject* object, bool left, const char* count) {
  char text[80];
  std::snprintf(text, sizeof text, left ? ": %s" : "%s :", count);
  SetLabel(LabelOn(object), text);
}
}  // namespace

void PlayScene_Controller::SetGoldLabel() {
  // An int takes at most 11 characters with its sign, so 16 bytes hold it and the terminator.
  char n[16];
  std::snprintf(n, sizeof n, "%d", m_iGetGold);
  SetCount(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowGold/Label"), IsLeftLayout(), n);
}

void PlayScene_Controller::SetRubyLabel() {
  char n[16];
  std::snprintf(n, sizeof n, "%d", m_iGetRuby);
  SetCount(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowRuby/Label"), IsLeftLayout(), n);
}

// Counts the stage's monsters anew at each call, so there is no counter to keep in step. A
// reference whose monster object is gone adds to the total but not to the dead: three entries, one
// Dead and one gone, read "1 / 3". Without a stage the label reads "0 / 0".
void PlayScene_Controller::SetMonsterLabel() {
  int dead = 0;
  int all = 0;
  if (m_pNowStage) {
    for (const auto& ref : m_pNowStage->m_pMonsters) {
      ++all;
      if (const Monster* m = ref.Get(); m != nullptr && m->GetUnitState() == UnitBase::UnitState::Dead) ++dead;
    }
  }
  char n[40];
  std::snprintf(n, sizeof n, "%d / %d", dead, all);
  SetCount(At(m_pInGamePanel, "ExploreInfo/NowGrid/NowMonster/Label"), IsLeftLayout(), n);
}

void PlayScene_Controller::SetItemCntLabel() {
  engine::ui::Label* label = LabelOn(At(m_pInGamePanel, "ExploreInfo/NowItemCount"));
  if (label == nullptr) return;
  const auto& record = m_pChar != nullptr ? m_pChar->m_pCharacterOwn : nullptr;
  const std::int32_t capacity = record ? CharacterManager::GetInst().GetItemMaxCount(*record) : 0;
  if (static_cast<std::int64_t>(m_dGetItemList.size()) >= capacity) {
    label->SetText("MAX");
    return;
  }
  std::int32_t sum = 0;
  // A plain + on two 32-bit values would be undefined on overflow, so the counts are summed
  // through the helper.
  for (const auto& [id, count] : m_dGetItemList) sum = saturate::Add(sum, count);
  char text[40];
  std::snprintf(text, sizeof text, "%d / %d", sum, capacity);
  label->SetText(text);
}

// Shows the damage per second that the stage's pollution deals, reduced by the character's
// stimulant buffs. A cleared stage, or one without a data row, shows 0. Without a stage the label
// is left as it is.
void PlayScene_Controller::SetPollutionLabel() {
  engine::ui::Label* label = LabelOn(At(m_pInGamePanel, "ExploreInfo/NowPollution"));
  if (label == nullptr || !m_pNowStage) return;
  float rate = 0.0f;
  if (!m_pNowStage->m_isClear) {
    const StageManager::StageDataPtr row = StageManager::GetInst().GetStageById(m_pNowStage->m_iId);
    if (row) {
      float s = 0.0f;
      if (m_pChar != nullptr) {
        if (const auto stimulants = m_pChar->GetBuffList(BuffManager::Type::PollutionStimulant, 0, false)) {
          for (const BuffPtr& buff : *stimulants) s += buff->m_fValue;
        }
      }
      // The buff values are percentages that add up. The clamp stops a total above 100 from
      // turning the damage negative, and a total below 0 from raising it.
      const float share = std::clamp(s / 100.0f, 0.0f, 1.0f);
      // With 10 damage every 2 s and buffs worth 30, the share is 0.3 and the rate is 0.5 * (10 -
      // 3) = 3.5.
      rate = (1.0f / row->m_fSufferDamageTime) * (row->m_fSufferDamage - row->m_fSufferDamage * share);
    }
  }
  char text[48];
  // The %g format drops trailing zeros, so 3.5 prints as "3.5" and zero as "0".
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(rate));
  label->SetText(text);
}

// Map id 3 takes its name from the text key "MAP_3"; on stage 2 of 5 the label then reads the name
// followed by "[2 - 5]". Without a selected map the old text stays.
void PlayScene_Controller::StageNumUpdate() {
  engine::ui::Label* label = LabelOn(m_pStageNum.Get());
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  if (label == nullptr || !map) return;
  const std::string name = LanguageManager::GetInst().GetText("MAP_" + std::to_string(map->m_iId));
  label->SetText(name + " [" + std::to_string(m_iNowStage) + " - " + std::to_string(m_dStageMap.size()) + "]");
}

// --- loot messages ------------------------------------------------------------------------------------

void PlayScene_Controller::UpdateExploreInfo(const std::string& strMsg, PlayScene_ExploreInfoContent::Type type,
                                             int ItemId) {
  // The rows are fixed children of the grid and only their contents move. With A, B, C on show, a
  // new D gives B, C, D: the oldest message drops out of row 0 and the newest goes into the last
  // row.
  GameObject* grid = m_pMessageGrid.Get();
  if (grid == nullptr) return;
  const auto& rows = grid->GetChildren();
  const std::size_t n = rows.size();
  if (n == 0) return;
  // The loop must run upwards: each row is read as a source before the next step overwrites it.
  // Run downwards, it would copy the last message into all the rows. With a single row it does
  // nothing, and the new message just replaces the old one.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    auto* to = rows[k]->GetComponent<PlayScene_ExploreInfoContent>();
    const auto* from = rows[k + 1]->GetComponent<PlayScene_ExploreInfoContent>();
    if (to != nullptr && from != nullptr) to->Init(from->m_strMessage, from->m_eType, from->m_iItemId);
  }
  if (auto* last = rows[n - 1]->GetComponent<PlayScene_ExploreInfoContent>()) last->Init(strMsg, type, ItemId);
}

// Blanks the contents and keeps the row objects, which UpdateExploreInfo goes on using.
void PlayScene_Controller::ClearExploreInfo() {
  GameObject* grid = m_pMessageGrid.Get();
  if (grid == nullptr) return;
  const auto& rows = grid->GetChildren();
  // The counter is tested before it is lowered, so the unsigned index never wraps in the body and
  // an empty grid runs no step.
  for (std::size_t k = rows.size(); k-- > 0;) {
    if (auto* row = rows[k]->GetComponent<PlayScene_ExploreInfoContent>()) {
      row->Init("", PlayScene_ExploreInfoContent::Type::Normal, 0);
    }
  }
}

// --- floating texts ----------------------------------------------------------------------------------------

bool PlayScene_Controller::ShowUpMessageCheck(ShowUpMessageType type) const {
  // Only these two types are limited to one text at a time. A message stays in the list until the
  // callback at the end of its animation takes it out, about 1.5 s later, and until then a second
  // one of its type is refused.
  if (type != ShowUpMessageType::ItemMax && type != ShowUpMessageType::LockDoor) return true;
  for (const auto& shown : m_lShowUpMessageList) {
    if (shown->m_eType == type) return false;
  }
  return true;
}

// The usual look for a text over a unit: half size, 1.2 above its origin, white on a dark outline.
// The integer is cast to the enum unchecked, so callers must pass a valid ShowUpMessageType value.
void PlayScene_Controller::ShowUpStringEffect(UnitBase& unit, const std::string& text, int messageType) {
  ShowUpStringEffect(unit.GetTransform(), {0.0f, 1.2f}, {0.5f, 0.5f, 1.0f},
                     {text, static_cast<ShowUpMessageType>(messageType)}, {1.0f, 1.0f, 1.0f, 1.0f},
                     {0.067f, 0.067f, 0.067f, 1.0f});
}

void PlayScene_Controller::ShowUpStringEffect(engine::Transform& trans, engine::Vector2 localPos,
                                              engine::Vector3 localScale, ShowUpMessage message,
                                              engine::ui::Color textColor, engine::ui::Color outlineColor) {
  // A refused message returns before anything changes, so the last text and the count below cover
  // accepted messages only. They are updated even when there is no text template to show the
  // message with.
  if (!ShowUpMessageCheck(message.m_eType)) return;
  // Copied here because the message itself is moved into the slot further down.
  m_strLastShowUp = message.m_str;
  ++m_iShowUpCount;
  if (!m_pTextMesh) return;
  // A free slot: its text object put away, its message in no list.
  ShowUpSlot* slot = nullptr;
  for (const auto& s : m_lShowUpSlots) {
    if (!s->busy) {
      slot = s.get();
      break;
    }
  }
  // A slot is added only when all are busy, so their number settles at the most texts shown at
  // once. Each slot sits behind a unique_ptr, so its address stays put when the container grows;
  // the callbacks below rely on that.
  if (slot == nullptr) slot = m_lShowUpSlots.emplace_back(std::make_unique<ShowUpSlot>()).get();
  slot->busy = true;
  // A count of 1 means that only the slot still holds the old message, so its object can be filled
  // again. If someone else holds it too, a new object is made and the other holder's text does not
  // change under them.
  if (slot->entry && slot->entry.use_count() == 1) {
    *slot->entry = std::move(message);
  } else {
    slot->entry = std::make_shared<ShowUpMessage>(std::move(message));
  }
  const std::shared_ptr<ShowUpMessage>& shown = slot->entry;
  m_lShowUpMessageList.push_back(shown);

  GameObject& owner = trans.GetGameObject();
  // A unit remembers the direction its last text took, and the next text avoids it, so two in a
  // row do not cover each other. With last = 2 the choices are 1, 3 and 4. With last = 0, as for
  // an owner that is not a unit, all four are open.
  UnitBase* unit = owner.GetComponent<UnitBase>();
  const int last = unit != nullptr ? unit->m_iNowShowUpMessageIndex : 0;
  int slots[4];
  int count = 0;
  for (int s = 1; s <= 4; ++s) {
    if (s != last) slots[count++] = s;
  }

  // The slot's text object, put away at the root, or a new copy of the template (the first
  // time, or when the unit it last floated over went with it).
  GameObject* kept = slot->text.Get();
  if (kept != nullptr) {
    kept->SetActive(true);
  } else {
    kept = &m_pTextMesh->Instantiate();
    slot->text = *kept;
  }
  GameObject& copy = *kept;
  copy.GetTransform().SetLocalScale(localScale);
  copy.SetParent(&owner, true);
  // Set after SetParent, because a local position counts from the parent.
  copy.GetTransform().SetLocalPosition({localPos.x, localPos.y, 0.0f});
  copy.SetLayer(owner.GetLayer());
  SetLabel(LabelOn(&copy), shown->m_str);
  TextMeshOutLine* outline = copy.GetComponent<TextMeshOutLine>();
  if (outline != nullptr) {
    outline->Init();
    outline->SetTextColor(textColor);
    outline->SetOutLineColor(outlineColor);
  }
  // The direct children need the owner's layer as well as the text object itself. This follows the
  // outline's Init, so children that exist by then are covered.
  for (GameObject* child : copy.GetChildren()) child->SetLayer(owner.GetLayer());
  // The fade step reads the outline and both colours from the slot. Without an outline that step
  // changes nothing but still takes its time, so the slot is freed at the same moment either way.
  slot->fade = outline;
  slot->textColor = textColor;
  slot->outlineColor = outlineColor;

  // The index has to stay below count: slots[3] is never filled when one direction was left out.
  const int pick = slots[engine::Random::Range(0, count)];
  if (unit != nullptr) unit->m_iNowShowUpMessageIndex = pick;
  // Indexed by the pick, which runs from 1 to 4; entry 0 only fills the unused place.
  static constexpr float kAngles[5] = {0.0f, -60.0f, -20.0f, 20.0f, 60.0f};
  // The factor turns degrees into radians. Pick 1 is -60 degrees, which gives an offset of about
  // (0.43, 0.25): up and to the right. From a start at (0, 1.2) the text then drifts to (0.43,
  // 1.45).
  const float a = kAngles[pick] * 0.017453292f;
  // The up vector turned by a, counter-clockwise: (-sin a, cos a).
  const engine::Vector2 offset{-std::sin(a) * 0.5f, std::cos(a) * 0.5f};
  const engine::Vector3 target{localPos.x + offset.x, localPos.y + offset.y, 0.1f};

  // The steps capture the slot alone (a plain pointer fits in the callbacks' own storage, so
  // none is copied to the heap). The slot lives as long as this controller, and the
  // sequence, whose target the controller is, never runs after it.
  engine::tween::NewSequence()
      .Append(engine::tween::LocalMove(copy, target, 1.0f).SetEase(engine::tween::Ease::OutQuad))
      .Append(engine::tween::Float(1.0f, 0.0f, 0.5f,
                                   [slot](float alpha) {
                                     // The outline can disappear in mid-fade when its owner is
                                     // destroyed, so the reference is asked again at each step.
                                     if (TextMeshOutLine* o = slot->fade.Get()) {
                                       const engine::ui::Color t = slot->textColor;
                                       const engine::ui::Color l = slot->outlineColor;
                                       // Only the alpha is replaced. The colours in the slot stay
                                       // whole, so each step starts from the same values and no
                                       // rounding builds up.
                                       o->SetTextColor({t.r, t.g, t.b, alpha});
                                       o->SetOutLineColor({l.r, l.g, l.b, alpha});
                                     }
                                   })
                  .SetEase(engine::tween::Ease::Linear))
      .AppendCallback([this, slot] {
        // The text is put away for the next one: inactive, at the root.
        if (GameObject* t = slot->text.Get()) {
          t->SetActive(false);
          // Once the text has left its owner, destroying that owner no longer takes the text
          // along, and the slot can use it again.
          t->SetParent(nullptr, false);
        }
        auto& list = m_lShowUpMessageList;
        // Matched by pointer, so another message with the same words stays. This also gives up the
        // list's share of the message, which lets the slot fill the same object again next time.
        list.erase(std::remove(list.begin(), list.end(), slot->entry), list.end());
        // Cleared last, when the text is put away and the message is out of the list; from here on
        // the slot may be handed out again.
        slot->busy = false;
      })
      .SetTarget(*this);
}

// --- experience ------------------------------------------------------------------------------------------------

void PlayScene_Controller::AddExpBar(int iAddExp) {
  // Only announces and queues the gain; the character's record changes when UpdateExpAddEffect
  // takes the amount from the queue. At the maximum level nothing is shown, counted or queued.
  if (m_pChar == nullptr || !m_pChar->m_pCharacterOwn) return;
  if (CharacterManager::GetInst().IsMaxLevel(m_pChar->m_pCharacterOwn->GetExp())) return;
  // The event-adjusted amount is the one used throughout: in the text, in the running total and in
  // the queue.
  const std::int32_t v = BonusEventManager::Instance().CalcEventApplyValue(BonusEventType::EXPLORE_EXP, iAddExp);
  ShowUpStringEffect(m_pChar->GetTransform(), {0.0f, 1.2f}, {0.5f, 0.5f, 1.0f},
                     {"EXP +" + std::to_string(v), ShowUpMessageType::Normal}, {1.0f, 0.929f, 0.0f, 1.0f},
                     {0.157f, 0.157f, 0.0f, 1.0f});
  m_iGetExp = saturate::Add(m_iGetExp, v);
  m_pExpAddList.push_back(v);
}

namespace {
// Applies the effects of a level-up: health and shield go to their new maxima, then the bars, the
// effect, the analytics and the missions follow. The record must already hold the new experience,
// since the maxima are worked out from it.
void ExpLevelUp(PlayScene_Controller& scene, int level) {
  Character* c = scene.m_pChar;
  if (c != nullptr && c->m_pCharacterOwn) {
    const CharacterManager& manager = CharacterManager::GetInst();
    const float hp = static_cast<float>(manager.GetMaxHp(*c->m_pCharacterOwn));
    // The maximum goes first, so that a current value checked against it would meet the new limit
    // and not the old one.
    c->SetMaxHp(hp);
    c->SetHp(hp);
    const float rp = static_cast<float>(manager.GetMaxRp(*c->m_pCharacterOwn));
    c->SetMaxRp(rp);
    c->SetRp(rp);
  }
  scene.SetHpBar();
  scene.SetShieldBar();
  scene.LevelUpEffect();
  AnalyticsManager::GetInst().CharacterLevelUp(level);
  MissionManager::GetInst().IncreaseActiveMissionData(MissionManager::MissionType::TotalCitizenLvUp, 0, 1, 0);
  if (c != nullptr && c->m_pCharacterOwn) {
    c->m_pCharacterOwn->IncreaseDesireCondition(CharacterManager::DesireType::eLevelUp, 0);
  }
}

// The tween holds a reference instead of a pointer, so a step that runs after the bar is gone does
// nothing. It serves both as a step in a sequence and on its own.
engine::tween::Tween BarTween(GameObject& bar, float from, float to, float duration) {
  const engine::Ref<engine::ui::ProgressBar> target(BarOn(&bar));
  return engine::tween::Float(from, to, duration,
                              [target](float v) {
                                if (engine::ui::ProgressBar* b = target.Get()) b->SetValue(v);
                              })
      .SetEase(engine::tween::Ease::OutQuad)
      .SetTarget(bar);
}
}  // namespace

// Takes one queued amount at a time. The record is changed at once, then the bar follows: it fills
// towards the old level's end, and on a level-up it starts again from zero. Captions and level-up
// effects wait for the first part to finish.
void PlayScene_Controller::UpdateExpAddEffect() {
  if (m_bExpAning || m_pExpAddList.empty()) return;
  const std::int32_t a = m_pExpAddList.front();
  m_pExpAddList.pop_front();
  const auto& record = m_pChar != nullptr ? m_pChar->m_pCharacterOwn : nullptr;
  GameObject* bar = m_pExpBar.Get();
  if (!record || bar == nullptr) return;
  // Set only after the checks above. The sequence's callback is what clears it, so an early return
  // with the flag set would block the queue.
  m_bExpAning = true;
  const CharacterManager& manager = CharacterManager::GetInst();
  // The old level has to be read before the amount is added; comparing it with the new one is what
  // detects the level-up.
  const std::int32_t old = manager.GetCitizenLevelByExp(record->GetExp());
  record->SetExp(saturate::Add(record->GetExp(), a));
  const std::int32_t cur = manager.GetCitizenLevelByExp(record->GetExp());
  // Experience beyond the last level is cut back to that level's threshold, and e below is read
  // after the cut.
  if (manager.IsMaxLevel(record->GetExp())) record->SetExp(NextExp(cur));
  const std::int32_t e = record->GetExp();
  const std::int64_t p = NextExp(old - 1);
  const std::int64_t span = NextExp(old) - p;
  // Measured against the old level, even after a level-up. If that level runs from 100 to 250 and
  // the total goes from 180 to 300, the ratio is 200 / 150 and is held at 1, so the bar fills up
  // before it restarts.
  const float f = span != 0 ? std::min(1.0f, static_cast<float>(e - p) / static_cast<float>(span)) : 1.0f;
  const engine::ui::ProgressBar* progress = BarOn(bar);
  const float from = progress != nullptr ? progress->GetValue() : 0.0f;

  const engine::Ref<PlayScene_Controller> self(this);
  const engine::Ref<GameObject> barRef(*bar);
  m_pExpSeq.Kill();
  m_pExpSeq = engine::tween::NewSequence()
                  .Append(BarTween(*bar, from, f, cur > old ? 0.15f : 0.3f))
                  .AppendCallback([self, barRef, old, cur, e] {
                    // Both references are checked because the scene or the bar may have been
                    // destroyed while the bar was filling.
                    PlayScene_Controller* scene = self.Get();
                    GameObject* b = barRef.Get();
                    if (scene == nullptr || b == nullptr) return;
                    const CharacterManager& m = CharacterManager::GetInst();
                    const bool max = m.IsMaxLevel(e);
                    std::int64_t base = NextExp(cur - 1);
                    if (max) {
                      ExpLevelUp(*scene, cur + 1);
                    } else if (old < cur) {
                      // The first part ended with a full bar, so it is emptied before the new
                      // level fills. With 300 points in a level from 250 to 450, the bar then runs
                      // from 0 to 50 / 200 = 0.25 and the caption reads "50 / 200".
                      SetBarValue(b, 0.0f);
                      const std::int64_t low = NextExp(old);
                      const std::int64_t width = NextExp(cur) - low;
                      BarTween(*b, 0.0f, width != 0 ? static_cast<float>(e - low) / static_cast<float>(width) : 1.0f,
                               0.15f);
                      if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("dh_snd_levelup");
                      ExpLevelUp(*scene, cur);
                    }
                    // The captions are written here and not when the amount is taken, so the
                    // numbers change once the bar has reached its mark.
                    engine::ui::Label* level = FirstChildLabel(b);
                    engine::ui::Label* exp = LabelOn(b->FindChild("ExpLabel"));
                    if (max) {
                      SetLabel(level, "MAX");
                      SetLabel(exp, "MAX");
                    } else {
                      char text[64];
                      std::snprintf(text, sizeof text, "%d", cur);
                      SetLabel(level, text);
                      std::snprintf(text, sizeof text, "%lld / %lld", static_cast<long long>(e - base),
                                    static_cast<long long>(NextExp(cur) - base));
                      SetLabel(exp, text);
                    }
                    // Lets the next call of UpdateExpAddEffect take another amount from the queue.
                    scene->m_bExpAning = false;
                  });
}

// Two independent parts: the level number on the bar jumps to double size and shrinks back, and an
// effect object rises beside the character. The first part plays even when there is no character
// or the effect resource is not found.
void PlayScene_Controller::LevelUpEffect() {
  if (GameObject* bar = m_pExpBar.Get(); bar != nullptr && bar->GetChildCount() > 0) {
    GameObject& level = bar->GetChild(0);
    level.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    engine::tween::Scale(level, 1.0f, 0.5f).SetEase(engine::tween::Ease::InQuad);
  }
  if (m_pChar == nullptr) return;
  const Resource effectRes = ResourcesManager::GetInst().GetEtcResources("LevelUpEft");
  if (!effectRes) return;
  GameObject& effect = effectRes->Instantiate(&m_pChar->GetGameObject());
  effect.GetTransform().SetLocalPosition({0.4f, 1.0f, 0.0f});
  // Swings sideways between 0.4 and 0.8, half a second each way, with no end of its own. It lasts
  // until the sequence below has raised the effect for 2 s, shrunk it for 0.5 s and destroyed it.
  engine::tween::LocalMoveX(effect, 0.8f, 0.5f)
      .SetEase(engine::tween::Ease::InOutSine)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
  const engine::Ref<GameObject> ref(effect);
  engine::tween::NewSequence()
      .Append(engine::tween::LocalMoveY(effect, 1.5f, 2.0f).SetEase(engine::tween::Ease::Linear))
      .Append(engine::tween::Scale(effect, 0.0f, 0.5f).SetEase(engine::tween::Ease::OutQuad))
      .AppendCallback([ref] {
        // The effect is a child of the character and may already have gone with it, so the
        // reference is asked first.
        if (GameObject* e = ref.Get()) engine::Destroy(*e);
      });
}

// --- glow ---------------------------------------------------------------------------------------------------------

void PlayScene_Controller::UpdateHpEffect(bool isWarning) {
  GameObject* glow = m_pHPEffect.Get();
  if (glow == nullptr) return;
  auto* sprite = glow->GetComponent<engine::ui::Sprite>();
  auto* pulse = glow->GetComponent<HudGlowPulse>();
  if (sprite == nullptr) return;
  const char* name = isWarning ? "ingame_gloweffect_red" : "ingame_gloweffect_green";
  // The sprite name serves as the stored state. Repeated calls with the same value stop here, so
  // the heartbeat starts once per change and is not restarted by each call.
  if (sprite->GetSpriteName() == name) return;
  if (pulse != nullptr) pulse->SetDuration(isWarning ? 0.5f : 1.0f);
  sprite->SetSpriteName(name);
  if (!SoundManager::HasInstance()) return;
  if (isWarning) SoundManager::Instance().Play("dh_snd_heartbeat", 3, true);
  else SoundManager::Instance().Stop("dh_snd_heartbeat");
}

// --- buff grid ------------------------------------------------------------------------------------------------------

void PlayScene_Controller::BuffGridReposition() {
  if (GameObject* grid = m_pBuffGrid.Get()) {
    if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
  }
}

// --- remaining monsters -------------------------------------------------------------------------------------------

void PlayScene_Controller::RemainMonsterCheck() {
  // Rebuilds the arrows from nothing at each call. Arrows and radar appear only while one to five
  // monsters are alive; otherwise the list stays empty and the radar is hidden.
  if (!m_isRemainMonsterGuide) return;
  for (RemainMonsterArrow& arrow : m_lRemainMonsterList) {
    if (GameObject* a = arrow.m_pArrow.Get()) {
      // Hidden first, so that the arrow is out of sight even if the destruction takes effect
      // later.
      a->SetActive(false);
      engine::Destroy(*a);
    }
  }
  m_lRemainMonsterList.clear();
  int alive = 0;
  if (m_pNowStage) {
    for (const auto& ref : m_pNowStage->m_pMonsters) {
      if (const Monster* m = ref.Get(); m != nullptr && m->GetUnitState() != UnitBase::UnitState::Dead) ++alive;
    }
  }
  GameObject* rader = m_pRemainMonsterRader.Get();
  if (alive == 0 || alive > 5) {
    if (rader != nullptr) rader->SetActive(false);
    return;
  }
  GameObject* grid = m_pRemainMonsterArrowGrid.Get();
  // The stage needs no test here: alive can only be above zero if there is one.
  for (const auto& ref : m_pNowStage->m_pMonsters) {
    Monster* m = ref.Get();
    if (m == nullptr || m->GetUnitState() == UnitBase::UnitState::Dead || !m_pRemainMonsterArrow) continue;
    GameObject& arrow = m_pRemainMonsterArrow->Instantiate(grid);
    if (auto* sprite = arrow.GetComponent<engine::ui::Sprite>()) sprite->SetDepth(10);
    // A new arrow has no proper position yet. It stays hidden until RemainMonsterArrowUpdate has
    // placed it.
    arrow.SetActive(false);
    m_lRemainMonsterList.push_back({engine::Ref<GameObject>(arrow), engine::Ref<Monster>(m)});
  }
  if (GameObject* point = m_pRemainMonsterRaderPoint.Get()) {
    // The sweep goes on from the angle the point has now, so the radar does not jump when the list
    // is rebuilt.
    m_fRemainMonsterRaderZRotation = point->GetTransform().GetLocalRotationZ();
  }
  if (rader != nullptr) rader->SetActive(true);
  // Places the arrows straight away instead of leaving them hidden until the next regular update.
  RemainMonsterArrowUpdate();
}

// Puts each arrow on a small circle around the camera's centre, turned towards its monster, and
// carries that point over to the UI camera. Only references are tested here, not the Dead state,
// so the arrow of a dead monster goes away at the next RemainMonsterCheck.
void PlayScene_Controller::RemainMonsterArrowUpdate() {
  if (m_lRemainMonsterList.empty()) return;
  GameObject* camObj = m_pMainCamera.Get();
  GameObject* uiCamObj = m_pUICamera.Get();
  const engine::Camera* cam = camObj != nullptr ? camObj->GetComponent<engine::Camera>() : nullptr;
  const engine::Camera* uiCam = uiCamObj != nullptr ? uiCamObj->GetComponent<engine::Camera>() : nullptr;
  if (cam == nullptr || uiCam == nullptr) return;
  const GameObject* root = m_pUIRoot.Get();
  const float rootScale = root != nullptr ? root->GetTransform().GetLocalScale().x : 1.0f;
  const engine::Vector3 c3 = camObj->GetTransform().GetPosition();
  const engine::Vector2 c{c3.x, c3.y};
  for (RemainMonsterArrow& entry : m_lRemainMonsterList) {
    GameObject* arrow = entry.m_pArrow.Get();
    const Monster* m = entry.m_pMonster.Get();
    if (arrow == nullptr) continue;
    if (m == nullptr) {
      arrow->SetActive(false);
      continue;
    }
    const engine::Vector3 p = m->GetTransform().GetPosition();
    engine::Vector2 t{p.x, p.y};
    if (const GameObject* target = m->GetGameObject().FindChild("TargetCollider")) {
      if (const auto* collider = target->GetComponent<engine::physics::Collider2D>()) {
        // Aims at the middle of the target collider, taken as the monster's position plus the
        // collider's offset. Without that collider the arrow points at the monster's own origin.
        t = {t.x + collider->GetOffset().x, t.y + collider->GetOffset().y};
      }
    }
    const engine::Vector2 delta{t.x - c.x, t.y - c.y};
    // A monster within 3 units of the camera's centre needs no arrow. This also keeps a zero
    // distance away from the direction computed below.
    if (Magnitude(delta) < 3.0f) {
      arrow->SetActive(false);
      continue;
    }
    const engine::Vector2 d = SafeNormalized(delta);
    // With the camera at (0, 0) and the target at (6, 8), the direction is (0.6, 0.8) and the
    // arrow's point is (0.84, 1.12), whatever the distance.
    const engine::Vector3 q{c.x + 1.4f * d.x, c.y + 1.4f * d.y, c3.z};
    const engine::Vector3 viewport = cam->WorldToViewportPoint(q);
    const engine::Vector3 ui = uiCam->ViewportToWorldPoint(viewport);
    const float s = rootScale != 0.0f ? rootScale : 1.0f;
    // The result is in the UI camera's world units; dividing by the root's scale turns it into the
    // root's local units. A scale of zero is replaced by 1 to avoid dividing by it.
    arrow->GetTransform().SetLocalPosition({ui.x / s, ui.y / s, 0.0f});
    // Converts radians to degrees. A target straight to the right gives 0, and the one in the
    // example above gives about 53.
    arrow->GetTransform().SetLocalRotationZ(std::atan2(d.y, d.x) * 57.29578f);
    arrow->SetActive(true);
  }
}

// Turns the radar by one degree per call, so its speed follows the call rate and not the clock.
// While the radar is hidden the angle stands still.
void PlayScene_Controller::RemainMonsterRaderUpdate() {
  GameObject* rader = m_pRemainMonsterRader.Get();
  if (rader == nullptr || !rader->IsActiveSelf()) return;
  if (GameObject* point = m_pRemainMonsterRaderPoint.Get()) {
    point->GetTransform().SetLocalRotationZ(m_fRemainMonsterRaderZRotation);
  }
  m_fRemainMonsterRaderZRotation += 1.0f;
  // The angle is written before it advances, so 360 is still shown and the step after it starts
  // again at 0.
  if (m_fRemainMonsterRaderZRotation > 360.0f) m_fRemainMonsterRaderZRotation = 0.0f;
}
