// Mission texts: the description forms of every mission kind and the progress labels.

#include <string>
#include <vector>

#include "model/MissionFixture.h"

namespace missiontest {
namespace {

using Type = MissionManager::MissionType;

// Checks the texts built from a mission row against a small set of made-up translations. SetUp
// registers texts that repeat their own key, so an expected string shows which keys were used, in
// which order, and where the number went. Row then supplies a mission with just a kind, a target
// and a progress, and the tests pass it to the description or the progress label.
class MissionTextTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    LanguageManager& texts = LanguageManager::GetInst();
    texts.SetBaseLanguage("Japanese");
    // These texts take an argument: #1 is replaced by the target, so MISSION_TYPE_0 with target 12
    // reads "MISSION_TYPE_0(12)".
    for (const char* key : {"MISSION_TYPE_0", "MISSION_TYPE_3", "MISSION_TYPE_8", "MISSION_TYPE_14",
                            "MISSION_TYPE_46", "NORMAL_GOODS_NUM", "COLLECT_NUM", "SELL_NUM", "DECOMPOSE_NUM"}) {
      texts.AddText(key, "-", std::string(key) + "(#1)");
    }
    // Words without an argument stand in angle brackets, which sets them apart from a key returned
    // for lack of a text.
    for (const char* key : {"NORMAL_GOODS", "MASK", "SUIT", "BOT", "ITEM", "NORMAL", "RARE", "UNIQ"}) {
      texts.AddText(key, "-", std::string("<") + key + ">");
    }
    // Unit letters for the time format, as in "01h 02m 05s".
    texts.AddText("HOUR", "-", "h");
    texts.AddText("MIN", "-", "m");
    texts.AddText("SEC", "-", "s");
  }

  // The target goes into m_iMissionRef, the field that both the descriptions and the labels read.
  static MissionManager::MissionData Row(Type type, int target, int progress = 0) {
    MissionManager::MissionData row;
    row.m_eMissionType = type;
    row.m_iMissionRef = target;
    row.m_iProgress = progress;
    return row;
  }
};

TEST_F(MissionTextTest, DescriptionFormsCarryTheMissionsOwnTarget) {
  struct Case {
    Type type;
    std::string text;
  };
  // Item kinds are put together from words: the rarity, if there is one, then the part, then ITEM
  // and the counted action. The kinds with an empty text get no description here, and neither does
  // the value 47.
  const std::vector<Case> cases{
      {Type::ProductionGold, "MISSION_TYPE_0(12)"},
      {Type::TotalMonster, "MISSION_TYPE_3(12)"},
      {Type::NormalGetItem, "MISSION_TYPE_14(12)"},
      {Type::MakeBot, "MISSION_TYPE_46(12)"},
      {Type::TotalCitizenLvUp, "MISSION_TYPE_5"},  // a key without a text gives the key
      {Type::ExploreGetGold, "<NORMAL_GOODS> NORMAL_GOODS_NUM(12)"},
      {Type::MaskGetItem, "<MASK> <ITEM> COLLECT_NUM(12)"},
      {Type::ClothRareGetItem, "<RARE> <SUIT> <ITEM> COLLECT_NUM(12)"},
      {Type::BotUniqueGetItem, "<UNIQ> <BOT> <ITEM> COLLECT_NUM(12)"},
      {Type::MaskNormalGetItem, "<NORMAL> <MASK> <ITEM> COLLECT_NUM(12)"},
      {Type::SellCloth, "<SUIT> <ITEM> SELL_NUM(12)"},
      {Type::DecomBot, "<BOT> <ITEM> DECOMPOSE_NUM(12)"},
      {Type::SpecificItem, ""},
      {Type::SpecificMonster, ""},
      {Type::SpecificStructure, ""},
      {Type::TotalStructure, ""},
      {static_cast<Type>(47), ""},
  };
  // The description never depends on the mission chosen for a change.
  auto selected = std::make_shared<MissionManager::MissionData>();
  // 999 differs from the 12 of the cases, so a description that took its target from the selected
  // mission would show up at once.
  selected->m_iMissionRef = 999;
  MissionManager::GetInst().m_pSelectMissionData = selected;
  for (const Case& c : cases) {
    // The number is traced because several cases expect the same empty text.
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(MissionManager::GetInst().GetMissionText(Row(c.type, 12)), c.text);
  }
}

TEST_F(MissionTextTest, TimeKindsShowTheTargetAsATime) {
  // 3725 s is 1 h (3600) + 2 min (120) + 5 s, each padded to two digits.
  EXPECT_EQ(MissionManager::GetInst().GetMissionText(Row(Type::BestTime, 3725)), "MISSION_TYPE_8(01h 02m 05s)");
}

TEST_F(MissionTextTest, ProgressLabels) {
  const MissionManager& missions = MissionManager::GetInst();
  // Gold and distance put their unit on both numbers.
  EXPECT_EQ(missions.GetMissionProgressText(Row(Type::ProductionGold, 1000, 400)), "400N / 1000N");
  EXPECT_EQ(missions.GetMissionProgressText(Row(Type::BestDistance, 300, 25)), "25m / 300m");
  // Time kinds show only the progress: 65 s gives 1 min 5 s, and the target of 600 does not
  // appear.
  EXPECT_EQ(missions.GetMissionProgressText(Row(Type::AccExploreTime, 600, 65)), "00h 01m 05s");
  EXPECT_EQ(missions.GetMissionProgressText(Row(Type::BestTime, 600, 0)), "00h 00m 00s");
  // Progress beyond the target is shown as it is, not capped at 5.
  EXPECT_EQ(missions.GetMissionProgressText(Row(Type::SellMask, 5, 7)), "7 / 5");
}

}  // namespace
}  // namespace missiontest
