#pragma once
// Owned characters and the character catalogue.
//
// Sections:
//   CharacterBaseData - identity and base abilities of a character
//   CharacterOwn      - one character owned by the player (or shown in a battle)
//   list aliases      - the shared lists the profile and the lobby hold
//
// Only the record types live here so far; the catalogue of the character tables joins them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CharacterManager {
 public:
  /// Identity and base abilities of a character, without equipment.
  class CharacterBaseData {
   public:
    std::string m_strName;
    std::int32_t m_iRareType = 0;
    std::int32_t m_iSexType = 0;
    std::int32_t m_iSkinColorId = 0;
    std::int32_t m_iHairId = 0;
    std::int32_t m_iFaceId = 0;
    std::int32_t m_iJobId = 0;
    /// 1 mutant, 2 citizen; 0 for a freshly generated base until its creator sets it.
    std::int32_t m_iGrade = 0;
    std::int32_t m_iCon = 0;
    std::int32_t m_iDex = 0;
    std::int32_t m_iStr = 0;
    std::int32_t m_iLuck = 0;
    /// For a mutant, the number of cure steps it needs before it becomes a citizen.
    std::int32_t m_iStartPollutionLevel = 0;
  };

  class CharacterOwn;
  using CharacterOwnPtr = std::shared_ptr<CharacterOwn>;
  using CharacterOwnList = std::vector<CharacterOwnPtr>;
  /// Lists are shared by reference between the profile, the hand-over into the lobby and
  /// the tutorial, so they are held through a shared pointer.
  using CharacterOwnListPtr = std::shared_ptr<CharacterOwnList>;

  /// One citizen or mutant owned by the player. Records are shared between lists.
  class CharacterOwn {
   public:
    /// Server serial; -1 for the tutorial's local citizen.
    std::int32_t m_iId = 0;
    /// Identity and base abilities; always present.
    std::unique_ptr<CharacterBaseData> m_pData = std::make_unique<CharacterBaseData>();
    /// 0 not waiting to report, 1 in the report queue, 2 just entered it.
    std::int32_t m_iExploreWaitType = 0;
    bool m_isBattleEnb = false;
    std::int32_t m_iBattleIndex = 0;
    /// Characters rescued on an expedition and carried back by this citizen.
    CharacterOwnList m_lRescueCharacter;
    std::int32_t m_iPlusExp = 0;
    std::int32_t m_iHp = 0;
    std::int32_t m_iPlusHp = 0;
    std::int32_t m_iProductItemRecipeId = 0;
    std::int32_t m_iRp = 0;
    std::int32_t m_iNamedId = 0;
    std::int32_t m_iCureCount = 0;
    bool m_isSlotStart = false;
    /// Server time (s) at which the current room task started.
    std::int64_t m_iSlotStartTime = 0;
    std::int32_t m_iDesireId = 0;
    std::int32_t m_iDesireCnt = 0;
    std::int32_t m_iLastQuestId = 0;
    float m_fBattleTimer = 0.0f;

    std::int32_t GetExp() const { return m_iExp; }
    void SetExp(std::int32_t exp) { m_iExp = exp; }

   private:
    std::int32_t m_iExp = 0;
  };
};
