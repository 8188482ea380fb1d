// Reading a server reward list into the reward queue. Each element is applied by its type
// as it is read, so an error in one element leaves the ones before it applied and queued.

#include <memory>
#include <string>
#include <utility>

#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"

namespace {

/// The member `key` of a reward element; missing is a JsonError (a null value is
/// rejected by the caller's reader).
TolvyJson::JsonObjectPtr RequireMember(const TolvyJson::JsonObjectCollection& element, const char* key) {
  TolvyJson::JsonObjectPtr member = element.Item(key);
  if (!member) {
    throw TolvyJson::JsonError(std::string("reward member \"") + key + "\" is missing");
  }
  return member;
}

}  // namespace

void RewardManager::ParseRewardData(const std::shared_ptr<TolvyJson::JsonArrayCollection>& rewards) {
  // The queue holds only the last list: entries the panel has not shown yet are dropped,
  // also when the list turns out to be missing.
  m_lParseRewardDataList.clear();
  m_isGoldSynced = false;
  m_isRubySynced = false;
  m_isPayRubySynced = false;
  if (!rewards) {
    throw TolvyJson::JsonError("reward list is missing");
  }
  for (int i = 0; i < rewards->Count(); ++i) {
    const auto element = TolvyJson::RequireObject(rewards->Item(i), "reward");
    const std::int32_t type = TolvyJson::ReadInt(*element, "type");
    const std::int32_t refId = TolvyJson::ReadInt(*element, "refId");
    const TolvyJson::JsonObjectPtr ref = RequireMember(*element, "ref");
    // A citizen comes as an object; its JSON text is the amount. Every other amount is
    // the decimal text of the value.
    std::string amount = type == static_cast<std::int32_t>(Type::Character)
                             ? ref->ToString()
                             : TolvyJson::ToText(ref->GetValue(), "ref");

    switch (static_cast<Type>(type)) {
      case Type::PrepareBuff:
        ParsePrepareBuffReward(refId, TolvyJson::ParseIntText(amount, "ref"));
        break;
      case Type::Character:
        ParseCharacterReward(amount);
        break;
      case Type::Item:
        ParseItemReward(refId, TolvyJson::ParseIntText(amount, "ref"));
        break;
      default:
        break;
    }

    auto entry = std::make_shared<RewardData>();
    entry->m_eType = static_cast<Type>(type);
    entry->m_iRefId = refId;
    entry->m_strRef = std::move(amount);
    m_lParseRewardDataList.push_back(std::move(entry));
  }
}
