/*
 * Each double replaces a scene handler's virtual methods with code that formats the arguments and
 * appends one line, so an overridden method does none of its base class's work. Several doubles
 * can be given the same log; their lines then stand in the order of the calls across handlers,
 * which lets a test compare a whole sequence at once. The text of a line is what tests match
 * against, so changing a separator or a number format here changes what they must expect. A small
 * JSON helper supplies parsed objects.
 */
#pragma once
// Doubles of the scene handlers that the reply routing and the popups call: each records
// its calls as lines "<Handler>(<arguments>)" into a log owned by the test, so a double
// that was destroyed with its scene simply stops writing.

#include <memory>
#include <string>
#include <vector>

#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"
#include "json/JsonRead.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "pvp/InvasionScene.h"

namespace gametest {

using Log = std::vector<std::string>;

// Written out as words because std::to_string would promote a bool to int and give "1" or "0",
// which could not be told from an integer argument in a line.
inline std::string B(bool value) { return value ? "true" : "false"; }
// Only the size of the list reaches the log: three entries give "3 items" whatever they hold, so a
// test about the contents has to look elsewhere.
inline std::string ItemsText(const TolvyJson::PlainList& items) { return std::to_string(items.Size()) + " items"; }

// Requests sent by the lobby and handlers of replies share one log, so a test can see a completion
// followed by the request it leads to. Base methods that are not overridden here keep their own
// behaviour and leave no line.
class RecordingLobbyRequest : public LobbyScene_WebRequest {
 public:
  // The pointer must not be null, since it is dereferenced on every recorded call without a check.
  // Holding a shared_ptr keeps the log alive for as long as the double exists.
  explicit RecordingLobbyRequest(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void Add(std::string line) { m_pLog->push_back(std::move(line)); }

  // request methods
  void RemoveCharacter(const std::vector<int>& srls, int type) override {
    // Each id is followed by a comma and one space precedes the type: ids 3 and 7 with type 1 give
    // "RemoveCharacter(3,7, 1)", and an empty list gives "RemoveCharacter( 1)".
    std::string text;
    for (int srl : srls) text += std::to_string(srl) + ",";
    Add("RemoveCharacter(" + text + " " + std::to_string(type) + ")");
  }
  void RoomSlotExit(bool isDirect, bool isAccel) override { Add("RoomSlotExit(" + B(isDirect) + "," + B(isAccel) + ")"); }
  void MissionChange(int closeId, int openId, bool isFree) override {
    Add("MissionChange(" + std::to_string(closeId) + "," + std::to_string(openId) + "," + B(isFree) + ")");
  }
  void RepairGateReq() override { Add("RepairGateReq()"); }
  void EquipItem(int srl, int itemType, int itemId, bool isUnEquip) override {
    Add("EquipItem(" + std::to_string(srl) + "," + std::to_string(itemType) + "," + std::to_string(itemId) + "," +
        B(isUnEquip) + ")");
  }
  void RpCure(int srl, int type) override { Add("RpCure(" + std::to_string(srl) + "," + std::to_string(type) + ")"); }
  void AllCitizenRpCure(int type) override { Add("AllCitizenRpCure(" + std::to_string(type) + ")"); }
  void DesireClear(int srl) override { Add("DesireClear(" + std::to_string(srl) + ")"); }
  void DropOut() override { Add("DropOut()"); }
  // The id is written raw, without quotes, so an empty id with type 2 shows as
  // "UpdateChannel(2,)".
  void UpdateChannel(int type, const std::string& id) override {
    Add("UpdateChannel(" + std::to_string(type) + "," + id + ")");
  }
  // The flags follow the order of this signature, acceleration first, whereas RoomSlotExit puts
  // the direct flag first; expected lines must keep the two apart.
  void CureMutation(bool isAccel, bool isDirect) override { Add("CureMutation(" + B(isAccel) + "," + B(isDirect) + ")"); }
  void ProductItem(bool isAccel, int recipeId) override {
    Add("ProductItem(" + B(isAccel) + "," + std::to_string(recipeId) + ")");
  }
  void DecomposeItem(int itemId) override { Add("DecomposeItem(" + std::to_string(itemId) + ")"); }
  void InventoryLevelUp() override { Add("InventoryLevelUp()"); }
  void MappingLogin(const std::string& id, const std::string& pw) override { Add("MappingLogin(" + id + "," + pw + ")"); }
  void AutoExploreGiveUp(int srl, int themaId) override {
    Add("AutoExploreGiveUp(" + std::to_string(srl) + "," + std::to_string(themaId) + ")");
  }
  void ClearTutorial(bool isSkip, bool isOnGoing) override { Add("ClearTutorial(" + B(isSkip) + "," + B(isOnGoing) + ")"); }

  // handlers
  void RoomSlotEntryComplete(bool isSelectSlot) override { Add("RoomSlotEntryComplete(" + B(isSelectSlot) + ")"); }
  void ProductItemComplete(int recipeId) override { Add("ProductItemComplete(" + std::to_string(recipeId) + ")"); }
  void CreateGoldComplete() override { Add("CreateGoldComplete()"); }
  void CreateGoldFail(int type) override { Add("CreateGoldFail(" + std::to_string(type) + ")"); }
  // The request is left unnamed and logged as the fixed word "req": the line proves that the
  // handler ran, not which request it was given.
  void RemoveInsideCitizenListComplete(const Request&) override { Add("RemoveInsideCitizenListComplete(req)"); }
  void RemoveWaitCitizenListComplete(const Request&) override { Add("RemoveWaitCitizenListComplete(req)"); }
  void RemoveWaitMutationListComplete(const Request&) override { Add("RemoveWaitMutationListComplete(req)"); }
  void RemoveRescueMutationComplete() override { Add("RemoveRescueMutationComplete()"); }
  void RemoveInsideCitizenInfoComplete(const Request&) override { Add("RemoveInsideCitizenInfoComplete(req)"); }
  void RemoveWaitCitizenInfoComplete() override { Add("RemoveWaitCitizenInfoComplete()"); }
  void CharacterSellsItemComplete(const TolvyJson::PlainList& items) override {
    Add("CharacterSellsItemComplete(" + ItemsText(items) + ")");
  }
  void InventorySellsItemComplete(const TolvyJson::PlainList& items) override {
    Add("InventorySellsItemComplete(" + ItemsText(items) + ")");
  }
  void SellItemsFail(int type) override { Add("SellItemsFail(" + std::to_string(type) + ")"); }
  void FuelItemsComplete() override { Add("FuelItemsComplete()"); }
  void ExploreStartComplete() override { Add("ExploreStartComplete()"); }
  void ExploreStartFail(int type) override { Add("ExploreStartFail(" + std::to_string(type) + ")"); }
  void RewardAdExploreEndComplete(int adType) override { Add("RewardAdExploreEndComplete(" + std::to_string(adType) + ")"); }
  void GetGuideMissionRewardComplete(const Request&) override { Add("GetGuideMissionRewardComplete(req)"); }
  void MarketBuyComplete(int id, bool isInApp) override {
    Add("MarketBuyComplete(" + std::to_string(id) + "," + B(isInApp) + ")");
  }
  void MarketBuyFail(int type) override { Add("MarketBuyFail(" + std::to_string(type) + ")"); }
  void ClearTutorialComplete(bool isOnGoing) override { Add("ClearTutorialComplete(" + B(isOnGoing) + ")"); }
  void GetPvPRankComplete() override { Add("GetPvPRankComplete()"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

// Lines whose method name the lobby double also logs carry the prefix "Play.", so in a shared log
// a test can tell which scene's handler a reply reached. The explore lines have no such
// counterpart and go without it.
class RecordingPlayRequest : public PlayScene_WebRequest {
 public:
  explicit RecordingPlayRequest(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void ExploreResurrection() override { m_pLog->push_back("ExploreResurrection()"); }
  void ExploreExitComplete(bool isDropout) override { m_pLog->push_back("ExploreExitComplete(" + B(isDropout) + ")"); }
  void ExploreExitFail(int type) override { m_pLog->push_back("ExploreExitFail(" + std::to_string(type) + ")"); }
  // A purchase of id 5 with the in-app flag set gives "Play.MarketBuyComplete(5,true)" here and
  // "MarketBuyComplete(5,true)" from the lobby double.
  void MarketBuyComplete(int id, bool isInApp) override {
    m_pLog->push_back("Play.MarketBuyComplete(" + std::to_string(id) + "," + B(isInApp) + ")");
  }
  void MarketBuyFail(int type) override { m_pLog->push_back("Play.MarketBuyFail(" + std::to_string(type) + ")"); }
  void ClearTutorialComplete() override { m_pLog->push_back("Play.ClearTutorialComplete()"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

class RecordingPvPControl : public LobbyScene_PvPControl {
 public:
  explicit RecordingPvPControl(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void PvPMatchingComplete() override { m_pLog->push_back("PvPMatchingComplete()"); }
  void PvPMatchingFail(int type) override { m_pLog->push_back("PvPMatchingFail(" + std::to_string(type) + ")"); }
  void PvPAttackComplete() override { m_pLog->push_back("PvPAttackComplete()"); }
  void PvPBattleEndComplete(bool isWin) override { m_pLog->push_back("PvPBattleEndComplete(" + B(isWin) + ")"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

class RecordingInvasionRequest : public InvasionScene_WebRequest {
 public:
  explicit RecordingInvasionRequest(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void InvasionEndComplete() override { m_pLog->push_back("InvasionEndComplete()"); }
  void InvasionEndFail(int type) override { m_pLog->push_back("InvasionEndFail(" + std::to_string(type) + ")"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

/// A lobby controller whose popups and market openings are recorded.
class RecordingLobbyController : public LobbyScene_Controller {
 public:
  explicit RecordingLobbyController(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  // The state is logged as its underlying number, so reordering the enumerators of UI_Ok::State
  // changes the expected lines even though the calls stay the same.
  void OpenOkPanel(const std::string& text, UI_Ok::State state) override {
    m_pLog->push_back("Ok(" + text + "," + std::to_string(static_cast<int>(state)) + ")");
  }
  // The JSON object passed along is dropped from the line; only the text, the state number and the
  // image flag can be checked through the log.
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                         std::shared_ptr<TolvyJson::JsonObjectCollection>) override {
    m_pLog->push_back("OkCancel(" + text + "," + std::to_string(static_cast<int>(state)) + "," + B(isImg) + ")");
  }
  // Opening and closing the loading panel is swallowed without a line, so expected logs need not
  // list it around each request.
  void OpenLoadingPanel(const std::string&) override {}
  void CloseLoadingPanel() override {}
  void StorageCountUpdate() override { m_pLog->push_back("StorageCountUpdate()"); }
  void OpenMarketPanel(MarketPanelState state) override {
    m_pLog->push_back("OpenMarketPanel(" + std::to_string(static_cast<int>(state)) + ")");
  }
  void OpenMappingRegistPanel() override { m_pLog->push_back("OpenMappingRegistPanel()"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

class RecordingAlarm : public LobbyScene_Alarm {
 public:
  explicit RecordingAlarm(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void GuideStepClearCheck() override { m_pLog->push_back("GuideStepClearCheck()"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

/// The "ret" object of a JSON text.
inline TolvyJson::JsonObjectCollectionPtr Json(std::string_view text) {
  // The top-level value of the text is itself taken as the object and no "ret" key is looked up,
  // so a test passes the inner object's text alone.
  return TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(text));
}

}  // namespace gametest
