#pragma once
// The exploring character: the citizen the player steers through the stages.
//
// Sections: TileState, the UnitBase overrides, damage (HP, RP, shields, avoidance),
// stun / invincibility / blink, speed and tile forces, pickups, death, revival, walk-out.
//
// One character exists per run. The driver sets its scene, an empty buff list and its
// citizen record before the object starts.

#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "explore/ShowUpMessage.h"
#include "explore/StageObjects.h"
#include "explore/UnitBase.h"
#include "model/CharacterManager.h"

class Character : public UnitBase {
 public:
  enum class TileState : int {
    Normal = 0, Slide = 1, Safe = 2, AddForceDown = 3, AddForceUp = 4, AddForceRight = 5, AddForceLeft = 6
  };

  Character();
  ~Character() override;

  void Start() override;
  /// Reads the maximum HP and RP, the speed, the carry limit, the avoidance and the HP and
  /// RP of the citizen record, once; the stage calls it before it gives the prepare buffs,
  /// so that a buff acts on the citizen's own figures. Start calls it otherwise.
  void InitFromRecord();
  void OnDestroy() override;

  // --- UnitBase overrides ---------------------------------------------------------------
  BuffPtr GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  std::shared_ptr<std::vector<BuffPtr>> GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  /// Adds a buff of the row, or merges it into a running buff of its kind (Buff.h).
  void AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue) override;
  void UnitUpdate() override;
  void Move(engine::Vector2 dir) override;
  void SetNowSpeed(float speed) override;
  float GetNowSpeed() override;
  void SetUnitState(UnitState state) override;
  void SetHp(float value) override;

  // --- damage and recovery ------------------------------------------------------------------
  void SufferHp(float damage, bool isAction, bool isAvoid);
  void SufferRp(float damage);
  float GetRp() const { return m_fRp; }
  void SetRp(float value);
  float GetMaxRp() const { return m_fMaxRp; }
  void SetMaxRp(float rp) { m_fMaxRp = rp; }
  void StartRevival(float hp, float rp);

  // --- state sequences ----------------------------------------------------------------------
  void StartStun(float time);
  void StartInvincible(float time);
  void StartLoopTweenAlpha(float value, float delay);
  void EndLoopTweenAlpha();
  /// Walks out of the expedition through the exit (true) or back through the entry.
  void MoveEnd(bool isEnd);

  // --- pickups --------------------------------------------------------------------------------
  void GetItem(int itemId, int count);
  void GetGold(int gold);
  void GetRuby(int ruby);
  void GetCitizen(std::shared_ptr<CharacterManager::CharacterOwn> character);
  void GetBuffPack(int buffPackId);

  // --- plain accessors --------------------------------------------------------------------------
  BoxObj* GetNowBox() const { return m_pNowGetBox.Get(); }
  void SetNowBox(BoxObj* box) { m_pNowGetBox = box; }
  AdBoxObj* GetNowAdBox() const { return m_pNowGetAdBox.Get(); }
  void SetNowAdBox(AdBoxObj* box) { m_pNowGetAdBox = box; }
  CharacterObj* GetNowRescueCharacter() const { return m_pNowRescueCharacter.Get(); }
  void SetNowRescueChracter(CharacterObj* character) { m_pNowRescueCharacter = character; }
  TileState GetTileState() const { return m_eTileState; }
  void SetTileState(TileState state) { m_eTileState = state; }
  int GetItemMaxCount() const { return m_iItemMaxCnt; }
  void SetMoveLock(bool isLock) { m_isMoveLock = isLock; }
  bool IsMoveLock() const { return m_isMoveLock; }
  /// True when a buff of that kind is active and not ended.
  bool IsExistBuff(BuffManager::Type buffType);
  /// The activation popup of a buff row over the character.
  void ActiveBuffEffect(const BuffManager::buffData& buffData);
  /// The conditional grants of `kind` (HpLessAddBuff or RpLessAddBuff) after an HP or RP
  /// change, then the buff upkeep.
  void ConditionBuffCheck(BuffManager::Type kind);

  /// The mood face last set ("nomal", "angry", "sad").
  const std::string& GetMood() const { return m_strMood; }
  /// The head bone's tilt after the last Move.
  float GetHeadTilt() const { return m_fHeadTilt; }
  /// True while the body and hit-area colliders are on.
  bool IsCollidersOn() const { return m_isCollidersOn; }

  // --- fields in the character's order --------------------------------------------------------
  float m_fMaxRp = 0.0f;
  float m_fRp = 0.0f;
  engine::Ref<AdBoxObj> m_pNowGetAdBox;
  engine::Ref<BoxObj> m_pNowGetBox;
  engine::Ref<CharacterObj> m_pNowRescueCharacter;
  engine::CoroutineHandle m_cStunCoroutine;
  engine::CoroutineHandle m_cInvincibleCoroutine;
  TileState m_eTileState = TileState::Normal;
  int m_iItemMaxCnt = 0;
  int m_iAvoid = 0;
  std::shared_ptr<CharacterManager::CharacterOwn> m_pCharacterOwn;
  bool m_isInvincible = false;
  bool m_isDamageShield = false;
  bool m_isMoveLock = false;
  bool m_isRecordRead = false;
  engine::tween::TweenHandle m_pAlphaDGTween;
  engine::tween::TweenHandle m_pActiveBuffSeq;
  /// The buff-activation popup (children "TextMesh" and "Img"), set on the object.
  engine::Ref<engine::GameObject> m_pActiveBuff;

 private:
  void SetMood(const std::string& mood);
  void SetCollidersOn(bool on);
  void StartDeath();
  void HeadTilt();
  void ShowText(const std::string& text, ShowUpMessageType messageType, float r, float g, float b,
                float orR, float orG, float orB);
  /// Plays the popup for every unlocked match of a lookup whose row shows one, unless the
  /// buff is being found over and over (see the definition).
  void PopupFound(Buff& buff);
  engine::Coroutine StunRoutine(float time);
  engine::Coroutine InvincibleRoutine(float time);
  engine::Coroutine RevivalRoutine(float hp, float rp);

  std::string m_strMood = "nomal";
  /// The row whose activation popup shows now.
  int m_iActiveBuffPopupId = 0;
  float m_fHeadTilt = 0.0f;
  bool m_isCollidersOn = true;
  engine::tween::TweenHandle m_kWalkOut;
};
