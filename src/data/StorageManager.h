#pragma once
// The client's copy of the mailbox: the posts of the last "post/gets" reply, the posts
// deleted in the open mailbox that still have to be sent, and the two post counters that
// decide whether the mailbox must be fetched again.
//
// Sections:
//   StorageType     - the kinds of post, with the numbers that replies use
//   StorageData     - one post
//   StorageManager  - the singleton: the lists, the counters and the reply readers
//                     (StorageManager_Posts.cpp)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TolvyJson {
class JsonObjectCollection;
class PlainMap;
}  // namespace TolvyJson

/// The mailbox. A plain lazily created singleton; `m_iOldStorageCount` equals
/// `m_iNowStorageCount` exactly when the local post list is taken to be current.
class StorageManager {
 public:
  /// Kind of a post ("type"); other values show an empty row.
  enum class StorageType : std::int32_t {
    Message = 1,
    BossClearGachaBox = 2,
    PvPResult = 3,
    DailyReward = 4,
    OfferwallAdReward = 5,
  };

  /// One post of the mailbox.
  class StorageData {
   public:
    /// The post's serial ("srl").
    std::int32_t m_iId = 0;
    /// A `StorageType` code ("type").
    std::int32_t m_iStorageType = 0;
    /// Sender's player serial ("sendUserSrl").
    std::int32_t m_iSendUserSrl = 0;
    /// Sender's name; "" when the reply gives null.
    std::string m_strSendUserName;
    /// Message text; "" when the reply gives null.
    std::string m_strMemo;
    /// The post's reward {"type", "refId", "ref"} as the reply's member object; null when
    /// the reply gives null.
    std::shared_ptr<TolvyJson::JsonObjectCollection> m_jReward;
    /// Extra data: for a raid result the reply's "ref" object (with "isWin" and the raid
    /// data), for a daily reward a new object {"day": n}; null for other kinds.
    std::shared_ptr<TolvyJson::JsonObjectCollection> m_jRef;
    /// When the post was made, server time in seconds ("regTs").
    std::int32_t m_iRegTs = 0;
  };

  using StorageDataPtr = std::shared_ptr<StorageData>;

  static StorageManager& GetInst();
  static void Destroy();

  /// Reply of "post/gets": replaces the post list by the reply's "posts" in order. Every
  /// post element must have all eight members ("srl", "type", "sendUserSrl",
  /// "sendUserName", "memo", "reward", "ref", "regTs"), null values allowed where a post
  /// may lack them; a missing member or a non-integer number is a JsonError, and the posts
  /// built before it stay.
  void ParseGetStorageData(const TolvyJson::JsonObjectCollection& data);
  /// Reply of "post/reward" {"srl"}: when the list has the post of the request's serial,
  /// applies the reply's "rewards" (RewardManager::ParseRewardData) and removes the post;
  /// lowers `m_iOldStorageCount` by 1 in any case. `data` may be null when no post is
  /// found; the reward list is read only for a found post.
  void ParseRewardStorageData(const std::shared_ptr<TolvyJson::JsonObjectCollection>& data,
                              const TolvyJson::PlainMap& request);
  /// Reply of "post/removes": removes the queued posts from the list, lowers
  /// `m_iOldStorageCount` by the number of queued serials and empties
  /// `m_lDeleteStorageIdList`. Until then a deleted post stays listed (the mailbox hides it).
  void ParseDeleteStorageData();

  /// The posts in the order of the last "post/gets" reply, less those received or
  /// deleted since.
  std::vector<StorageDataPtr> m_lStorageDataList;
  /// Serials of posts deleted in the open mailbox and not yet removed by "post/removes"; a
  /// refused removal empties it, so the posts show again.
  std::vector<std::int32_t> m_lDeleteStorageIdList;
  /// The server's post count that the local list stands for.
  std::int32_t m_iOldStorageCount = 0;
  /// The post count that the server reports in every reply's "global" block ("postCnt").
  std::int32_t m_iNowStorageCount = 0;

 private:
  static std::unique_ptr<StorageManager> s_pInstance;
};
