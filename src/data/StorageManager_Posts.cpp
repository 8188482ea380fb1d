// The reply readers of the mailbox: fetching the posts, receiving one, and the
// acknowledgement of the deleted ones.

#include <memory>
#include <string>
#include <utility>

#include "data/RewardManager.h"
#include "data/StorageManager.h"

#include <algorithm>
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"

namespace {

using TolvyJson::JsonObjectCollection;
using TolvyJson::JsonObjectPtr;

/// The member `key` of a post element; a post must carry all its members, null or not.
JsonObjectPtr RequirePostMember(const JsonObjectCollection& post, const char* key) {
  JsonObjectPtr member = post.Item(key);
  if (!member) {
    throw TolvyJson::JsonError(std::string("post member \"") + key + "\" is missing");
  }
  return member;
}

/// True when the member holds a JSON null.
bool IsNull(const JsonObjectPtr& member) { return member->GetValue().IsNull(); }

/// A text member, "" for null.
std::string TextOrEmpty(const JsonObjectCollection& post, const char* key) {
  const JsonObjectPtr member = RequirePostMember(post, key);
  return IsNull(member) ? std::string() : TolvyJson::ToText(member->GetValue(), key);
}

/// An integer member, read through its text; null is an error.
std::int32_t PostInt(const JsonObjectCollection& post, const char* key) {
  return TolvyJson::ToInt(RequirePostMember(post, key)->GetValue(), key);
}

StorageManager::StorageDataPtr BuildPost(const JsonObjectCollection& element) {
  auto post = std::make_shared<StorageManager::StorageData>();
  post->m_iId = PostInt(element, "srl");
  post->m_iStorageType = PostInt(element, "type");
  post->m_iSendUserSrl = PostInt(element, "sendUserSrl");
  post->m_strSendUserName = TextOrEmpty(element, "sendUserName");
  post->m_strMemo = TextOrEmpty(element, "memo");

  // The reward and a raid result's ref are kept as the reply's objects; a value of
  // another kind keeps nothing.
  post->m_jReward = TolvyJson::AsObject(RequirePostMember(element, "reward"));

  const JsonObjectPtr ref = RequirePostMember(element, "ref");
  if (!IsNull(ref)) {
    switch (static_cast<StorageManager::StorageType>(post->m_iStorageType)) {
      case StorageManager::StorageType::DailyReward: {
        auto day = std::make_shared<JsonObjectCollection>();
        day->Add(std::make_shared<TolvyJson::JsonNumericValue>("day", TolvyJson::ToInt(ref->GetValue(), "ref")));
        post->m_jRef = std::move(day);
        break;
      }
      case StorageManager::StorageType::PvPResult:
        post->m_jRef = TolvyJson::AsObject(ref);
        break;
      default:
        break;
    }
  }

  post->m_iRegTs = PostInt(element, "regTs");
  return post;
}

}  // namespace

void StorageManager::ParseGetStorageData(const JsonObjectCollection& data) {
  m_lStorageDataList.clear();
  const auto posts = TolvyJson::ReadArray(data, "posts");
  for (int i = 0; i < posts->Count(); ++i) {
    m_lStorageDataList.push_back(BuildPost(*TolvyJson::RequireObject(posts->Item(i), "post")));
  }
}

void StorageManager::ParseRewardStorageData(const std::shared_ptr<JsonObjectCollection>& data,
                                            const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainValue* srlValue = request.Find("srl");
  if (srlValue == nullptr) {
    throw TolvyJson::JsonError("request member \"srl\" is missing");
  }
  const std::int32_t srl = TolvyJson::ToInt(*srlValue, "srl");
  for (auto it = m_lStorageDataList.begin(); it != m_lStorageDataList.end(); ++it) {
    if (*it && (*it)->m_iId == srl) {
      if (!data) {
        throw TolvyJson::JsonError("post reward reply has no \"ret\"");
      }
      RewardManager::GetInst().ParseRewardData(TolvyJson::ReadArray(*data, "rewards"));
      m_lStorageDataList.erase(it);
      break;
    }
  }
  --m_iOldStorageCount;
}

void StorageManager::ParseDeleteStorageData() {
  // The posts leave the list only now that the server has removed them.
  std::erase_if(m_lStorageDataList, [this](const StorageDataPtr& post) {
    return post && std::find(m_lDeleteStorageIdList.begin(), m_lDeleteStorageIdList.end(), post->m_iId) !=
                       m_lDeleteStorageIdList.end();
  });
  m_iOldStorageCount -= static_cast<std::int32_t>(m_lDeleteStorageIdList.size());
  m_lDeleteStorageIdList.clear();
}
