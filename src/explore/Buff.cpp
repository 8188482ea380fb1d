// Sections: creation and merge, one frame, activation and end, per-second tick, counted
// uses, lookups, the units' additions (BuffRules), the debuff icon, the monsters' overrides.
#include "explore/Buff.h"

#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "data/StageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "explore/Character.h"
#include "explore/PlayScene_BuffListContent.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageObjects.h"
#include "model/Saturate.h"

namespace {

/// Float texts of the poison tick: "HP -" and the value in plain decimals.
void AppendPlain(std::string& out, float value) {
  // Large enough for any finite float: 39 digits, the point, 6 decimals, a sign and the terminator
  // make 48.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(value));
  std::string_view s = buf;
  // Zeros are cut only behind a decimal point: "2.500000" becomes "2.5" and "3.000000" becomes
  // "3".
  if (s.find('.') != std::string_view::npos) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  }
  // A tiny negative value rounds to "-0.000000" and is trimmed to "-0", so the sign is dropped
  // here.
  if (s == "-0") s = "0";
  out.append(s);
}

void Reposition(engine::GameObject* grid) {
  if (grid == nullptr) return;
  if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
}

/// Ended buff records a unit keeps for reuse.
constexpr std::size_t kKeptBuffRecords = 16;

/// A kept record that nobody else holds, taken out of `spares`, or null.
BuffPtr TakeSpareBuff(std::vector<BuffPtr>& spares) {
  for (std::size_t i = 0; i < spares.size(); ++i) {
    // A count of 1 means that only the spare list holds the record. Reusing one that a lookup
    // result or a list row still holds would change the buff under that holder.
    if (spares[i].use_count() != 1) continue;
    BuffPtr buff = std::move(spares[i]);
    // The last entry fills the gap, so nothing is shifted; the order of spares has no meaning. If
    // the taken one was last, its slot is already empty and is just popped.
    spares[i] = std::move(spares.back());
    spares.pop_back();
    return buff;
  }
  return nullptr;
}

/// Hides `object` and keeps it in `spares` for TakeOrMake.
void PutAway(engine::GameObject& object, std::vector<engine::Ref<engine::GameObject>>& spares) {
  // The object stays under its parent while hidden, so code that walks the parent's children must
  // skip inactive ones, as BuffRules::Remove does.
  object.SetActive(false);
  spares.emplace_back(object);
}

/// The last kept object that still exists under `parent`, shown again and moved behind its
/// siblings (where a new one would go); else a new one of `prefab` there, at `scale`. Kept
/// ones under another parent (a row or grid replaced since) go.
engine::GameObject& TakeOrMake(std::vector<engine::Ref<engine::GameObject>>& spares, const engine::Prefab& prefab,
                               engine::GameObject& parent, float scale) {
  while (!spares.empty()) {
    engine::GameObject* object = spares.back().Get();
    spares.pop_back();
    if (object == nullptr || object->IsDestroyRequested()) continue;
    if (object->GetParent() != &parent) {
      engine::Destroy(*object);
      continue;
    }
    object->SetActive(true);
    // The object is already a child of this parent, so the last index is the child count less one.
    object->SetSiblingIndex(parent.GetChildCount() - 1);
    return *object;
  }
  engine::GameObject& made = prefab.Instantiate(&parent);
  // Only new objects get the scale; a reused one keeps the scale it was made with.
  made.GetTransform().SetLocalScale({scale, scale, 1.0f});
  return made;
}

/// The current stage's row, or null outside a stage.
StageManager::StageDataPtr NowStageRow(const UnitBase& unit) {
  // Null comes back without a scene, without a current stage, or when the lookup gives no row, so
  // callers must test the result.
  if (unit.m_pPlayScene == nullptr) return nullptr;
  const PlayScene_Controller::Stage* stage = unit.m_pPlayScene->GetNowStage();
  if (stage == nullptr) return nullptr;
  return StageManager::GetInst().GetStageById(stage->m_iId);
}

}  // namespace

void SetObjectSprite(engine::GameObject& object, std::string_view sprite) {
  // A world sprite wins over a UI sprite; an object with neither stays unchanged.
  if (auto* world = object.GetComponent<engine::fx::WorldSprite>()) {
    world->SetSpriteName(sprite);
  } else if (auto* ui = object.GetComponent<engine::ui::Sprite>()) {
    ui->SetSpriteName(sprite);
  }
}

// --- creation and merge ----------------------------------------------------------------------

Buff::Buff(RowPtr data, UnitBase* unit, float changeValue) : m_pBuffData(std::move(data)), m_pUnitBase(unit) {
  m_iConsumeValue = m_pBuffData->m_iConsumeValue;
  // A changeValue of 0 means "use the row's value", so a caller can't set a buff's value to 0 this
  // way.
  m_fValue = changeValue != 0.0f ? changeValue : m_pBuffData->m_fValue;
  // At most one of the two pointers is set. The methods below treat a null m_pCharacter as the
  // monster case.
  m_pCharacter = dynamic_cast<Character*>(unit);
  if (m_pCharacter == nullptr) m_pMonster = dynamic_cast<Monster*>(unit);
}

void Buff::Merge(RowPtr row) {
  m_pBuffData = std::move(row);
  // Clearing this makes the next UpdateBuff activate the buff again, so the new row's effect is
  // applied by the same path as a fresh buff's.
  m_isActive = false;
  m_isKeepCount = false;
  const BuffManager::buffData& r = *m_pBuffData;
  if (r.m_iConsumeValue == 0) {
    m_iConsumeValue = 0;
    m_fNowConsumeValue = 0.0f;
  } else if (r.m_iConsumeAccrueType == static_cast<int>(BuffManager::BuffConsumeAccrueType::Extend)) {
    // Extending adds to the limit and keeps the count: a 10 s buff that has run 4 s and gets
    // another 10 s has a limit of 20 and 16 s left. The flag stops UpdateBuff from zeroing the
    // count when it activates the buff again.
    m_iConsumeValue = saturate::Add(m_iConsumeValue, r.m_iConsumeValue);
    m_isKeepCount = true;
  } else {
    // Any other accrue type starts over: the limit is the new row's and the count returns to 0.
    m_iConsumeValue = r.m_iConsumeValue;
    m_fNowConsumeValue = 0.0f;
  }
  // The value comes from the new row. The changeValue given to BuffRules::Add reaches only newly
  // made buffs, not merged ones.
  m_fValue = r.m_fValue;
  m_dPopupFoundTime = -std::numeric_limits<double>::infinity();
  RowUpdate();
}

// --- one frame -----------------------------------------------------------------------------------

void Buff::UpdateBuff(float deldu) {
  // Activation happens on the first update after Add or Merge, not inside them, so an added buff
  // has no effect on its unit until then.
  if (!m_isActive) {
    m_fBuffTimer = 0.0f;
    // A freshly added buff starts counting at 0; an extended one keeps what it has run.
    if (!m_isKeepCount) m_fNowConsumeValue = 0.0f;
    m_isKeepCount = false;
    ActiveBuff();
    if (IsOneShot()) EndBuff();
  }
  // A limit of 0 means no end by time. Such a buff also leaves here before the per-second tick, as
  // do buffs of the other consume types.
  if (m_pBuffData->m_iConsumeType != static_cast<int>(BuffManager::BuffConsumeType::Timed) || m_iConsumeValue == 0) {
    return;
  }
  // The end is tested before the tick and doesn't return, so a tick due in the same call still
  // runs. With a limit of 3 and steps of 0.5, the seventh call finds the count at 3, ends the buff
  // and gives the third tick.
  if (m_fNowConsumeValue >= static_cast<float>(m_iConsumeValue)) EndBuff();
  if (m_fBuffTimer >= 1.0f) {
    if (m_pCharacter != nullptr) SecondUpdateCharacterBuff();
    else SecondUpdateMonsterBuff();
    m_fBuffTimer = 0.0f;
  }
  m_fBuffTimer += deldu;
  m_fNowConsumeValue += deldu;
}

// --- activation and end ------------------------------------------------------------------------------

void Buff::ActiveBuff() {
  m_isActive = true;
  if (m_pCharacter != nullptr) ActiveCharacterBuff();
  else ActiveMonsterBuff();
}

void Buff::EndBuff() {
  // Both UpdateBuff and CountBuff can reach the end, so this guard keeps the effects from being
  // undone twice. The record itself stays in the unit's list; only the flag marks it as ended.
  if (m_isEnd) return;
  m_isEnd = true;
  if (m_pCharacter != nullptr) EndCharacterBuff();
  else EndMonsterBuff();
}

void Buff::ActiveCharacterBuff() {
  Character& c = *m_pCharacter;
  const float v = m_fValue;
  switch (GetBuffType()) {
    case Type::HpPlus:
    case Type::RpPlus: {
      const StageManager::StageDataPtr row = NowStageRow(c);
      if (!row) break;
      const bool hp = GetBuffType() == Type::HpPlus;
      // The value counts seconds of the stage's drain to give back. With a drain of 2 every 4 s, a
      // value of 30 gives 30 * 2 / 4 = 15, and a matching "Up" buff of 20 raises that to 18. The
      // row's time must not be 0.
      float a = v * row->m_fSufferDamage * (1.0f / row->m_fSufferDamageTime);
      if (const BuffPtr up = c.GetBuff(hp ? Type::HpPlusUp : Type::RpPlusUp, 0, false)) a += a * up->m_fValue / 100.0f;
      if (hp) {
        // Capped at the maximum, like RP below; the two minus buffs stop at 0.
        c.SetHp(c.GetHp() + a >= c.GetMaxHp() ? c.GetMaxHp() : c.GetHp() + a);
      } else {
        const float rp = c.GetRp() + a;
        c.SetRp(rp < c.GetMaxRp() ? rp : c.GetMaxRp());
      }
      break;
    }
    case Type::HpMinus: c.SetHp(c.GetHp() - v <= 0.0f ? 0.0f : c.GetHp() - v); break;
    case Type::RpMinus: c.SetRp(c.GetRp() - v <= 0.0f ? 0.0f : c.GetRp() - v); break;
    case Type::Stun: c.StartStun(v); break;
    case Type::AttackShield:
      // The shield object is shared by all shield buffs of the character, so its sprite is set
      // again on each activation to match the uses left.
      if (engine::GameObject* shield = c.m_pShieldObj.Get()) shield->SetActive(true);
      ShieldSpriteUpdate();
      break;
    case Type::Small: {
      // The value is a size in percent: 50 gives a scale of 0.5 and a collider offset of 0.04.
      // EndCharacterBuff restores scale 1 and offset 0.08, so the 0.08 must stay the same in both
      // places.
      const float s = v / 100.0f;
      c.GetTransform().SetLocalScale({s, s, 1.0f});
      if (engine::GameObject* target = c.GetGameObject().FindChild("TargetCollider")) {
        if (auto* collider = target->GetComponent<engine::physics::Collider2D>()) collider->SetOffset({0.0f, 0.08f * s});
      }
      break;
    }
    case Type::DamageShield:
      c.m_isDamageShield = true;
      c.SetUnitState(UnitBase::UnitState::Normal);
      break;
    case Type::PollutionStimulant:
      // The HUD's drain figure counts the stimulant from its start.
      if (c.m_pPlayScene != nullptr) c.m_pPlayScene->SetPollutionLabel();
      break;
    default: break;
  }
}

// Undoes only what lasts. One-time changes such as healing or HP loss have no case here and stay
// as they are.
void Buff::EndCharacterBuff() {
  Character& c = *m_pCharacter;
  switch (GetBuffType()) {
    case Type::AttackShield:
      if (engine::GameObject* shield = c.m_pShieldObj.Get()) shield->SetActive(false);
      break;
    case Type::Small:
      c.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
      if (engine::GameObject* target = c.GetGameObject().FindChild("TargetCollider")) {
        if (auto* collider = target->GetComponent<engine::physics::Collider2D>()) collider->SetOffset({0.0f, 0.08f});
      }
      break;
    case Type::DamageShield:
      c.m_isDamageShield = false;
      c.SetUnitState(UnitBase::UnitState::Normal);
      break;
    case Type::PollutionStimulant:
      // Zeroed before the label is refreshed: ending doesn't take the record out of the unit's
      // list, so a lookup that still finds it adds nothing.
      m_fValue = 0.0f;
      if (c.m_pPlayScene != nullptr) c.m_pPlayScene->SetPollutionLabel();
      break;
    default: break;
  }
}

// --- per-second tick -------------------------------------------------------------------------------------

void Buff::SecondUpdateCharacterBuff() {
  if (GetBuffType() != Type::Poison) return;
  Character& c = *m_pCharacter;
  c.SufferHp(m_fValue, false, false);
  // The damage above is dealt with or without a scene; only the floating text needs one.
  if (c.m_pPlayScene == nullptr) return;
  std::string text = "HP -";
  AppendPlain(text, m_fValue);
  c.m_pPlayScene->ShowUpStringEffect(c.GetTransform(), {0.0f, 1.2f}, {0.5f, 0.5f, 1.0f},
                                     {std::move(text), PlayScene_Controller::ShowUpMessageType::Normal},
                                     {0.973f, 0.0f, 0.0f, 1.0f}, {0.176f, 0.0f, 0.0f, 1.0f});
}

void Buff::SecondUpdateMonsterBuff() {
  if (GetBuffType() != Type::Poison || m_pMonster == nullptr) return;
  // Monsters take whole damage, so the fraction is cut: 2.9 deals 2. The character's tick passes
  // the float on unchanged.
  m_pMonster->SufferHp(static_cast<int>(m_fValue), false);
}

// --- counted uses ------------------------------------------------------------------------------------------

void Buff::CountBuff(float value) {
  // A limit of 0 means unlimited uses, so nothing is counted and the buff never ends through here.
  if (m_iConsumeValue == 0) return;
  m_fNowConsumeValue += value;
  if (m_pCharacter != nullptr) CountUpdateCharacterBuff();
  else CountUpdateMonsterBuff();
  // Tested after the sprite update. With 3 uses the shield shows its second sprite after one and
  // its third after two; the last use leaves the sprite alone and EndBuff hides the shield.
  if (m_fNowConsumeValue >= static_cast<float>(m_iConsumeValue)) EndBuff();
  RowUpdate();
}

void Buff::CountUpdateCharacterBuff() {
  if (GetBuffType() == Type::AttackShield) ShieldSpriteUpdate();
}

void Buff::ShieldSpriteUpdate() {
  if (m_pCharacter == nullptr) return;
  engine::GameObject* shield = m_pCharacter->m_pShieldObj.Get();
  if (shield == nullptr) return;
  // The count is cut to a whole number, so a partly spent use still counts as left: a limit of 3
  // with 1.5 spent gives 2.
  const int left = m_iConsumeValue - static_cast<int>(m_fNowConsumeValue);
  if (m_iConsumeValue == 0 || left > 2) SetObjectSprite(*shield, "ingame_buff_df3");
  else if (left == 2) SetObjectSprite(*shield, "ingame_buff_df2");
  else if (left == 1) SetObjectSprite(*shield, "ingame_buff_df1");
}

void Buff::RowUpdate() {
  // Only lasting buffs of a character in a scene get a list row, so for the others this does
  // nothing.
  if (engine::GameObject* row = m_pBuffUiObj.Get()) {
    if (auto* content = row->GetComponent<PlayScene_BuffListContent>()) {
      content->ValueUpdate();
      content->SliderUpdate();
    }
  }
}

// --- lookups ------------------------------------------------------------------------------------------------

bool Buff::ConditionCheck(int value) const {
  const int condition = m_pBuffData->m_iConditionValue;
  // A condition of -1 fits any value. Otherwise only the two "less" types can match, at or below
  // their threshold: a condition of 30 accepts 25 and refuses 40.
  if (condition == -1) return true;
  const Type type = m_pBuffData->m_eType;
  return (type == Type::HpLessAddBuff || type == Type::RpLessAddBuff) && condition >= value;
}

BuffPtr BuffRules::Find(const std::vector<BuffPtr>& list, BuffManager::Type type, int conditionValue, bool isLock) {
  for (const BuffPtr& buff : list) {
    // The first match in list order wins, and Add appends, so an earlier buff hides later ones of
    // its type. Use FindAll where they must add up.
    if (buff->Matches(type, conditionValue, isLock)) return buff;
  }
  return nullptr;
}

void BuffRules::FindAll(const std::vector<BuffPtr>& list, BuffManager::Type type, int conditionValue, bool isLock,
                        std::vector<BuffPtr>& out) {
  out.clear();
  for (const BuffPtr& buff : list) {
    if (buff->Matches(type, conditionValue, isLock)) out.push_back(buff);
  }
}

std::shared_ptr<std::vector<BuffPtr>> BuffRules::ResultList(std::shared_ptr<std::vector<BuffPtr>>& cache) {
  // The cached list is reused only when no caller still holds the previous result; otherwise a new
  // one is made, so a result being read isn't overwritten by a nested lookup.
  if (!cache || cache.use_count() > 1) cache = std::make_shared<std::vector<BuffPtr>>();
  return cache;
}

// --- the units' additions --------------------------------------------------------------------------------------

BuffPtr BuffRules::Add(UnitBase& unit, const Buff::RowPtr& row, float changeValue, bool isCharacter) {
  if (!row) return nullptr;
  // Rows whose values don't accrue keep to one running buff per type. Those that do accrue skip
  // this search and get a record of their own each time.
  if (!row->m_isValueAccrue) {
    for (const BuffPtr& running : unit.m_lBuffList) {
      if (running->GetBuffType() != row->m_eType || running->IsOneShot()) continue;
      // The running buff's row decides whether the newcomer is ignored, not the new row. The
      // caller gets null then, the same as for a missing row.
      if (running->m_pBuffData->m_iConsumeAccrueType == static_cast<int>(BuffManager::BuffConsumeAccrueType::Ignore)) {
        return nullptr;
      }
      // Returns before any UI is made, because the running buff keeps the list row and icon it
      // already has.
      running->Merge(row);
      return running;
    }
  }
  // A spare record is overwritten with a complete new Buff, so no timer, flag or row reference of
  // its former use carries over.
  BuffPtr buff = TakeSpareBuff(unit.m_lSpareBuffs);
  if (buff) {
    *buff = Buff(row, &unit, changeValue);
  } else {
    buff = std::make_shared<Buff>(row, &unit, changeValue);
  }
  PlayScene_Controller* scene = unit.m_pPlayScene;
  const bool lasting = row->m_iConsumeType != static_cast<int>(BuffManager::BuffConsumeType::OneShot);
  if (isCharacter && scene != nullptr) {
    engine::GameObject* grid = scene->m_pBuffGrid.Get();
    if (lasting && scene->m_pBuffContent && grid != nullptr) {
      engine::GameObject& obj = TakeOrMake(scene->m_lSpareBuffRows, *scene->m_pBuffContent, *grid, 0.8f);
      if (auto* content = obj.GetComponent<PlayScene_BuffListContent>()) content->Init(buff);
      buff->m_pBuffUiObj = obj;
    }
    scene->BuffGridReposition();
  }
  // Unlike the list row, the icon isn't limited to the character: monsters with a debuff grid get
  // one too.
  if (row->m_isDebuff && lasting && scene != nullptr && scene->m_pDebuffIcon) {
    if (engine::GameObject* grid = unit.m_pDebuffGrid.Get()) {
      engine::GameObject& icon = TakeOrMake(unit.m_lSpareDebuffIcons, *scene->m_pDebuffIcon, *grid, 0.6f);
      if (auto* component = icon.GetComponent<DebuffIcon>()) component->Init(row);
      // An icon made from the prefab or reused must be on its unit's layer to be drawn along with
      // it.
      icon.SetLayer(unit.GetGameObject().GetLayer());
      Reposition(grid);
    }
  }
  // Appended last, once the row and icon exist; the effect itself waits for the buff's first
  // UpdateBuff.
  unit.m_lBuffList.push_back(buff);
  return buff;
}

// Takes the buff off the screen and keeps its record for reuse. It doesn't touch m_lBuffList, so
// erasing the entry there is up to the caller; while it is still listed, its use count keeps Add
// from reusing it.
void BuffRules::Remove(UnitBase& unit, BuffPtr buff) {
  PlayScene_Controller* scene = unit.m_pPlayScene;
  if (buff->m_pBuffData->m_isDebuff) {
    if (engine::GameObject* grid = unit.m_pDebuffGrid.Get()) {
      for (engine::GameObject* child : grid->GetChildren()) {
        // Put-away icons stay in the grid as hidden children and must not match again.
        if (!child->IsActiveSelf()) continue;
        auto* icon = child->GetComponent<DebuffIcon>();
        // Icons are matched by row id, not by buff. Two buffs of the same row have equal icons, so
        // hiding the first one found and stopping there is enough.
        if (icon != nullptr && icon->m_pBuffData && icon->m_pBuffData->m_iId == buff->m_pBuffData->m_iId) {
          icon->m_pBuffData.reset();
          PutAway(*child, unit.m_lSpareDebuffIcons);
          Reposition(grid);
          break;
        }
      }
    }
  }
  if (engine::GameObject* row = buff->m_pBuffUiObj.Get()) {
    if (scene != nullptr) {
      // The hidden row must let go of the buff, or its hold would keep the record's use count
      // above 1 and TakeSpareBuff would pass it over.
      if (auto* content = row->GetComponent<PlayScene_BuffListContent>()) content->m_pBuff.reset();
      PutAway(*row, scene->m_lSpareBuffRows);
      scene->BuffGridReposition();
    } else {
      // Spare rows are kept by the scene, so without one the row can't be stored and is destroyed.
      unit.DestroyObj(*row);
    }
    buff->m_pBuffUiObj.Reset();
  }
  // A record that lookups or a row still hold is skipped by Add until they let it go; the
  // kept ones are few, as many as a unit has buffs at a time.
  if (unit.m_lSpareBuffs.size() < kKeptBuffRecords) unit.m_lSpareBuffs.push_back(std::move(buff));
}

// --- the debuff icon ----------------------------------------------------------------------------------------------

void DebuffIcon::Init(std::shared_ptr<const BuffManager::buffData> buffData) {
  m_pBuffData = std::move(buffData);
  // With no row the old sprite stays; callers pass a row whenever the icon is to be shown.
  if (!m_pBuffData) return;
  WithPrefixedName("ingame_buff_", m_pBuffData->m_strResName,
                   [this](std::string_view name) { SetObjectSprite(GetGameObject(), name); });
}

// --- the monsters' overrides -------------------------------------------------------------------------------------

BuffPtr Monster::GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock) {
  // Monsters have no locked buffs to offer, so a request for one finds nothing whatever the list
  // holds.
  if (isLock) return nullptr;
  return BuffRules::Find(m_lBuffList, buffType, conditionValue, false);
}

std::shared_ptr<std::vector<BuffPtr>> Monster::GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock) {
  auto list = BuffRules::ResultList(m_pBuffListCache);
  if (isLock) {
    // The cached list may still hold an earlier answer, so it is emptied. Callers get an empty
    // list here, not null.
    list->clear();
  } else {
    BuffRules::FindAll(m_lBuffList, buffType, conditionValue, false, *list);
  }
  return list;
}

void Monster::AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue) {
  // The false keeps monster buffs out of the player's buff list, and the returned record isn't
  // passed on, so a caller can't tell a merged or ignored buff from a new one.
  BuffRules::Add(*this, buffData, changeValue, false);
}
