/*
 * Turns the game's event calls into attribution SDK calls and keeps a record of them. The named
 * methods only choose a fixed event name and turn their argument into text; First and Retention
 * then call the SDK and append to m_lRecordedEvents. Purchase makes its own SDK call, and
 * CustomEvent appends without one. Nothing trims the record, so it grows until Destroy drops the
 * instance.
 */
#include "services/AnalyticsManager.h"

#include "platform/sdk/Sdks.h"

std::unique_ptr<AnalyticsManager> AnalyticsManager::s_pInstance;

namespace {
std::string BoolText(bool value) { return value ? "True" : "False"; }
// Packs both ids into the single parameter a retention event can carry: map 3 and stage 12 give
// "MapId:3,StageId:12".
std::string MapStage(int mapId, int stageId) {
  return "MapId:" + std::to_string(mapId) + ",StageId:" + std::to_string(stageId);
}
}  // namespace

// The reference stays valid until Destroy; the next call after that builds a new instance with an
// empty record.
AnalyticsManager& AnalyticsManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<AnalyticsManager>();
  }
  return *s_pInstance;
}

void AnalyticsManager::Destroy() { s_pInstance.reset(); }

void AnalyticsManager::CustomEvent(const std::string& name, const EventData& data) {
  m_lRecordedEvents.push_back(RecordedEvent{name, data, false});
}

// Keeps no memory of names already sent, so two calls make two SDK calls and two records. The SDK
// call must come first, because the record moves the name away.
void AnalyticsManager::First(std::string name) {
  platform::sdk::Attribution().FirstTimeExperience(name);
  m_lRecordedEvents.push_back(RecordedEvent{std::move(name), {}, true});
}

// The SDK gets the name and the parameter; the key goes into the record alone. CreateGold(250)
// sends "CreateGold" with "250" and records the pair "gold", "250". As in First, the moves have to
// follow the SDK call.
void AnalyticsManager::Retention(std::string name, std::string key, std::string parameter) {
  platform::sdk::Attribution().Retention(name, &parameter);
  m_lRecordedEvents.push_back(RecordedEvent{std::move(name), {{std::move(key), std::move(parameter)}}, false});
}

void AnalyticsManager::FirstAppRunSuccess() { First("AppRunSuccess"); }
void AnalyticsManager::FirstLoginSuccess() { First("LoginSuccess"); }
void AnalyticsManager::FirstExploreStart() { First("ExploreStart"); }
void AnalyticsManager::FirstExploreArriveEnd() { First("ExploreArriveEnd"); }
void AnalyticsManager::FirstExploreDeadEnd() { First("ExploreDeadEnd"); }
void AnalyticsManager::FirstTutorialComplete() { First("TutorialComplete"); }
void AnalyticsManager::FirstCitizenGet() { First("CitizenGet"); }
void AnalyticsManager::FirstCitizenEntry() { First("CitizenEntry"); }
void AnalyticsManager::FirstCreateGold() { First("CreateGold"); }
// This text differs from the "UnlockFloor" of the retention event, so a lookup by name finds the
// two apart.
void AnalyticsManager::FirstUnlockFloor() { First("UnlcokFloor"); }
void AnalyticsManager::FirstBossKill() { First("BossKill"); }

void AnalyticsManager::TutorialComplete(bool skip) { Retention("TutorialComplete", "skip", BoolText(skip)); }
void AnalyticsManager::CreateGold(int gold) { Retention("CreateGold", "gold", std::to_string(gold)); }
void AnalyticsManager::MissionComplete(int missionId) {
  Retention("MissionComplete", "id", std::to_string(missionId));
}
void AnalyticsManager::ExploreEndGetGold(int gold) { Retention("ExploreEndGetGold", "gold", std::to_string(gold)); }
void AnalyticsManager::ExploreMapUnlock(int id) { Retention("ExploreMapUnlock", "id", std::to_string(id)); }
void AnalyticsManager::RandomEventReward(int gold) { Retention("RandomEventReward", "gold", std::to_string(gold)); }
void AnalyticsManager::BossKill(int id) { Retention("BossKill", "monsterId", std::to_string(id)); }
void AnalyticsManager::PvPAttack(bool isWin) { Retention("PvPAttack", "isWin", BoolText(isWin)); }
void AnalyticsManager::MarketBuy(int id) { Retention("MarketBuy", "id", std::to_string(id)); }
void AnalyticsManager::GateRepair(int gold) { Retention("GateRepair", "gold", std::to_string(gold)); }
void AnalyticsManager::LobbyAdReward(int gold) { Retention("LobbyAdReward", "gold", std::to_string(gold)); }
void AnalyticsManager::ExploreRetrunAdReward(int gold) {
  Retention("ExploreReturnAdReward", "gold", std::to_string(gold));
}
void AnalyticsManager::UnlockFloor(int id) { Retention("UnlockFloor", "id", std::to_string(id)); }
void AnalyticsManager::CharacterDead(int mapId, int stageId) {
  Retention("CharacterDead", "mapStage", MapStage(mapId, stageId));
}
void AnalyticsManager::CharacterRevival(int mapId, int stageId) {
  Retention("CharacterRevival", "mapStage", MapStage(mapId, stageId));
}
void AnalyticsManager::ItemProductComplete(int id) {
  Retention("ItemProductComplete", "recipeId", std::to_string(id));
}
void AnalyticsManager::CharacterLevelUp(int level) { Retention("CharacterLevelUp", "level", std::to_string(level)); }
void AnalyticsManager::ExploreTimeCheck(int second) { Retention("ExploreTimeCheck", "time", std::to_string(second)); }
void AnalyticsManager::ExploreStart(int mapId) { Retention("ExploreStart", "mapId", std::to_string(mapId)); }

// The price is passed on as text, unparsed, and must be in yen because the currency is fixed here.
// Quantity and currency are not put in the record.
void AnalyticsManager::Purchase(const std::string& saleId, const std::string& productName, const std::string& price) {
  platform::sdk::Attribution().Purchase(saleId, productName, price, 1, "JPY");
  m_lRecordedEvents.push_back(RecordedEvent{"Purchase", {{"id", saleId}, {"product", productName}, {"price", price}}, false});
}

// Matches the exact name only. "BossKill", "TutorialComplete", "CreateGold" and "ExploreStart" are
// used by both kinds of event, so the result can mix them; m_isFirstTime tells them apart. The
// copies stay valid when more events are recorded.
std::vector<AnalyticsManager::RecordedEvent> AnalyticsManager::GetRecordedEvents(const std::string& name) const {
  std::vector<RecordedEvent> out;
  for (const auto& e : m_lRecordedEvents) {
    if (e.m_strName == name) out.push_back(e);
  }
  return out;
}
