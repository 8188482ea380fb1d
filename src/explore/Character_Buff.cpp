// The exploring character's buffs: lookups with the activation popup, additions and merges,
// the conditional grants after HP and RP changes, and the popup itself.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "explore/Character.h"
#include "frame/LanguageManager.h"
#include "frame/TextMeshOutLine.h"

// --- lookups ---------------------------------------------------------------------------------

namespace {

/// The popup's whole sequence: up, hold, down.
constexpr double kActiveBuffPopupSeconds = 0.2 + 1.5 + 0.2;

}  // namespace

void Character::PopupFound(Buff& buff) {
  if (buff.m_isLock || !buff.m_pBuffData->m_isActiveEffectShow) return;
  // A lookup that repeats every step (the speed buffs) would restart the popup each time, so
  // it would never be seen, and two such buffs would take it from each other at every step.
  // A buff found again within a popup's length of its last finding is one finding going on:
  // its popup is not played again. Found after a longer pause (a use such as a rescue or a
  // hit), it plays again.
  const double now = engine::Time::GameTimeExact();
  const bool goingOn = now - buff.m_dPopupFoundTime < kActiveBuffPopupSeconds;
  buff.m_dPopupFoundTime = now;
  if (goingOn) return;
  // A popup of the same row that is still showing goes on (two buffs of a stacking row).
  if (m_pActiveBuffSeq.IsActive() && m_iActiveBuffPopupId == buff.m_pBuffData->m_iId) return;
  ActiveBuffEffect(*buff.m_pBuffData);
}

BuffPtr Character::GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock) {
  BuffPtr found = BuffRules::Find(m_lBuffList, buffType, conditionValue, isLock);
  if (found) PopupFound(*found);
  return found;
}

std::shared_ptr<std::vector<BuffPtr>> Character::GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock) {
  auto list = BuffRules::ResultList(m_pBuffListCache);
  BuffRules::FindAll(m_lBuffList, buffType, conditionValue, isLock, *list);
  for (const BuffPtr& buff : *list) PopupFound(*buff);
  return list;
}

void Character::AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue) {
  BuffRules::Add(*this, buffData, changeValue, true);
}

bool Character::IsExistBuff(BuffManager::Type buffType) {
  for (const BuffPtr& buff : m_lBuffList) {
    if (!buff->m_isEnd && buff->m_isActive && buff->GetBuffType() == buffType) return true;
  }
  return false;
}

// --- conditional grants ------------------------------------------------------------------------

void Character::ConditionBuffCheck(BuffManager::Type kind) {
  const bool hp = kind == BuffManager::Type::HpLessAddBuff;
  const float now = hp ? GetHp() : m_fRp;
  const float max = hp ? GetMaxHp() : m_fMaxRp;
  // Percent of the maximum, fraction dropped; a unit without a maximum counts as 0 %.
  const int percent = max > 0.0f ? static_cast<int>(now * 100.0f / max) : 0;
  if (!m_lBuffList.empty()) {
    auto fire = GetBuffList(kind, percent, false);
    for (const BuffPtr& buff : *fire) {
      buff->m_isLock = true;
      buff->CountBuff(1.0f);
      const auto grant = BuffManager::GetInst().GetBuffData(static_cast<std::int32_t>(buff->m_fValue));
      if (!grant) {
        engine::LogHub::LogError("table error: buff " + std::to_string(buff->m_pBuffData->m_iId) + " grants buff " +
                                 std::to_string(static_cast<std::int32_t>(buff->m_fValue)) + ", which has no row");
        continue;
      }
      AddBuff(grant, 0.0f);
    }
    fire.reset();
    auto locked = GetBuffList(kind, percent, true);
    for (const BuffPtr& buff : *locked) {
      if (now > static_cast<float>(buff->m_iConsumeValue)) buff->m_isLock = false;
    }
  }
  UpdateBuff();
}

// --- the activation popup ----------------------------------------------------------------------------

void Character::ActiveBuffEffect(const BuffManager::buffData& buffData) {
  m_pActiveBuffSeq.Kill();
  engine::GameObject* popup = m_pActiveBuff.Get();
  if (popup == nullptr) return;
  // The popup keeps the name and picture of the buff it showed last: the same buff again
  // needs neither looked up.
  const bool sameBuff = m_iActiveBuffPopupId == buffData.m_iId;
  m_iActiveBuffPopupId = buffData.m_iId;
  popup->SetActive(true);
  popup->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (engine::GameObject* text = popup->FindChild("TextMesh")) {
    auto* label = text->GetComponent<engine::ui::Label>();
    if (label != nullptr && !sameBuff) {
      label->SetText(LanguageManager::GetInst().GetText("BUFF_NAME_" + std::to_string(buffData.m_iId)));
    }
    if (auto* outline = text->GetComponent<TextMeshOutLine>()) {
      outline->Init();
      outline->SetTextColor({1.0f, 0.6f, 0.0f, 1.0f});
      outline->SetOutLineColor({0.33f, 0.18f, 0.0f, 1.0f});
    }
  }
  if (engine::GameObject* img = popup->FindChild("Img"); img != nullptr && !sameBuff) {
    WithBuffItemSprite(buffData.m_strResName, [img](std::string_view name) { SetObjectSprite(*img, name); });
  }
  // The popup is a child of this character, whose OnDestroy kills the sequence: a plain
  // pointer serves, and fits in the callback's own storage.
  m_pActiveBuffSeq = engine::tween::NewSequence()
                         .Append(engine::tween::Scale(*popup, 0.6f, 0.2f))
                         .AppendInterval(1.5f)
                         .Append(engine::tween::Scale(*popup, 0.0f, 0.2f))
                         .AppendCallback([popup] { popup->SetActive(false); });
}
