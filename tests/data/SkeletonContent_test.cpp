// The skeleton files of the content: every skeleton the sample tables name exists and reads,
// holds every animation, skin and slot the lobby and stage code play or set, and every look
// the dressing code can make of the tables is in the citizen and mutant bodies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "frame/SkeletonResources.h"
#include "game/App.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "platform/archive/TextArchive.h"

namespace {

namespace fs = std::filesystem;
using engine::anim::SkeletonData;
using engine::anim::SkeletonDataPtr;

const fs::path kContent = fs::path(SHELTER_CONTENT_DIR);

// An unopened file reads as an empty string, so the caller below tests for existence first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A sample table as rows of column name to cell.
std::vector<std::map<std::string, std::string>> Table(const std::string& name) {
  std::vector<std::map<std::string, std::string>> rows;
  // Binary mode leaves a CR at the end of lines that have CRLF ends; it is removed below,
  // otherwise it would become part of the last column name and the last cell.
  std::ifstream in(kContent / "tables" / (name + ".txt"), std::ios::binary);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are dropped before the header test, so the header is the first line with any
    // text.
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t pos; (pos = line.find(';', start)) != std::string::npos; start = pos + 1) {
      cells.push_back(line.substr(start, pos - start));
    }
    // The text after the last semicolon is a cell too, even when empty: "a;b;" gives "a", "b" and
    // "".
    cells.push_back(line.substr(start));
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    // A short row simply lacks its last columns, and cells beyond the header are ignored. Callers
    // read cells with at(), so a column that is absent throws and fails the test instead of
    // passing as empty text.
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(std::move(row));
  }
  // A missing file also ends up here with an empty header. Without this check the callers would
  // loop over no rows and pass without testing anything.
  EXPECT_FALSE(header.empty()) << name;
  return rows;
}

/// The numbers of a "[1,2]" cell.
std::vector<int> Ints(const std::string& cell) {
  std::vector<int> out;
  std::string number;
  // The added comma closes a number that ends the text, so a bare "12" works as well as "[1,2]".
  // Only digits are collected: a minus sign is lost and "1.5" would give 1 and 5, so this suits
  // lists of plain ids and slot numbers only.
  for (const char c : cell + ",") {
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (!number.empty()) {
      out.push_back(std::stoi(number));
      number.clear();
    }
  }
  return out;
}

// What the lobby and the stage play on each kind of skeleton.
const std::vector<std::string> kBodyAnimations = {
    // lobby unit: moves, idles, the slot animations by animation type, the shot, raid attacks
    "walk", "run", "idle", "idel_cat", "idel_cleaning", "idle_bug", "idle_groove", "idle_stretching", "jump",
    "cure", "work", "recovery", "work_bag", "work_milk", "work_mine", "work_steamengine", "work_iron",
    "work_pen", "attack_bat", "attack_pipewrench", "attack_powersaw",
    // stage: the exploring citizen, the result picture, survivors
    "stun", "pickup", "dead", "revival", "rescue"};
const std::vector<std::string> kMonsterAnimations = {"idle", "run", "dead", "jump", "attack"};
const std::vector<std::string> kDoorAnimations = {"idle", "open", "close", "lv_up"};

// Reports every absent name instead of stopping at the first. An animation that is found must also
// have a length above zero, so an empty entry with the right name does not pass.
void ExpectAnimations(const SkeletonData& data, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const auto* animation = data.FindAnimation(name);
    EXPECT_NE(animation, nullptr) << data.GetName() << " lacks the animation " << name;
    if (animation != nullptr) {
      EXPECT_GT(animation->duration, 0.0f) << data.GetName() << " " << name;
    }
  }
}

// Never hands back null when loading fails: the failure is recorded and the empty skeleton stands
// in, so callers can dereference the result directly. Their own checks may then fail too; the
// first message names the cause.
SkeletonDataPtr Load(const std::string& name) {
  SkeletonDataPtr data;
  EXPECT_NO_THROW(data = SkeletonResources::Load(name)) << name;
  return data ? data : SkeletonData::Empty();
}

class SkeletonContent : public ::testing::Test {
 protected:
  void SetUp() override { App::ResetAll(); }
  void TearDown() override { App::ResetAll(); }
};

TEST_F(SkeletonContent, EverySkeletonFileReadsAndIsNamedAfterItsFile) {
  int count = 0;
  // Walks the folder itself rather than the tables, so skeletons that no table row names are read
  // as well.
  for (const auto& entry : fs::directory_iterator(SkeletonResources::DefaultFolder())) {
    const fs::path path = entry.path();
    // Any other kind of file in the folder ends the test here. The stem, the file name without
    // ".skel", is the name that Load expects.
    ASSERT_EQ(path.extension(), ".skel") << path;
    EXPECT_NO_THROW(Load(path.stem().string())) << path;
    ++count;
  }
  // Guards against a nearly empty folder, where the loop above would pass with little or nothing
  // checked.
  EXPECT_GT(count, 20);
}

TEST_F(SkeletonContent, StageSkeletonsOfEveryTableRowHaveTheirAnimations) {
  for (const auto& row : Table("monsters")) ExpectAnimations(*Load("Monster_" + row.at("resName")), kMonsterAnimations);
  for (const auto& row : Table("items")) {
    // Only items whose type is 4 need a "Bot_" skeleton; other rows have nothing to load here.
    if (row.at("type") == "4") ExpectAnimations(*Load("Bot_" + row.at("resName")), {"idle", "run"});
  }
  for (const auto& row : Table("map_themas")) {
    // One cell can name several boxes: "[1,2]" asks for ItemBoxObj_1 and ItemBoxObj_2.
    for (const int id : Ints(row.at("itemBoxIds"))) ExpectAnimations(*Load("ItemBoxObj_" + std::to_string(id)), {"open"});
    for (const int id : Ints(row.at("buffBoxIds"))) ExpectAnimations(*Load("BuffBoxObj_" + std::to_string(id)), {"open"});
  }
  // For these rows it is enough that the file loads; no animation is required.
  for (const auto& row : Table("ingame_ad_boxs")) Load(row.at("resName"));
  for (const auto& row : Table("missiles")) {
    const std::string id = row.at("explosionId");
    // An id of 0 stands for no explosion, so no file is looked for.
    if (id != "0") ExpectAnimations(*Load("Explosion_" + id), {"dead"});
  }
  ExpectAnimations(*Load("EndTile"), {"idel_lock", "idel_open", "unlock"});
  ExpectAnimations(*Load("Trap"), {"on"});
  ExpectAnimations(*Load("StageClearEffect"), {"animation"});
  for (const char* body : {"citizen", "mutant"}) {
    const SkeletonDataPtr data = Load(body);
    ExpectAnimations(*data, kBodyAnimations);
    EXPECT_GE(data->FindBoneIndex("head"), 0) << body;  // the head tilt's bone follower
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(data->HasAttachment("smile", "smile_" + std::to_string(n))) << body;
  }
}

TEST_F(SkeletonContent, LobbySkeletonsOfEveryRoomHaveTheirSkinsAndAnimations) {
  const auto rooms = Table("shelter_rooms");
  const auto levels = Table("shelter_room_levels");
  // Collects the longest slot list over the levels of all type 4 rooms. It has to be complete
  // before the gate skeletons are checked further down.
  std::size_t mostGateSlots = 0;
  for (const auto& room : rooms) {
    const std::string type = room.at("type");
    // The file name joins both columns, so type 2 with typeKind 1 loads "Shelter_Room_2_1".
    const SkeletonDataPtr data = Load("Shelter_Room_" + type + "_" + room.at("typeKind"));
    ExpectAnimations(*data, {"idel", "lv_up"});
    if (type == "6") ExpectAnimations(*data, {"out_idle", "in_idle", "train_up", "train_out", "train_in"});
    for (const auto& level : levels) {
      if (level.at("shelterRoomId") != room.at("id")) continue;
      // The skin named by a level is looked up in the room's own skeleton, except for types 4 and
      // 6, whose skin names are not checked here.
      if (type != "4" && type != "6") {
        EXPECT_NE(data->FindSkin(level.at("skinName")), nullptr) << data->GetName() << " " << level.at("skinName");
      }
      if (type == "4") mostGateSlots = std::max(mostGateSlots, Ints(level.at("slots")).size());
    }
  }
  std::vector<std::string> doors = {"ElevatorDoor", "gate1", "gate2", "gate3"};
  for (const std::string& name : doors) {
    const SkeletonDataPtr data = Load(name);
    ExpectAnimations(*data, kDoorAnimations);
    EXPECT_NE(data->FindSkin("green"), nullptr) << name;
    EXPECT_NE(data->FindSkin("red"), nullptr) << name;
  }
  for (int n = 1; n <= 3; ++n) {
    // A gate picture holds the guard tracks of every slot a gate level can have.
    for (std::size_t k = 1; k <= mostGateSlots; ++k) {
      // With a longest list of three slots, each gate needs idle_1_on, idle_2_on and idle_3_on.
      // Every gate is held to the overall maximum, not to the slots of one particular level.
      ExpectAnimations(*Load("gate" + std::to_string(n)), {"idle_" + std::to_string(k) + "_on"});
    }
  }
  ExpectAnimations(*Load("LobbyRandomAdBox"), {"fall", "drop", "idle"});
}

TEST_F(SkeletonContent, EveryLookTheTablesCanMakeDressesTheBodies) {
  CsvManager& csv = CsvManager::GetInst();
  for (const std::string_view name : CsvManager::LoadOrder()) {
    const fs::path file = kContent / "tables" / (std::string(name) + ".txt");
    if (fs::exists(file)) {
      csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(
          platform::ArchiveAsset{std::string(name), true, ReadFile(file)}));
    }
  }
  // The dressing calls below read hair, face and item lists that this load fills, so nothing after
  // it makes sense if it throws.
  ASSERT_NO_THROW(csv.CsvFileRead());
  const CharacterManager& characters = CharacterManager::GetInst();
  const ItemManager& items = ItemManager::GetInst();
  // Hair and face lists drive the nested loops; if either were empty, no look would be tried.
  ASSERT_FALSE(characters.m_lHairDataList.empty());
  ASSERT_FALSE(characters.m_lFaceDataList.empty());

  // The same two bodies are reused for every look, so each one is put on over what the previous
  // look left behind.
  engine::anim::SkeletonAnimation citizen(Load("citizen"));
  engine::anim::SkeletonAnimation mutant(Load("mutant"));
  int dressed = 0;
  for (const int grade : {1, 2}) {
    // Grade 1 is dressed on the mutant body and grade 2 on the citizen body.
    engine::anim::SkeletonAnimation& body = grade == 1 ? mutant : citizen;
    for (const int sex : {1, 2}) {
      // Two grades, two sexes and three colours make 12 looks for each pair of hair and face; 4
      // hairs and 5 faces, for example, would give 240.
      for (const int colour : {1, 2, 3}) {
        for (const auto& hair : characters.m_lHairDataList) {
          for (const auto& face : characters.m_lFaceDataList) {
            CharacterManager::CharacterBaseData look;
            look.m_iGrade = grade;
            look.m_iSexType = sex;
            look.m_iSkinColorId = colour;
            look.m_iHairId = hair->m_iId;
            look.m_iFaceId = face->m_iId;
            SCOPED_TRACE("grade " + std::to_string(grade) + " sex " + std::to_string(sex) + " colour " +
                         std::to_string(colour) + " hair " + std::to_string(hair->m_iId) + " face " +
                         std::to_string(face->m_iId));
            // Follows the order of dressing: base costume first, then the face for each mood, then
            // equipment. ASSERT stops at the first look that throws, and the trace above tells
            // which one it was.
            ASSERT_NO_THROW(characters.SetBaseCostume(body, look));
            for (const char* mood : {"happy", "nomal", "sad", "angry"}) {
              ASSERT_NO_THROW(characters.SetFaceCostume(body, look, mood));
            }
            // Goes through the whole item table, one item at a time and without filtering by type,
            // so the equipment call must also accept items that are not worn.
            for (const auto& item : items.m_lItemDataList) {
              ASSERT_NO_THROW(characters.SetEquipItemCostume(body, look, {ItemManager::Item{item->m_iId, 1}}))
                  << "item " << item->m_iId;
            }
            ++dressed;
          }
        }
      }
    }
  }
  EXPECT_GT(dressed, 0);
  // The dressing really reached the slots.
  EXPECT_FALSE(citizen.GetSkinName().empty());
  // Calls that do not throw could still have changed nothing, so the end state is inspected too.
  // Grade 2 runs last, which leaves the citizen in the final look.
  EXPECT_FALSE(citizen.GetAttachment("face").empty());
}

TEST_F(SkeletonContent, ResourceNamesStayInsideTheSkeletonFolder) {
  // Parent steps, both kinds of slash and the empty name are all refused. Find answers with null
  // while Load throws, so code that can do without a skeleton should ask through Find.
  for (const char* name : {"../tables/monsters", "..", "sub/citizen", "citizen\\x", ""}) {
    EXPECT_EQ(SkeletonResources::Find(name), nullptr) << name;
    EXPECT_THROW(SkeletonResources::Load(name), engine::anim::SkeletonError) << name;
  }
  // A well-formed name without a file gives null as well; the citizen lookup after it shows that
  // Find does not simply refuse everything.
  EXPECT_EQ(SkeletonResources::Find("Monster_none"), nullptr);
  EXPECT_NE(SkeletonResources::Find("citizen"), nullptr);
}

}  // namespace
