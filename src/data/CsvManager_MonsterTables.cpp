// Parsers of the monster and missile tables. Each empties its target and refills it in
// file order; a bad cell ends the table at its row with the rows before it kept
// (TableError).
//
// Sections:
//   monsters    - "monsters", "stage_monster_sets"
//   missiles    - "missiles"

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "data/TableReader.h"

namespace {

/// Grid width of a monster set: rows of (monster id, count).
constexpr int kMonsterSetColumns = 2;

}  // namespace

// --- monsters -----------------------------------------------------------------

void CsvManager::MonsterSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("monsters", pAsset);
  // The handles are found before the list is cleared and are then used for all rows; each lookup
  // text has to match a header of the table.
  const TableColumn id = reader.Column("id");
  const TableColumn resName = reader.Column("resName");
  const TableColumn thumbnailName = reader.Column("thumbnailName");
  const TableColumn grade = reader.Column("grade");
  const TableColumn hp = reader.Column("hp");
  const TableColumn speed = reader.Column("speed");
  const TableColumn collisionDamage = reader.Column("collisionDamage");
  const TableColumn exp = reader.Column("exp");
  const TableColumn showName = reader.Column("showName");
  const TableColumn longAttackMissileId = reader.Column("longAttackMissileId");
  const TableColumn longAttackDamage = reader.Column("longAttackDamage");
  const TableColumn longAttackDelay = reader.Column("longAttackDelay");
  const TableColumn pollutionDamage = reader.Column("pollutionDamage");
  auto& monsters = MonsterManager::GetInst().m_lMonsterDataList;
  // Clearing drops the list's own hold on the old records. Code that kept a pointer to one still
  // has a valid object, but it will not see the newly loaded values.
  monsters.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MonsterManager::MonsterData>();
    row->m_iId = reader.Int(id);
    row->m_strResName = reader.Text(resName);
    row->m_strThumbnailName = reader.Text(thumbnailName);
    row->m_iGrade = reader.Int(grade);
    row->m_iHp = reader.Int(hp);
    row->m_iSpeed = reader.Int(speed);
    row->m_iCollisionDamage = reader.Int(collisionDamage);
    row->m_iExp = reader.Int(exp);
    row->m_strShowName = reader.Text(showName);
    row->m_iLongAttackMissileId = reader.Int(longAttackMissileId);
    row->m_iLongAttackDamage = reader.Int(longAttackDamage);
    // The delay is the one fraction in this table; the damage, speed and hp values are whole
    // numbers.
    row->m_fLongAttackDelay = reader.Float(longAttackDelay);
    row->m_iPollutionDamage = reader.Int(pollutionDamage);
    // No column feeds this flag, so it is set by hand. As a reload builds new records, a flag set
    // during play is not carried over into them.
    row->m_isKill = false;
    // The monster joins the list after its last field is set, so a bad cell in any column drops
    // the whole row.
    monsters.push_back(std::move(row));
  }
}

// Loads the monster groups, one record per row, without checking that the monster ids inside a
// group exist in the list filled by MonsterSetting.
void CsvManager::MonsterSetSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("stage_monster_sets", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn monsterSet = reader.Column("monsterSet");
  auto& sets = MonsterManager::GetInst().m_lMonsterSetDataList;
  sets.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MonsterManager::MonsterSetData>();
    row->m_iId = reader.Int(id);
    // Each grid row is a monster id and a count: (12, 3) and (15, 1) stand for three of monster 12
    // and one of monster 15, four in all.
    row->m_aSet = reader.Grid(monsterSet, kMonsterSetColumns);
    sets.push_back(std::move(row));
  }
}

// --- missiles -----------------------------------------------------------------

void CsvManager::MissileSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("missiles", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn moveType = reader.Column("moveType");
  const TableColumn buffId = reader.Column("buffId");
  const TableColumn attackRange = reader.Column("attackRange");
  const TableColumn speed = reader.Column("speed");
  const TableColumn explosionId = reader.Column("explosionId");
  const TableColumn explosionRange = reader.Column("explosionRange");
  const TableColumn knockbackPower = reader.Column("knockbackPower");
  const TableColumn resName = reader.Column("resName");
  auto& missiles = MissileManager::GetInst().m_lMissileDataList;
  // Without this a second load would append to the first and leave two entries for each id.
  missiles.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MissileManager::MissileData>();
    row->m_iId = reader.Int(id);
    row->m_iMoveType = reader.Int(moveType);
    row->m_iBuffId = reader.Int(buffId);
    // Ranges, speed and knockback are fractions here, whereas a monster's speed is a whole number;
    // mind the conversion when the two are combined.
    row->m_fAttackRange = reader.Float(attackRange);
    row->m_fSpeed = reader.Float(speed);
    row->m_iExplosionId = reader.Int(explosionId);
    row->m_fExplosionRange = reader.Float(explosionRange);
    row->m_fKnockbackPower = reader.Float(knockbackPower);
    // This name goes through TextNoCr, while MonsterSetting reads its resName through Text. Keep
    // the difference when one parser is used as a pattern for the other.
    row->m_strResName = reader.TextNoCr(resName);
    missiles.push_back(std::move(row));
  }
}
