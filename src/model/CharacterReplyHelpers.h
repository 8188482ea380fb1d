#pragma once
// Helpers shared by the citizen reply handlers (CharacterManager_Replies.cpp and
// CharacterManager_ExploreReplies.cpp): checked request-map readers, searches by serial and
// the door queue. Internal to those files.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"

namespace characterreplies {

using CharacterOwn = CharacterManager::CharacterOwn;
using CharacterOwnPtr = CharacterManager::CharacterOwnPtr;
using CharacterOwnList = CharacterManager::CharacterOwnList;

/// A request member; missing is a JsonError.
inline const TolvyJson::PlainValue& RequestValue(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is missing");
  }
  return *value;
}
inline std::int32_t RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  return TolvyJson::ToInt(RequestValue(request, key), key);
}
inline bool RequestBool(const TolvyJson::PlainMap& request, std::string_view key) {
  return TolvyJson::ToBool(RequestValue(request, key), key);
}
inline std::string RequestText(const TolvyJson::PlainMap& request, std::string_view key) {
  return TolvyJson::ToText(RequestValue(request, key), key);
}
inline const TolvyJson::PlainList& RequestList(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainListPtr& list = RequestValue(request, key).GetList();
  if (!list) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is not a list");
  }
  return *list;
}

/// The request's "items": a list of [item id, count] lists, read whole.
inline std::vector<std::pair<std::int32_t, std::int32_t>> RequestPairs(const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainList& list = RequestList(request, "items");
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  pairs.reserve(list.Size());
  for (const TolvyJson::PlainValue& element : list) {
    const TolvyJson::PlainListPtr& pair = element.GetList();
    if (!pair || pair->Size() < 2) {
      throw TolvyJson::JsonError("request member \"items\" holds an entry that is not an (id, count) pair");
    }
    pairs.emplace_back(TolvyJson::ToInt(pair->At(0), "items id"), TolvyJson::ToInt(pair->At(1), "items count"));
  }
  return pairs;
}

/// The position of the first record of that serial in the list, or end.
inline CharacterOwnList::iterator FindBySrl(CharacterOwnList& list, std::int32_t srl) {
  return std::find_if(list.begin(), list.end(), [srl](const CharacterOwnPtr& c) { return c && c->m_iId == srl; });
}

/// The first record of that serial in the list, or null.
inline CharacterOwnPtr FindRecord(CharacterOwnList& list, std::int32_t srl) {
  const auto found = FindBySrl(list, srl);
  return found == list.end() ? nullptr : *found;
}

/// Leaving the door queue: the first entry of that serial is removed and every entry
/// behind it walks up (wait type 2); with no such entry, every entry gets wait type 2.
inline void LeaveDoorQueue(CharacterOwnList& queue, std::int32_t srl) {
  const auto found = FindBySrl(queue, srl);
  auto behind = queue.begin();
  if (found != queue.end()) {
    behind = queue.erase(found);
  }
  for (auto it = behind; it != queue.end(); ++it) {
    if (*it) (*it)->m_iExploreWaitType = 2;
  }
}

}  // namespace characterreplies
