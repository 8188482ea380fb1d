/*
 * Runs a real lobby on sample data and turns the server actions its panels call into lines of text
 * that a test can compare. SetUp fills the managers, the test then adjusts citizens, gold or
 * items, and StartLobby builds the scene from that state and swaps in the recorder. From there a
 * test taps and reads widgets by their path and checks either the managers or the recorded calls.
 * The managers are singletons shared by the fixture, the lobby and the test body, so whatever the
 * first frame should see has to be set before StartLobby.
 */
#pragma once
// A lobby scene for the panel tests: the sample tables of content/tables loaded, a shelter
// of the sample floors, citizens made in the test, and the real lobby builder. The UI is
// driven through the UI driver (taps through the hit test), frames are 1/64 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiDriver.h"
#include "frame/PopupActions.h"
#include "frame/SceneTransManager.h"
#include "game/LobbySceneBuilder.h"
#include "game/OkCancelActions.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/archive/TextArchive.h"
#include "support/SceneFrameFixture.h"
#include "support/TestPaths.h"

namespace paneltest {

/// The lobby's server actions, recording what the panels ask for instead of posting.
class RecordingWebRequest : public LobbyScene_WebRequest {
 public:
  void ExploreStart(int playType) override { m_lCalls.push_back("ExploreStart " + std::to_string(playType)); }
  void AutoExploreStart(int srl, int themaId, int type) override {
    // Arguments follow in declaration order, one space apart: srl 1, thema 100, type 2 gives
    // "AutoExploreStart 1 100 2".
    m_lCalls.push_back("AutoExploreStart " + std::to_string(srl) + " " + std::to_string(themaId) + " " +
                       std::to_string(type));
  }
  void UnlockMap(int id) override { m_lCalls.push_back("UnlockMap " + std::to_string(id)); }
  void ExploreReturn() override { m_lCalls.push_back("ExploreReturn"); }
  void RoomSlotEntry(bool isSelectSlot) override { m_lCalls.push_back(std::string("RoomSlotEntry ") + (isSelectSlot ? "1" : "0")); }
  void RoomSlotExit(bool isDirect, bool isAccel) override {
    // Flags are written as 1 or 0, so a direct exit without acceleration reads "RoomSlotExit 1 0".
    m_lCalls.push_back(std::string("RoomSlotExit ") + (isDirect ? "1" : "0") + (isAccel ? " 1" : " 0"));
  }
  void ProductItem(bool isAccel, int recipeId) override {
    m_lCalls.push_back(std::string("ProductItem ") + (isAccel ? "1 " : "0 ") + std::to_string(recipeId));
  }
  void UpgradeFloor() override { m_lCalls.push_back("UpgradeFloor"); }
  void RepairGateReq() override { m_lCalls.push_back("RepairGateReq"); }
  void SellItems(const std::vector<std::pair<int, int>>& items, int srl) override { Bundle("SellItems", items, srl); }
  void FuelItmes(const std::vector<std::pair<int, int>>& items, int srl) override { Bundle("FuelItmes", items, srl); }
  void InventoryLevelUp() override { m_lCalls.push_back("InventoryLevelUp"); }
  void EquipItem(int srl, int itemType, int itemId, bool isUnEquip) override {
    // The last word is the inverse of the flag's name: isUnEquip true ends in "off", false in
    // "on".
    m_lCalls.push_back("EquipItem " + std::to_string(srl) + " " + std::to_string(itemType) + " " + std::to_string(itemId) +
                       (isUnEquip ? " off" : " on"));
  }
  void DecomposeItem(int itemId) override { m_lCalls.push_back("DecomposeItem " + std::to_string(itemId)); }
  void MarketBuy(int marketId) override { m_lCalls.push_back("MarketBuy " + std::to_string(marketId)); }
  void MarketBuy(int marketId, const std::string& verify) override {
    // Both overloads record under the same name and differ only in the tail. Even an empty verify
    // leaves a trailing space, so "MarketBuy 3 " still differs from the "MarketBuy 3" of the other
    // overload.
    m_lCalls.push_back("MarketBuy " + std::to_string(marketId) + " " + verify);
  }
  void ProductItemStart(int recipeId) override { m_lCalls.push_back("ProductItemStart " + std::to_string(recipeId)); }
  void RemoveCharacter(const std::vector<int>& srls, int type) override {
    // The word "type" separates the list of any length from the last argument: srls 3 and 5 with
    // type 1 give "RemoveCharacter 3 5 type 1", an empty list "RemoveCharacter type 1".
    std::string call = "RemoveCharacter";
    for (const int srl : srls) call += " " + std::to_string(srl);
    m_lCalls.push_back(call + " type " + std::to_string(type));
  }
  void GoldLevelUp(int srl, int failCount) override {
    m_lCalls.push_back("GoldLevelUp " + std::to_string(srl) + " " + std::to_string(failCount));
  }
  void ChangeCharacterName(int srl, const std::string& name) override {
    m_lCalls.push_back("ChangeCharacterName " + std::to_string(srl) + " " + name);
  }
  void RpCure(int srl, int type) override { m_lCalls.push_back("RpCure " + std::to_string(srl) + " " + std::to_string(type)); }
  void DesireClear(int srl) override { m_lCalls.push_back("DesireClear " + std::to_string(srl)); }
  void BanishPointGacha() override { m_lCalls.push_back("BanishPointGacha"); }
  void ChallengeRewardGet(int themaId, int rewardId) override {
    m_lCalls.push_back("ChallengeRewardGet " + std::to_string(themaId) + " " + std::to_string(rewardId));
  }
  void AutoExploreUpdate(const std::vector<MapManager::AutoExploreInfo>& list, int type) override {
    // Each entry is written as srl/thema, in list order: citizen 1 on thema 100 with type 2 gives
    // "AutoExploreUpdate 1/100 type 2".
    std::string call = "AutoExploreUpdate";
    for (const auto& info : list) call += " " + std::to_string(info.m_iCharacterSrl) + "/" + std::to_string(info.m_iThemaId);
    m_lCalls.push_back(call + " type " + std::to_string(type));
  }
  void AutoExploreReturnStart(int srl, int themaId) override { Pair("AutoExploreReturnStart", srl, themaId); }
  void AutoExploreReExplore(int srl, int themaId) override { Pair("AutoExploreReExplore", srl, themaId); }
  void AutoExploreFastReturnEnd(int srl, int themaId) override { Pair("AutoExploreFastReturnEnd", srl, themaId); }
  void AutoExploreRevival(int srl, int themaId) override { Pair("AutoExploreRevival", srl, themaId); }
  void RewardAd(int type) override { m_lCalls.push_back("RewardAd " + std::to_string(type)); }
  void AutoExploreGiveUp(int srl, int themaId) override { Pair("AutoExploreGiveUp", srl, themaId); }
  void Pair(const char* name, int srl, int themaId) {
    m_lCalls.push_back(std::string(name) + " " + std::to_string(srl) + " " + std::to_string(themaId));
  }
  /// "<name> id x count ... srl <srl>".
  void Bundle(const char* name, const std::vector<std::pair<int, int>>& items, int srl) {
    // Items keep the caller's order and are not merged: 4 of item 101 and 2 of item 102 for srl 7
    // give "SellItems 101x4 102x2 srl 7". Without items only "SellItems srl 7" is left.
    std::string call = name;
    for (const auto& [id, count] : items) call += " " + std::to_string(id) + "x" + std::to_string(count);
    m_lCalls.push_back(call + " srl " + std::to_string(srl));
  }
  // Calls in the order they were made. Nothing here clears the list, so a test that compares the
  // whole vector also fails on a call it did not expect, and later checks must count the earlier
  // entries.
  std::vector<std::string> m_lCalls;
};

class PanelFixture : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    CsvManager& csv = CsvManager::GetInst();
    const std::filesystem::path tables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
    // Tables are queued in the manager's own load order, and one without a sample file is skipped
    // without an error.
    for (const std::string_view name : CsvManager::LoadOrder()) {
      const std::filesystem::path file = tables / (std::string(name) + ".txt");
      if (std::filesystem::exists(file)) {
        csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(
            platform::ArchiveAsset{std::string(name), true, testsupport::ReadFile(file)}));
      }
    }
    // Reads what the loop above queued, so it has to come after it.
    csv.CsvFileRead();
    PlayerManager::GetInst().m_isClearTutorial = true;
    // Floors 1 and 2 open, as a new shelter has them.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      // Only ever unlocks: floors from 3 up keep the lock state they already had.
      if (floor->m_iNowFloor <= 2) floor->m_isLock = false;
    }
  }

  /// A character of `grade` (1 mutant, 2 citizen) with the first rarity, sex, skin, hair and
  /// face, in no list yet.
  static CharacterManager::CharacterOwnPtr MakeCharacter(int srl, const std::string& name, int grade, int job) {
    // The fields are written through m_pData at once, so CharacterOwn has to come with its data
    // already made. HP, RP, exp and the four abilities are not set here; AddCitizen does that.
    auto c = std::make_shared<CharacterManager::CharacterOwn>();
    c->m_iId = srl;
    c->m_pData->m_strName = name;
    c->m_pData->m_iGrade = grade;
    c->m_pData->m_iRareType = 1;
    c->m_pData->m_iSexType = 1;
    c->m_pData->m_iSkinColorId = 1;
    c->m_pData->m_iHairId = 1;
    c->m_pData->m_iFaceId = 1;
    c->m_pData->m_iJobId = job;
    return c;
  }

  /// A citizen of grade 2 with full HP and RP, added to the shelter list.
  CharacterManager::CharacterOwnPtr AddCitizen(int srl, const std::string& name, int exp = 0, int job = 1) {
    auto c = MakeCharacter(srl, name, 2, job);
    c->m_pData->m_iCon = c->m_pData->m_iDex = c->m_pData->m_iStr = c->m_pData->m_iLuck = 3;
    c->SetExp(exp);
    // Both maximums are worked out from the character itself, so abilities and exp are set first;
    // otherwise "full" could be measured against the wrong maximum.
    c->m_iHp = CharacterManager::GetInst().GetMaxHp(*c);
    c->m_iRp = CharacterManager::GetInst().GetMaxRp(*c);
    // The list and the caller share one object, so a test can go on changing the citizen through
    // the returned pointer. A repeated srl is not checked.
    PlayerManager::GetInst().m_lCharacterList->push_back(c);
    return c;
  }

  /// Builds the lobby (with the recording server actions) and runs its first frame.
  LobbyScene_Controller& StartLobby() {
    // The scene manager gets the floors and citizens before the build, so the lobby starts from
    // the test's data.
    SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
    SceneTransManager::GetInst().m_lCharacterList = PlayerManager::GetInst().m_lCharacterList;
    BuildLobbyScene();
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    engine::GameObject& holder = lobby->GetGameObject();
    // The recorder belongs to the lobby's game object; m_pRequests only borrows it and must not be
    // used once that object is destroyed.
    m_pRequests = &holder.AddComponent<RecordingWebRequest>();
    // Swapped in before the first Tick, so requests made during that frame are recorded too.
    lobby->m_pLobbyWebRequest = m_pRequests;
    // Popups that open on entry are already up when this returns; the boss notice tests rely on
    // it.
    Tick();
    return *lobby;
  }

  void Tap(const std::string& path) {
    const engine::ui::UiDriver::Result result = m_kDriver.Tap(path);
    // A fatal assertion leaves only this helper, so the test body carries on after a failed tap.
    ASSERT_TRUE(result.ok) << path << ": " << result.error;
  }
  std::string Label(const std::string& path) const { return m_kDriver.ReadLabel(path).value_or("<none>"); }
  bool Shown(const std::string& path) const { return m_kDriver.IsShown(path); }

  // At 1/64 s a frame, Tick(2 * 64) is two seconds. Tests read labels straight after a tap, which
  // counts on the driver stepping by itself; after SetAutoStep(false) the test has to Tick.
  engine::ui::UiDriver m_kDriver{kDt};
  // Null until StartLobby has run.
  RecordingWebRequest* m_pRequests = nullptr;
};

/// A panel fixture whose popups answer with the game's own OK/Cancel actions, as the
/// application installs them; the actions and rules are taken away after the test.
template <class Fixture>
class WithOkCancelActions : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    OkCancelActions::Install();
  }
  void TearDown() override {
    // Actions and rules are global state that would carry over into the next test of the same
    // process. They go before the base tears the scene down, the reverse of SetUp, and googletest
    // runs this even after a failed assertion in the body.
    PopupActions::Reset();
    OkCancelActions::ResetRules();
    Fixture::TearDown();
  }
};

}  // namespace paneltest
