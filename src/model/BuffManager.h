#pragma once
// Buffs and the pre-expedition buff stock. So far only the stock: the prepare-buff rows with
// the player's count of each, and the readers that the login reply and the "global" block
// use. The buff and buff-pack catalogues join here with the buff rules.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TolvyJson {
class JsonObjectCollection;
}

class BuffManager {
 public:
  /// One "prepare_buffs" row and the player's stock of it.
  class PrepareBuff {
   public:
    std::int32_t m_iId = 0;
    /// Sprite name of its icon.
    std::string m_strResName;
    /// The player's stock; 0 when loaded.
    std::int32_t m_iCount = 0;
  };

  static BuffManager& GetInst();
  static void Destroy();

  /// The first prepare-buff row with that id, or null.
  std::shared_ptr<PrepareBuff> GetPrepareBuffData(std::int32_t id) const;
  /// Sets stocks from an object {prepare buff id as decimal text: count}, member by member
  /// in order; an id without a row is ignored, rows not named keep their stock. A member
  /// name or value that is not an integer is a JsonError; the stock is then left as it
  /// was before the call.
  void ParsePrepareBuff(const TolvyJson::JsonObjectCollection& datas);
  /// Every stock = 0.
  void ParsePrepareBuffClear();

  std::vector<std::shared_ptr<PrepareBuff>> m_lPrepareBuffDataList;
  /// The prepare-buff ids chosen for the expedition under way.
  std::vector<std::int32_t> m_lSelectPrepareBuffIds;

 private:
  static std::unique_ptr<BuffManager> s_pInstance;
};
