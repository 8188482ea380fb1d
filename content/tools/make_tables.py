#!/usr/bin/env python3
"""Generates the sample text tables of the table archive and the built-in
language tables.

    python3 content/tools/make_tables.py      (from the repository root)

Writes content/tables/<name>.txt for all 62 tables of the load order and
content/lang/Csv_Pel/language_fix.txt and language_web_error.txt. Every file
is UTF-8 without BOM, lines end in CR LF, cells are separated by ";" and list
or grid cells are compact JSON arrays.

Sections:
  1. writer and cell utilities
  2. world: maps, themes, stages, unlock conditions
  3. shelter: rooms, levels, slots, floors, floor conditions, production
  4. items: items, recipes, grades, suits, masks, bots
  5. characters: abilities, generation, named citizens, happiness, levels, looks, names
  6. stage content: buffs, packs, monsters, sets, missiles
  7. missions, inventory, rewards, market, guides, occupations, ranks, ad boxes
  8. global constants
  9. language tables (downloaded and built-in)
 10. consistency checks and main
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lang_texts  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_DIR = os.path.join(ROOT, "tables")
LANG_DIR = os.path.join(ROOT, "lang", "Csv_Pel")

# The 62 table names in load order.
LOAD_ORDER = [
    "language_system", "language_item", "language_monster", "language_prohibit", "global",
    "maps", "map_themas", "map_stages", "map_unlock_conditions", "shelter_rooms",
    "shelter_room_levels", "shelter_room_slots", "shelter_floors",
    "shelter_floors_unlock_conditions", "items", "item_recipes", "item_grades", "item_suits",
    "item_masks", "item_bots", "character_ability_cons", "character_ability_dexs",
    "character_ability_strs", "character_ability_lucks", "character_default_gens",
    "character_mutation_gens", "character_mutation_gachas",
    "character_mutation_pollution_levels", "character_citizen_gens",
    "character_citizen_gachas", "character_citizen_nameds", "character_citizen_named_gachas",
    "character_citizen_hp_plus_happiness", "character_citizen_happiness_product",
    "character_citizen_happiness_desire", "character_mutation_cure_cnts",
    "character_citizen_levels", "character_citizen_rare_types", "character_hairs",
    "character_faces", "character_first_names", "character_last_names", "buffs", "buff_packs",
    "monsters", "missions", "missions_open_condition", "inventory_levels", "missiles",
    "packages", "reward_packages", "reward_gachas", "product_cnts", "market_sales",
    "stage_monster_sets", "guides", "daily_rewards", "occupations", "pvp_rank_rewards",
    "prepare_buffs", "ingame_ad_boxs", "guide_steps",
]

TABLES = {}   # name -> (header list, list of row lists)


# --- 1. writer and cell utilities ----------------------------------------------

def js(value):
    """A list or grid cell: compact JSON."""
    return json.dumps(value, separators=(",", ":"))


def cell(value):
    if isinstance(value, bool):
        raise ValueError("write flags explicitly as 0/1 or true/false")
    if isinstance(value, (list, tuple)):
        return js(list(value))
    return str(value)


def table(name, header, rows):
    assert name in LOAD_ORDER, name
    assert len(set(header)) == len(header), name
    out = []
    for row in rows:
        if isinstance(row, dict):
            row = [row[h] for h in header]
        assert len(row) == len(header), (name, row)
        out.append([cell(v) for v in row])
    TABLES[name] = (list(header), out)


def write_text(path, header, rows):
    lines = [";".join(header)] + [";".join(r) for r in rows]
    for line in lines:
        assert "\n" not in line and "\r" not in line, (path, line)
    data = "".join(line + "\r\n" for line in lines).encode("utf-8")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def tf(flag):
    """A word flag cell."""
    return "true" if flag else "false"


# --- 2. world -------------------------------------------------------------------

# Map chain: 100 (first map) -> 1 -> 2 -> 3 -> 4. Maps 100 and 1 are open in the tutorial
# sandbox, whose map selection opens on map 1. The first map has two small open rooms of its
# own (stages 101 and 102) and a young queen as its boss.
MAPS = [
    # id, next, theme, level, stages, unlock conditions, gold, default, boss rate, boss, boss gacha
    (100, 1, 1, 1, [101, 102], [], 0, 1, 100, 8, 0),
    (1, 2, 1, 2, [2], [1], 500, 1, 0, 0, 0),
    (2, 3, 1, 3, [3, 4], [2], 1500, 0, 100, 5, 25),
    (3, 4, 2, 5, [5, 6], [3, 4], 3000, 0, 0, 0, 0),
    (4, 0, 2, 7, [7, 8], [5], 6000, 0, 100, 5, 25),
]
MAP_NAMES = {
    100: ("폐허의 입구", "廃墟の入口"), 1: ("무너진 거리", "崩れた街路"), 2: ("잿빛 광장", "灰色の広場"),
    3: ("버려진 지하철역", "見捨てられた地下鉄駅"), 4: ("심층 환승 터널", "深層乗換トンネル"),
}


def first_map_stage_rows(template):
    """The first map's two rooms: 3 x 2 blocks of open floor (piece 101), small enough for a
    first walk to meet everything. The first room holds two crawlers, two item boxes, a buff
    box, a citizen and a mutant (one cure from a citizen) to rescue; every kill gives gold and
    one item, every item box gold and five herbs, more than a new citizen's bag holds. The second room is the young
    queen's (the map's boss) and holds nothing else."""
    first = dict(template)
    first.update({
        "id": 101, "sizeX": 3, "sizeY": 2,
        "monsterSetRate": [[6, 100]],
        "monsterItemCountRate": [[1, 100]], "monsterItemSetRate": [[101, 50], [102, 50]],
        "buffBoxCnt": 1, "boxBuffCountRate": [[1, 100]], "boxBuffSetRate": [[1, 100]],
        "buffCountRate": [[0, 100]], "buffSetRate": [[1, 100]],
        "itemBoxCnt": 2, "boxItemCountRate": [[5, 100]], "boxItemSetRate": [[105, 100]],
        "citizenCountRate": [[1, 100]], "citizenSetRate": [[1, 100]],
        "citizenDefaultSet": [[1, 100]],
        "mutationCountRate": [[1, 100]], "mutationSetRate": [[3, 100]],
        "mutationDefaultSet": [[4, 100]],
        "isGoldRate": 100, "minGold": 10, "maxGold": 20,
        "isRubyRate": "0.0", "minRuby": 1, "maxRuby": 1,
        "mapPieces": [101],
        "sufferDamageTime": "2.0", "sufferDamage": "1.0",
        "rescueExp": 10, "boxExp": 5, "buffBoxOpenTime": "1.5",
        "itemBoxOpenTime": "2.0", "rescueTime": "3.0", "revivalRuby": 5,
    })
    second = dict(first)
    second.update({
        "id": 102, "monsterSetRate": [],
        "buffBoxCnt": 0, "itemBoxCnt": 0,
        "citizenCountRate": [[0, 100]], "mutationCountRate": [[0, 100]],
    })
    return [first, second]


def world_tables():
    rows = []
    for (mid, nxt, thema, level, stages, conds, gold, default, boss_rate, boss, gacha) in MAPS:
        challenge = [] if mid == 100 else [90 + level * 30, 150 + level * 30, 240 + level * 30]
        rows.append({
            "id": mid, "nextId": nxt, "name": f"map_{mid}", "themaId": thema, "isActive": 1,
            "challengeRecord": challenge, "challengeJob": [1, 2, 3],
            "challengeLockPrepareBuff": [4, 5], "challengeMask": 301, "challengeSuit": 201,
            "challengeBot": 401, "level": level, "stage": stages, "unlockConditionId": conds,
            "unlockGold": gold, "isDefaultUnlock": default, "adBoxRate": 30,
            "adBoxSetRate": [[1, 70], [2, 30]], "bossMonsterRate": boss_rate,
            "bossMonsterId": boss, "bossClearGachaId": gacha,
            "firstClearItemCountRate": [[1, 50], [2, 50]],
            "firstClearItemSetRate": [[201, 40], [301, 40], [401, 20]],
            "secondClearItemCountRate": [[0, 50], [1, 50]],
            "secondClearItemSetRate": [[101, 60], [102, 30], [103, 10]],
        })
    table("maps", list(rows[0].keys()), rows)

    table("map_themas",
          ["id", "name", "itemBoxIds", "buffBoxIds", "jobs", "eventDelayTime", "damageValue",
           "fuel", "gold", "rivavalRuby", "challengeReward"],
          [[1, "thema_city", [1, 2], [1], [1, 3], 300, 10, 5, 300, 10,
            [[1, 2, 1, 0, 500], [2, 4, 2, 0, 10], [3, 6, 5, 5, 1]]],
           [2, "thema_subway", [2, 3], [1, 2], [2, 4, 5], 600, 15, 10, 600, 20,
            [[4, 2, 1, 0, 1000], [5, 4, 7, 302, 1], [6, 6, 5, 25, 1]]]])

    stage_rows = []
    for sid in range(1, 9):
        tier = (sid + 1) // 2            # 1..4
        stage_rows.append({
            "id": sid, "sizeX": 40 + tier * 8, "sizeY": 30 + tier * 6,
            "monsterSetRate": [[min(tier, 4), 70], [min(tier + 1, 5), 30]],
            "monsterItemCountRate": [[0, 60], [1, 40]],
            "monsterItemSetRate": [[101, 50], [102, 40], [103, 10]],
            "buffBoxCnt": 1, "boxBuffCountRate": [[1, 80], [2, 20]],
            "boxBuffSetRate": [[1, 40], [2, 30], [3, 30]],
            "buffCountRate": [[0, 30], [1, 50], [2, 20]], "buffSetRate": [[1, 50], [4, 50]],
            "itemBoxCnt": 1 + tier // 2, "boxItemCountRate": [[0, 20], [1, 50], [2, 30]],
            "boxItemSetRate": [[101, 40], [102, 30], [105, 20], [104, 10]],
            "citizenCountRate": [[0, 50], [1, 50]], "citizenSetRate": [[1, 70], [2, 30]],
            "citizenDefaultSet": [[1, 60], [2, 20], [3, 20]],
            "mutationCountRate": [[0, 40], [1, 60]], "mutationSetRate": [[1, 70], [2, 30]],
            "mutationDefaultSet": [[4, 100]],
            "isGoldRate": 40, "minGold": 10 * tier, "maxGold": 40 * tier,
            "isRubyRate": f"{0.5 * tier:.1f}", "minRuby": 1, "maxRuby": tier,
            "mapPieces": [1, 2, 3] if sid % 2 else [2, 3, 4],
            "sufferDamageTime": "2.0", "sufferDamage": f"{tier:.1f}",
            "rescueExp": 10 * tier, "boxExp": 5 * tier, "buffBoxOpenTime": "1.5",
            "itemBoxOpenTime": "2.0", "rescueTime": "3.0", "revivalRuby": 5 * tier,
        })
    # The first stage row always holds a survivor and a mutant beside its boxes.
    stage_rows[0]["citizenCountRate"] = [[1, 100]]
    stage_rows[0]["mutationCountRate"] = [[1, 100]]
    # The first map's rooms (also the tutorial's run): beside their boxes the first always
    # holds a survivor and a mutant, so three of them can be reached and a mutant comes home.
    stage_rows += first_map_stage_rows(stage_rows[0])
    table("map_stages", list(stage_rows[0].keys()), stage_rows)

    table("map_unlock_conditions", ["id", "type", "refId", "ref"],
          [[1, 1, 0, 2], [2, 1, 2, 1], [3, 2, 0, 3], [4, 3, 0, 2], [5, 1, 3, 1]])


# --- 3. shelter -----------------------------------------------------------------

# Room kinds: id -> (RoomType, typeKind, job, happiness, ability, plusExp, skin stem).
ROOMS = {
    1: (1, 1, 2, 5, 1, 0, "room_live"),
    2: (2, 1, 3, 5, 4, 2, "room_create"),
    3: (3, 1, 2, 3, 0, 0, "room_cure"),
    4: (4, 1, 1, 3, 3, 1, "room_gate"),
    5: (5, 1, 4, 4, 2, 1, "room_product"),
    6: (6, 1, 5, 4, 3, 2, "room_train"),
}
ROOM_NAMES = {
    1: ("거주 구역", "居住区", "시민이 쉬면서 체력을 회복합니다.", "市民が休んで体力を回復します。"),
    2: ("골드 생산소", "ゴールド生産所", "일하는 시민이 골드를 만들어 냅니다.", "働く市民がゴールドを生み出します。"),
    3: ("치료실", "治療室", "돌연변이를 치료해 시민으로 되돌립니다.", "ミュータントを治療して市民に戻します。"),
    4: ("게이트", "ゲート", "셸터를 지키는 첫 번째 방어선입니다.", "シェルターを守る最初の防衛線です。"),
    5: ("제작 공방", "製作工房", "제작법과 재료로 장비를 만듭니다.", "レシピと素材で装備を作ります。"),
    6: ("훈련장", "訓練場", "시민들이 몸을 단련하는 곳입니다.", "市民が体を鍛える場所です。"),
}
# Floors: id -> (floor number, room kind, unlock gold, unlock conditions).
FLOORS = [
    (1, 1, 4, 0, []), (2, 2, 1, 0, []), (3, 3, 3, 300, []), (4, 4, 2, 500, []),
    (5, 5, 5, 1000, []), (6, 6, 6, 2000, [1]), (7, 7, 1, 3000, [2]), (8, 8, 2, 5000, []),
]


def shelter_tables():
    table("shelter_rooms",
          ["id", "type", "typeKind", "relationJobId", "plusHappiness", "relationAbilityType",
           "plusExp"],
          [[rid, t, k, job, hap, ab, ex] for rid, (t, k, job, hap, ab, ex, _) in ROOMS.items()])

    level_rows, slot_rows = [], []
    for rid, (rtype, _, _, _, _, _, skin) in ROOMS.items():
        for level in (1, 2, 3):
            level_rows.append({
                "shelterRoomId": rid, "level": level, "slots": list(range(1, level + 1)),
                "productGold": [0, 50, 80, 120][level] if rtype == 2 else 0,
                "plusHappiness": (level - 1) * 2,
                "plusMaxInsideCharacterCnt": 2 + 2 * level if rtype == 1 else 0,
                "upgradeGold": [0, 500, 1500, 0][level],
                "hp": ([0, 300, 500, 800] if rtype == 4 else [0, 50, 80, 120])[level],
                "skinName": f"{skin}_{level}",
            })
        for slot, x in ((1, -1.5), (2, 0.0), (3, 1.5)):
            slot_rows.append({"shelterRoomId": rid, "slot": slot, "position": [x, -0.5],
                              "animationType": rtype if rtype <= 9 else 1,
                              "direction": 1 if slot == 3 else 0})
    table("shelter_room_levels", list(level_rows[0].keys()), level_rows)
    table("shelter_room_slots", list(slot_rows[0].keys()), slot_rows)

    table("shelter_floors", ["id", "floor", "shelterRoomId", "unlockGold", "unlockConditionIds"],
          [list(f) for f in FLOORS])
    table("shelter_floors_unlock_conditions", ["id", "type", "refId", "ref"],
          [[1, 1, 4, 1], [2, 2, 104, 1]])
    table("product_cnts", ["count", "second"],
          [[0, 60], [1, 120], [2, 300], [3, 600], [4, 900]])


# --- 4. items -------------------------------------------------------------------

# id -> (type, grade, resName, sellable, Korean name, Japanese name)
ITEMS = {
    101: (1, 1, "scrap_metal", 1, "고철", "スクラップ"),
    102: (1, 1, "cloth_scrap", 1, "천 조각", "布きれ"),
    103: (1, 2, "circuit_board", 1, "회로 기판", "回路基板"),
    104: (1, 3, "rare_alloy", 1, "희귀 합금", "レア合金"),
    105: (1, 1, "herb", 1, "약초", "薬草"),
    201: (2, 1, "overalls", 1, "작업복", "作業服"),
    202: (2, 2, "hazmat", 1, "방호복", "防護服"),
    203: (2, 3, "armor", 0, "강화 장갑복", "強化アーマー"),
    301: (3, 1, "cloth_mask", 1, "천 마스크", "布マスク"),
    302: (3, 2, "gas_mask", 1, "방독면", "ガスマスク"),
    303: (3, 3, "filter_helmet", 0, "필터 헬멧", "フィルターヘルメット"),
    401: (4, 1, "drone", 1, "정찰 드론", "偵察ドローン"),
    402: (4, 2, "turret", 1, "포탑 봇", "タレットボット"),
    403: (4, 3, "guardian", 0, "가디언 봇", "ガーディアンボット"),
    501: (5, 1, "supply_crate", 0, "보급 상자", "補給ボックス"),
}


def item_tables():
    rows = []
    for iid, (itype, grade, res, sell, _, _) in ITEMS.items():
        equip = itype in (2, 3, 4)
        rows.append({
            "id": iid, "type": itype, "grade": grade, "gradeLevel": 1,
            "useGrade": 2 if equip else 0, "resName": res, "isSell": sell,
            "decomposeCountRate": [[1, 70], [2, 30]] if equip else [],
            "decomposeItemRate": [[101, 50], [102, 30], [103, 20]] if equip else [],
            "isCollectionShow": 0 if itype == 5 else 1, "isPillage": 0 if grade == 3 else 1,
        })
    table("items", list(rows[0].keys()), rows)

    table("item_recipes", ["id", "recipeItemId", "productItemId", "needItems", "needSecs", "needGold"],
          [[1, 201, 201, [[101, 3], [102, 2]], 300, 200],
           [2, 301, 301, [[102, 3]], 180, 100],
           [3, 401, 401, [[101, 2], [103, 1]], 600, 400],
           [4, 202, 202, [[103, 2], [102, 4]], 1200, 800]])

    grade_rows, gid = [], 1
    for itype in (1, 2, 3, 4, 5):
        for grade in (1, 2, 3):
            grade_rows.append([gid, itype, grade, 1, [0, 10, 40, 150][grade] * (1 if itype == 1 else 3),
                               [0, 5, 15, 40][grade], [0, 1, 3, 8][grade]])
            gid += 1
    table("item_grades", ["id", "type", "grade", "gradeLevel", "sellGold", "clearRuby", "fuel"], grade_rows)

    table("item_suits", ["id", "suitItemId", "sexSharing", "con", "dex", "luck", "str", "plusSpeed", "plusRp"],
          [[1, 201, tf(True), 1, 0, 0, 0, 0, 5], [2, 202, tf(False), 2, 1, 0, 1, 0, 10],
           [3, 203, tf(False), 3, 1, 1, 2, 1, 20]])
    table("item_masks", ["id", "maskItemId", "con", "dex", "luck", "str", "plusSpeed", "plusRp"],
          [[1, 301, 1, 0, 0, 0, 0, 0], [2, 302, 1, 1, 0, 0, 0, 5], [3, 303, 2, 1, 1, 1, 1, 10]])
    table("item_bots", ["id", "botItemId", "detectRange", "attackDamage", "attackDelay", "missileId"],
          [[1, 401, "5.0", 3, "1.0", 1], [2, 402, "6.5", 5, "0.8", 2], [3, 403, "8.0", 8, "0.6", 1]])


# --- 5. characters ----------------------------------------------------------------

ABILITY_VALUES = range(0, 16)      # stats 1..10 plus equipment bonuses
JOBS = {1: ("경비병", "警備兵"), 2: ("의무병", "衛生兵"), 3: ("상인", "商人"),
        4: ("정비공", "整備士"), 5: ("운동선수", "アスリート")}


def character_tables():
    table("character_ability_cons", ["con", "plusHp", "plusProductGold", "banishPoint"],
          [[v, v * 5, v, v] for v in ABILITY_VALUES])
    table("character_ability_dexs", ["dex", "avoidRate", "plusProductGold", "invasionAvoidRate", "banishPoint"],
          [[v, v * 2, v, v, v] for v in ABILITY_VALUES])
    table("character_ability_strs", ["str", "plusGetItemMaxCnt", "autoPlusGetItemMaxCnt", "plusProductGold",
                                     "banishPoint"],
          [[v, v // 2, v // 3, v, v] for v in ABILITY_VALUES])
    table("character_ability_lucks", ["luck", "plusProductGold", "randomEventRate", "minusZeroItemCntRate",
                                      "invasionCriticalRate", "banishPoint"],
          [[v, v, v, v * 2, v, v] for v in ABILITY_VALUES])

    table("character_default_gens", ["id", "sexType", "skinColorId", "jobId"],
          [[1, [1, 2], [1, 2, 3], [1, 2, 3, 4, 5]], [2, [1], [1, 2, 3], [1, 4]],
           [3, [2], [1, 2, 3], [2, 3]], [4, [1, 2], [1, 2, 3], [2, 5]]])
    table("character_mutation_gens", ["id", "pollutionLevel", "itemMaskId", "itemSuitId"],
          [[1, [[1, 60], [2, 30], [3, 10]], [0, 301], [0, 201]],
           [2, [[2, 50], [3, 50]], [0, 302], [0, 202]],
           # The first map's mutant: lightly polluted, so a single cure makes it a citizen
           # (the tutorial cures it once).
           [3, [[1, 100]], [0, 301], [0, 201]]])
    table("character_mutation_gachas", ["id", "showName"], [[1, "mutation_gacha_basic"]])
    table("character_mutation_pollution_levels", ["level", "citizenGenIds"],
          [[1, [1, 2]], [2, [2, 3]], [3, [3, 4]]])
    table("character_citizen_gens", ["id", "rareType", "con", "dex", "str", "luck", "itemMaskId",
                                     "itemSuitId", "itemBotId"],
          [[1, 1, [1, 4], [1, 4], [1, 4], [1, 4], [0, 301], [0, 201], [0]],
           [2, 1, [2, 5], [2, 5], [2, 5], [2, 5], [0, 301], [0, 201], [0, 401]],
           [3, 2, [3, 7], [3, 7], [3, 7], [3, 7], [0, 302], [0, 202], [0, 401]],
           [4, 3, [5, 9], [5, 9], [5, 9], [5, 9], [302], [202], [402]],
           # The tutorial's citizen: always with a bot, so its expedition can fight.
           [5, 1, [2, 5], [2, 5], [2, 5], [2, 5], [0, 301], [0, 201], [401]]])
    table("character_citizen_gachas", ["id", "defaultGenId", "genId"],
          [[1, [[1, 100]], [[1, 70], [2, 30]]],
           [2, [[1, 60], [2, 20], [3, 20]], [[2, 50], [3, 40], [4, 10]]],
           [3, [[1, 100]], [[5, 100]]]])
    table("character_citizen_nameds",
          ["id", "name", "sexType", "skinColorId", "jobId", "rareType", "faceId", "hairId", "con", "dex",
           "str", "luck", "itemSuitId", "itemMaskId", "itemBotId", "buffIds"],
          [[1, "Mira", 2, 2, 2, 3, 2, 2, 6, 8, 4, 7, 202, 302, 401, [10]],
           [2, "Dokgo", 1, 1, 1, 3, 1, 1, 9, 4, 9, 3, 203, 0, 402, [4]],
           [3, "Hana", 2, 3, 5, 2, 4, 4, 5, 7, 5, 5, 0, 301, 0, []]])
    table("character_citizen_named_gachas", ["id", "showName"], [[1, "named_gacha_basic"]])
    table("character_citizen_hp_plus_happiness", ["hpRate", "plusHappiness"],
          [[0, -10], [50, 0], [80, 5], [100, 10]])
    table("character_citizen_happiness_product", ["happinessRate", "gold"],
          [[0, 0], [50, 5], [80, 10], [100, 20]])
    table("character_citizen_happiness_desire",
          ["id", "desireType", "desireRefId", "desireRef", "plusHappiness", "accelRuby"],
          [[1, 1, 0, 1, -10, 5], [2, 2, 0, 300, -10, 5], [3, 3, 1, 10, -15, 8],
           [4, 3, 0, 20, -10, 5], [5, 4, 0, 2, -15, 8]])
    table("character_mutation_cure_cnts", ["cnt", "waitSecs"], [[1, 60], [2, 300], [3, 900]])
    table("character_citizen_levels",
          ["level", "nextExp", "plusHp", "plusRp", "plusProductGold", "levelUpGold", "firstLevelUpRate"],
          [[lv, 100 * lv * lv, 5 * (lv - 1), 3 * (lv - 1), 2 * (lv - 1), 200 * lv, max(30, 100 - 7 * lv)]
           for lv in range(1, 11)])
    table("character_citizen_rare_types", ["rareType", "banishPoint"], [[1, 10], [2, 30], [3, 100]])
    looks = [[1, "mu_hair_m_01", "hair_m_01", 1], [2, "mu_hair_w_01", "hair_w_01", 2],
             [3, "mu_hair_m_02", "hair_m_02", 1], [4, "mu_hair_any_01", "hair_any_01", 3]]
    table("character_hairs", ["id", "mutationResName", "citizenResName", "sexType"], looks)
    table("character_faces", ["id", "mutationResName", "citizenResName", "sexType"],
          [[i, m.replace("hair", "face"), c.replace("hair", "face"), s] for i, m, c, s in looks])
    table("character_first_names", ["name"],
          [[n] for n in ["Alex", "Mina", "Joon", "Yuki", "Sora", "Ken", "Rin", "Theo"]])
    table("character_last_names", ["name"],
          [[n] for n in ["Kim", "Sato", "Park", "Ito", "Lee", "Mori", "Han", "Ono"]])


# --- 6. stage content -------------------------------------------------------------

# Buffs 1 to 3 are also the pre-expedition buffs 1 to 3 (same ids).
# id -> (type, condition, consume type, consume value, accrue type, value accrue, value,
#        debuff, get effect, active effect, resName, revival re-add, Korean, Japanese)
BUFFS = {
    1: (1, -1, 1, 0, 1, True, "30", False, True, False, "hp", False,
        ("체력 회복", "体力回復", "체력을 30 회복합니다.", "体力を30回復します。")),
    2: (2, -1, 1, 0, 1, True, "30", False, True, False, "rp", False,
        ("RP 회복", "RP回復", "RP를 30 회복합니다.", "RPを30回復します。")),
    3: (8, -1, 2, 60, 2, False, "1.2", False, True, True, "speed", True,
        ("신속", "迅速", "60초 동안 이동 속도가 빨라집니다.", "60秒間、移動速度が上がります。")),
    4: (12, -1, 2, 30, 2, False, "1.5", False, True, True, "attack", False,
        ("공격 강화", "攻撃強化", "30초 동안 봇의 공격력이 오릅니다.", "30秒間、ボットの攻撃力が上がります。")),
    5: (28, -1, 3, 3, 3, False, "1", False, True, True, "shield", False,
        ("보호막", "シールド", "받는 피해를 3번 막아 줍니다.", "受けるダメージを3回防ぎます。")),
    6: (19, -1, 2, 5, 1, False, "2", True, False, True, "poison", False,
        ("중독", "毒", "5초 동안 체력이 줄어듭니다.", "5秒間、体力が減り続けます。")),
    7: (9, -1, 2, 3, 1, False, "0.7", True, False, True, "slow", False,
        ("둔화", "鈍足", "3초 동안 이동 속도가 느려집니다.", "3秒間、移動速度が下がります。")),
    8: (5, -1, 2, 20, 2, False, "3", False, True, True, "magnet", False,
        ("자석", "マグネット", "20초 동안 주변 아이템을 끌어당깁니다.", "20秒間、周りのアイテムを引き寄せます。")),
    9: (29, 30, 2, 10, 1, False, "5", False, True, True, "last_stand", True,
        ("최후의 저항", "最後の抵抗", "체력이 30 이하일 때 10초 동안 회복합니다.", "体力が30以下のとき10秒間回復します。")),
    10: (33, -1, 2, 0, 1, True, "10", False, False, False, "rescue_exp", True,
         ("구조 전문가", "救助の達人", "구조할 때 얻는 경험치가 10% 늘어납니다.", "救助で得る経験値が10%増えます。")),
}
BUFF_PACKS = {
    1: ([1], "pack_hp", ("구급 상자", "救急箱")),
    2: ([2], "pack_rp", ("에너지 드링크", "エナジードリンク")),
    3: ([3, 4], "pack_rush", ("돌격 세트", "突撃セット")),
    4: ([5], "pack_shield", ("방패 장치", "シールド装置")),
    5: ([8], "pack_magnet", ("자석 장치", "マグネット装置")),
}
# id -> (resName, grade, hp, speed, collision, exp, missile, long damage, long delay, pollution, ko, ja)
MONSTERS = {
    1: ("crawler", 1, 20, 3, 5, 5, 0, 0, "0", 1, "기어다니는 자", "這いずる者"),
    2: ("spitter", 1, 15, 2, 3, 6, 4, 4, "2.5", 2, "독침 뱉는 자", "毒吐き"),
    3: ("brute", 2, 60, 2, 12, 15, 0, 0, "0", 2, "거구", "巨体"),
    4: ("hound", 2, 35, 5, 8, 10, 0, 0, "0", 1, "변이 사냥개", "変異ハウンド"),
    5: ("hive_queen", 3, 400, 2, 20, 120, 3, 10, "3.0", 5, "군체의 여왕", "群体の女王"),
    6: ("rat_swarm", 1, 10, 4, 2, 3, 0, 0, "0", 1, "쥐 떼", "ネズミの群れ"),
    7: ("stalker", 2, 40, 4, 10, 12, 2, 6, "2.0", 3, "추적자", "追跡者"),
    8: ("hive_queen", 3, 24, 2, 5, 30, 3, 2, "3.0", 1, "어린 여왕", "幼い女王"),
}
MISSILES = [
    # id, moveType, buffId, range, speed, explosionId, explosionRange, knockback, resName
    [1, 1, 0, "6.0", "12.0", 1, "0", "0.5", "bullet"],
    [2, 2, 0, "7.0", "14.0", 1, "0", "0", "laser"],
    [3, 1, 6, "10.0", "6.0", 2, "1.5", "1.0", "queen_spore"],
    [4, 3, 7, "8.0", "5.0", 0, "0", "0", "acid"],
]


def stage_content_tables():
    table("buffs",
          ["id", "type", "conditionValue", "consumeType", "consumeValue", "consumeAccrueType",
           "isValueAccrue", "value", "isDebuff", "isGetEffectShow", "isActiveEffectShow", "resName",
           "isRevivalReAdd"],
          [[bid, b[0], b[1], b[2], b[3], b[4], tf(b[5]), b[6], tf(b[7]), tf(b[8]), tf(b[9]), b[10], tf(b[11])]
           for bid, b in BUFFS.items()])
    table("buff_packs", ["id", "buffIds", "resName"],
          [[pid, ids, res] for pid, (ids, res, _) in BUFF_PACKS.items()])
    table("monsters",
          ["id", "resName", "thumbnailName", "grade", "hp", "speed", "collisionDamage", "exp", "showName",
           "longAttackMissileId", "longAttackDamage", "longAttackDelay", "pollutionDamage"],
          [[mid, m[0], m[0], m[1], m[2], m[3], m[4], m[5], m[0], m[6], m[7], m[8], m[9]]
           for mid, m in MONSTERS.items()])
    table("stage_monster_sets", ["id", "monsterSet"],
          [[1, [[1, 3]]], [2, [[1, 2], [2, 1]]], [3, [[3, 1], [6, 2]]], [4, [[4, 2], [7, 1]]],
           [5, [[2, 2], [3, 2]]], [6, [[1, 2]]]])
    table("missiles",
          ["id", "moveType", "buffId", "attackRange", "speed", "explosionId", "explosionRange",
           "knockbackPower", "resName"], MISSILES)


# --- 7. missions, inventory, rewards, market, guides, occupations ------------------

MISSIONS = [
    # id, type, questId, refId, ref, reward type, reward ref id, reward, lobby, server type, default
    (10000, 3, "", "", 1, 1, "", 100, 0, 0, 1),
    (721, 0, "", "", 500, 1, "", 200, 1, 1, 1),
    (722, 1, "", "", 5, 1, "", 200, 0, 0, 1),
    (723, 39, "", "", 1, 1, "", 300, 1, 1, 1),
    (724, 40, "", "", 1, 1, "", 150, 1, 1, 1),
    (1001, 2, "", 101, 5, 1, "", 300, 0, 0, 0),
    (1002, 4, 1, 2, 10, 1, 0, 400, 0, 0, 0),
    (1003, 6, 0, 2, 1, 1, 0, 500, 1, 2, 0),
    (1004, 11, 1, 0, 300, 1, 0, 300, 0, 2, 0),
    (1005, 30, "", "", 5, 1, "", 200, 1, 1, 0),
    (1006, 43, "", "", 1, 1, "", 400, 1, 1, 0),
    (1007, 8, 2, 0, 120, 1, 0, 600, 0, 0, 0),
]
MARKET = [
    # id, grade, inApp, reward type, ref id, ref, buy type, price, yen, consumable, product type,
    # value1, value2, image, hot, bonus, active, Korean name, Japanese name
    (1, 1, "ruby_100", 13, 0, 100, 1, "MARKET_PRICE_1", 120, True, 0, 0, 0, "market_ruby_1", False, 0, True,
     ("루비 100개", "ルビー100個")),
    (2, 2, "ruby_550", 13, 0, 500, 1, "MARKET_PRICE_2", 610, True, 0, 0, 0, "market_ruby_2", True, 50, True,
     ("루비 550개", "ルビー550個")),
    (3, 3, "", 4, 1, 1, 2, "300", 0, True, 1, 0, 1, "market_package_1", True, 0, True,
     ("생존자 꾸러미", "サバイバーパック")),
    (4, 1, "", 1, 0, 5000, 2, "50", 0, True, 0, 0, 0, "market_gold_1", False, 0, True,
     ("골드 5000", "ゴールド5000")),
    (5, 1, "", 3, 1, 3, 3, "1000", 0, True, 3, 86400, 1, "market_prepare_1", False, 0, True,
     ("구급 키트 3개", "救急キット3個")),
    (6, 2, "", 7, 302, 1, 2, "80", 0, True, 2, 7, 1, "market_item_302", False, 0, True,
     ("방독면", "ガスマスク")),
    (7, 3, "", 7, 303, 1, 2, "200", 0, True, 0, 0, 0, "market_item_303", False, 0, True,
     ("필터 헬멧", "フィルターヘルメット")),
    (8, 2, "", 5, 5, 1, 2, "120", 0, True, 0, 0, 0, "market_gacha_5", True, 0, True,
     ("시민 모집 상자", "市民募集ボックス")),
    (9, 1, "", 12, 0, 10, 3, "800", 0, True, 0, 0, 0, "market_fuel_1", False, 0, True,
     ("연료 10", "燃料10")),
    (10, 3, "ad_remove", 11, 2, 1, 1, "MARKET_PRICE_3", 360, False, 0, 0, 0, "market_ad_remove", False, 0,
     True, ("동영상 광고 제거", "動画広告削除")),
]
MARKET_PRICES = {"MARKET_PRICE_1": ("₩1,200", "¥120"), "MARKET_PRICE_2": ("₩5,900", "¥610"),
                 "MARKET_PRICE_3": ("₩3,900", "¥360")}
GACHAS = {1: ("광고 상자", "広告ボックス"), 5: ("시민 모집 상자", "市民募集ボックス"),
          7: ("특별 시민 상자", "特別市民ボックス"), 11: ("랜덤 상자", "ランダムボックス"),
          25: ("장비 상자", "装備ボックス"), 26: ("돌연변이 상자", "ミュータントボックス"),
          27: ("재료 상자 (소)", "素材ボックス(小)"), 28: ("재료 상자 (대)", "素材ボックス(大)")}
OCCUPATIONS = [
    # id, gold, fuel, totalDp, ap, units, avoid, critical, gens, masks, suits, rewards, uniq, background
    (1, 100, 5, 300, 12, 4, 5, 5, [1, 2], [301], [201], [[1, 0, 1000], [5, 27, 1]], False, 1),
    (2, 150, 8, 600, 18, 5, 8, 8, [2, 3], [301, 302], [201, 202], [[1, 0, 2000], [7, 103, 2]], False, 2),
    (3, 250, 12, 1200, 30, 6, 12, 12, [3], [302, 303], [202, 203], [[2, 0, 30], [5, 25, 1]], True, 3),
]
OCCUPATION_NAMES = {1: ("폐공장 탈환", "廃工場の奪還"), 2: ("정수장 점령", "浄水場の占領"),
                    3: ("통제탑 공략", "管制塔の攻略")}
PREPARE_BUFFS = {
    1: ("prepare_buff_hp", "구급 키트", "救急キット", "출발할 때 체력을 회복합니다.", "出発時に体力を回復します。"),
    2: ("prepare_buff_rp", "휴대 배터리", "携帯バッテリー", "출발할 때 RP를 회복합니다.", "出発時にRPを回復します。"),
    3: ("prepare_buff_speed", "경량 신발", "軽量シューズ", "처음 60초 동안 빨라집니다.", "最初の60秒間、速くなります。"),
    4: ("prepare_buff_key", "마스터 키", "マスターキー", "잠긴 문을 하나 열 수 있습니다.", "鍵のかかった扉を1つ開けられます。"),
    5: ("prepare_buff_radar", "괴물 레이더", "モンスターレーダー", "남은 괴물의 위치를 알려 줍니다.", "残りのモンスターの位置を教えます。"),
}
GUIDES = {i: f"guide_{i:02d}" for i in range(1, 11)}
GUIDE_TEXTS = {
    1: ("셸터의 기본", "シェルターの基本"), 2: ("탐사 보내기", "探索に出す"), 3: ("체력과 RP", "体力とRP"),
    4: ("돌연변이 치료", "ミュータント治療"), 5: ("골드 생산", "ゴールド生産"), 6: ("장비 착용", "装備"),
    7: ("아이템 제작", "アイテム製作"), 8: ("미션", "ミッション"), 9: ("습격", "襲撃"), 10: ("시민 관리", "市民の管理"),
}
GUIDE_STEPS = [(1, 1, 300), (2, 1, 500), (3, 2, 10), (4, 1, 800), (5, 2, 20)]
GUIDE_STEP_TITLES = {1: ("첫 탐사를 보내세요", "初めての探索に出そう"), 2: ("탐사에서 돌아온 시민을 맞이하세요", "帰還した市民を迎えよう"),
                     3: ("다친 시민을 쉬게 하세요", "けがをした市民を休ませよう"),
                     4: ("돌연변이를 치료실에 넣으세요", "ミュータントを治療室に入れよう"),
                     5: ("골드 생산소를 여세요", "ゴールド生産所を開放しよう")}
DAILY = [(1, 1, 0, 500), (2, 2, 0, 5), (3, 3, 1, 2), (4, 1, 0, 1500), (5, 7, 302, 1), (6, 2, 0, 10),
         (7, 5, 5, 1)]


def economy_tables():
    table("missions",
          ["id", "missionType", "questId", "missionRefId", "missionRef", "rewardType", "rewardRefId",
           "rewardRef", "isLobbyMission", "serverType", "isDefault"], [list(m) for m in MISSIONS])
    table("missions_open_condition", ["openType", "openRef1", "openRef2", "missionIds"],
          [[0, 0, 0, "721~724"], [0, 0, 0, [10000, 1001, 1002]], [6, 0, 0, [1006]],
           [1, 1, 2, [1004, 1007]], [2, 5, 0, [1005]], [4, 2, 1, [1003]]])
    table("inventory_levels", ["level", "maxCount", "upgradeRuby"],
          [[1, 30, 50], [2, 40, 100], [3, 50, 150], [4, 60, 200], [5, 80, 0]])
    table("packages", ["id", "name"], [[1, "starter_bundle"]])
    table("reward_packages", ["id", "type", "refId", "ref"],
          [[1, 1, 0, "1000"], [2, 3, 1, "3"], [1, 2, 0, "50"], [1, 7, 202, "1"], [2, 3, 4, "1"]])
    table("reward_gachas", ["id", "showName"], [[gid, f"gacha_{gid}"] for gid in GACHAS])
    table("market_sales",
          ["id", "grade", "inAppName", "rewardType", "rewardRefId", "rewardRef", "buyType", "price",
           "jpPrice", "consumable", "productType", "productTypeValue1", "productTypeValue2", "imgName",
           "isHot", "bonus", "isActive"],
          [[m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], tf(m[9]), m[10], m[11], m[12], m[13],
            tf(m[14]), m[15], tf(m[16])] for m in MARKET])
    table("guides", ["id", "imgName"], [[gid, img] for gid, img in GUIDES.items()])
    table("guide_steps", ["id", "rewardType", "rewardValue"], [list(s) for s in GUIDE_STEPS])
    table("daily_rewards", ["day", "rewardType", "rewardRefId", "rewardRef"], [list(d) for d in DAILY])
    table("occupations",
          ["id", "gold", "fuel", "totalDp", "ap", "unitCount", "avoidRate", "criticalRate", "defaultGenIds",
           "maskIds", "suitIds", "rewards", "uniq", "backGroundId"],
          [[o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], tf(o[12]), o[13]]
           for o in OCCUPATIONS])
    table("pvp_rank_rewards", ["rank", "rewards"],
          [[1, [[2, 0, 100], [1, 0, 10000]]], [2, [[2, 0, 70], [1, 0, 7000]]], [3, [[2, 0, 50], [1, 0, 5000]]],
           [10, [[2, 0, 30], [1, 0, 3000]]], [50, [[2, 0, 10], [1, 0, 1000]]], [150, [[1, 0, 500]]]])
    table("prepare_buffs", ["id", "resName"], [[pid, p[0]] for pid, p in PREPARE_BUFFS.items()])
    table("ingame_ad_boxs", ["id", "resName", "addBuffPackSetRate"],
          [[1, "AdBox_01", [[1, 50], [3, 50]]], [2, "AdBox_02", [[4, 60], [5, 40]]]])


# --- 8. global constants ------------------------------------------------------------

GLOBALS = [
    ("ABILITY_CON_MAX", "15"), ("ABILITY_DEX_MAX", "15"), ("ABILITY_LUCK_MAX", "15"),
    ("ABILITY_STR_MAX", "15"), ("AD_REVIVAL_RATE", "50"), ("AUTO_DEFAULT_MAX_ITEM", "5"),
    ("AUTO_FASE_RETURN_RUBY", "2"), ("AUTO_FASE_RETURN_SECOND", "600"), ("BASIC_HAPPINESS", "50"),
    ("DEFAULT_MAX_HP", "100"), ("DEFAULT_MAX_ITEM", "10"), ("DEFAULT_MAX_RP", "50"),
    ("DEFAULT_PVP_AIR_DMG", "5"), ("DEFAULT_SPEED", "150"), ("DESIRE_EVENT_CITIZEN_RANGE", "2"),
    ("DESIRE_INTERVAL", "30"), ("DESIRE_MAX_CITIZEN_RATE_PER", "30"), ("EXP_UP_BY_SECOND", "60"),
    ("EXP_UP_VALUE", "1"), ("GACHA_BANISH_POINT", "100"), ("GATE_REPAIR_PRICE_PER_HP", "2"),
    ("HP_CURE_ACCEL_RUBY", "1"), ("HP_CURE_ACCEL_SECOND", "300"), ("HP_ONE_CURE_BY_SECOND", "30"),
    ("INVASION_PENALTY_CNT_RATE", js([[0, 50], [1, 40], [2, 10]])), ("INVASION_PENALTY_MAX_CNT", "5"),
    ("INVASION_UNLOCK_MAP_ID", "2"), ("LEVEL_UP_PLUS_RATE", "10"), ("MAX_BANISH_POINT", "1000"),
    ("MAX_HAPPINESS", "100"), ("MAX_OUTSIDE_CHARACTER_CNT", "10"), ("MAX_SEARCH", "5"),
    ("MISSION_CHANGE_RUBY", "10"), ("POLLUTION_CURE_ACCEL_RUBY", "1"),
    ("POLLUTION_CURE_ACCEL_SECOND", "300"), ("PRODUCT_ITEM_ACCEL_RUBY", "1"),
    ("PRODUCT_ITEM_ACCEL_SECOND", "300"), ("PVP_MATCHING_BASE_PRICE", "20"),
    ("RANDOM_AD_GACHA_NEXT_TIME", "30"), ("RANDOM_AD_GACHA_RATE", "30"), ("REGIST_CITIZEN_GEN_ID", "3"),
    ("RP_CURE_BY_GOLD", "5"), ("SAD_HAPPINESS", "30"),
]


def global_table():
    assert len(GLOBALS) == 43 and len({k for k, _ in GLOBALS}) == 43
    table("global", ["key", "value"], [list(g) for g in GLOBALS])


# --- 9. language tables ---------------------------------------------------------------

PROHIBIT = ["admin", "운영자", "관리자", "運営", "管理者", "gamemaster", "바보", "バカ"]
THEMA_NAMES = {1: ("도시 폐허", "都市の廃墟"), 2: ("지하 철도망", "地下鉄網")}
PACKAGE_TEXTS = {1: ("골드 1000, 루비 50, 방호복 1벌이 들어 있습니다.", "ゴールド1000、ルビー50、防護服1着のセットです。"),
                 2: ("구급 키트 3개와 마스터 키 1개가 들어 있습니다.", "救急キット3個とマスターキー1個のセットです。")}


def language_rows():
    """Returns (system, item, monster) lists of (id, Korean, Japanese)."""
    system = list(lang_texts.SYSTEM) + lang_texts.error_texts()
    system += [(f"JOB_{j}", ko, ja) for j, (ko, ja) in JOBS.items()]
    system += [(f"MAP_{m}", ko, ja) for m, (ko, ja) in MAP_NAMES.items()]
    system += [(f"MAP_THEMA_NAME_{t}", ko, ja) for t, (ko, ja) in THEMA_NAMES.items()]
    for rid, (ko, ja, eko, eja) in ROOM_NAMES.items():
        system += [(f"SHELTER_ROOM_NAME_{rid}", ko, ja), (f"SHELTER_ROOM_EXPLAIN_{rid}", eko, eja)]
    system.append(("CHARACTER_STATE_WORK_1", "골드 생산 중", "ゴールド生産中"))
    system += [(f"MARKET_PRODUCT_{m[0]}", m[17][0], m[17][1]) for m in MARKET]
    system += [(key, ko, ja) for key, (ko, ja) in MARKET_PRICES.items()]
    system += [(f"REWARD_GACHA_NAME_{g}", ko, ja) for g, (ko, ja) in GACHAS.items()]
    system += [(f"INVASION_NAME_{o}", ko, ja) for o, (ko, ja) in OCCUPATION_NAMES.items()]
    for gid, (ko, ja) in GUIDE_TEXTS.items():
        system += [(f"GUIDE_TITLE_{gid}", ko, ja),
                   (f"GUIDE_SUMMARY_{gid}", f"{ko} 한눈에 보기", f"{ja}のポイント"),
                   (f"GUIDE_EXPLAIN_{gid}", f"{ko}에 대해 알아봅시다.@그림을 넘기며 차례대로 확인하세요.",
                    f"{ja}について説明します。@画像をめくって順番に確認しましょう。")]
    system += [(f"GUIDE_MISSION_TITLE_{s}", ko, ja) for s, (ko, ja) in GUIDE_STEP_TITLES.items()]
    for day, rtype, _, amount in DAILY:
        what = {1: ("골드", "ゴールド"), 2: ("루비", "ルビー"), 3: ("구급 키트", "救急キット"),
                5: ("시민 모집 상자", "市民募集ボックス"), 7: ("방독면", "ガスマスク")}[rtype]
        system.append((f"DAILY_REWARD_EXPLAIN_{day}", f"{what[0]} {amount}", f"{what[1]} {amount}"))

    item = [(f"ITEM_{i}", it[4], it[5]) for i, it in ITEMS.items()]
    for bid, b in BUFFS.items():
        ko, ja, eko, eja = b[12]
        item += [(f"BUFF_NAME_{bid}", ko, ja), (f"BUFF_EXPLAIN_{bid}", eko, eja)]
    item += [(f"BUFF_PACK_{pid}", ko, ja) for pid, (_, _, (ko, ja)) in BUFF_PACKS.items()]
    for pid, (_, ko, ja, eko, eja) in PREPARE_BUFFS.items():
        item += [(f"PREPARE_BUFF_NAME_{pid}", ko, ja), (f"PREPARE_BUFF_EXPLAIN_{pid}", eko, eja)]
    item += [(f"PACKAGE_EXPLAIN_{p}", ko, ja) for p, (ko, ja) in PACKAGE_TEXTS.items()]

    monster = [(f"MONSTER_{mid}", m[10], m[11]) for mid, m in MONSTERS.items()]
    return system, item, monster


def language_tables():
    system, item, monster = language_rows()
    header = ["id", "korean", "japanese"]
    builtin_fix = lang_texts.FIX + lang_texts.BONUS
    all_ids = [r[0] for r in builtin_fix + lang_texts.WEB_ERROR + system + item + monster]
    dupes = sorted({i for i in all_ids if all_ids.count(i) > 1})
    assert not dupes, f"text ids must be unique across all language tables: {dupes}"
    for rows in (builtin_fix, lang_texts.WEB_ERROR, system, item, monster):
        for row in rows:
            assert all(";" not in c and "\n" not in c for c in row), row
    table("language_system", header, [list(r) for r in system])
    table("language_item", header, [list(r) for r in item])
    table("language_monster", header, [list(r) for r in monster])
    assert all(w.strip() for w in PROHIBIT)
    table("language_prohibit", ["language"], [[w] for w in PROHIBIT])
    return {"language_fix": [list(r) for r in builtin_fix],
            "language_web_error": [list(r) for r in lang_texts.WEB_ERROR]}


# --- 10. consistency checks and main ------------------------------------------------------

# (table, column, shape, value column, type column, type value, row condition column, row
#  condition value, target table, target column). shape: cell, list, grid, range. A value 0
# (or an empty cell) means "none" and is not looked up. The same pairs are checked by
# tests/data/SampleContent_test.cpp.
G = "grid"
REFS = [
    ("maps", "themaId", "cell", 0, -1, 0, None, None, "map_themas", "id"),
    ("maps", "nextId", "cell", 0, -1, 0, None, None, "maps", "id"),
    ("maps", "stage", "list", 0, -1, 0, None, None, "map_stages", "id"),
    ("maps", "unlockConditionId", "list", 0, -1, 0, None, None, "map_unlock_conditions", "id"),
    ("maps", "challengeLockPrepareBuff", "list", 0, -1, 0, None, None, "prepare_buffs", "id"),
    ("maps", "challengeMask", "cell", 0, -1, 0, None, None, "item_masks", "maskItemId"),
    ("maps", "challengeSuit", "cell", 0, -1, 0, None, None, "item_suits", "suitItemId"),
    ("maps", "challengeBot", "cell", 0, -1, 0, None, None, "item_bots", "botItemId"),
    ("maps", "adBoxSetRate", G, 0, -1, 0, None, None, "ingame_ad_boxs", "id"),
    ("maps", "bossMonsterId", "cell", 0, -1, 0, None, None, "monsters", "id"),
    ("maps", "bossClearGachaId", "cell", 0, -1, 0, None, None, "reward_gachas", "id"),
    ("maps", "firstClearItemSetRate", G, 0, -1, 0, None, None, "items", "id"),
    ("maps", "secondClearItemSetRate", G, 0, -1, 0, None, None, "items", "id"),
    ("map_themas", "challengeReward", G, 3, 2, 7, None, None, "items", "id"),
    ("map_themas", "challengeReward", G, 3, 2, 5, None, None, "reward_gachas", "id"),
    ("map_stages", "monsterSetRate", G, 0, -1, 0, None, None, "stage_monster_sets", "id"),
    ("map_stages", "monsterItemSetRate", G, 0, -1, 0, None, None, "items", "id"),
    ("map_stages", "boxItemSetRate", G, 0, -1, 0, None, None, "items", "id"),
    ("map_stages", "boxBuffSetRate", G, 0, -1, 0, None, None, "buff_packs", "id"),
    ("map_stages", "buffSetRate", G, 0, -1, 0, None, None, "buff_packs", "id"),
    ("map_stages", "citizenSetRate", G, 0, -1, 0, None, None, "character_citizen_gens", "id"),
    ("map_stages", "citizenDefaultSet", G, 0, -1, 0, None, None, "character_default_gens", "id"),
    ("map_stages", "mutationSetRate", G, 0, -1, 0, None, None, "character_mutation_gens", "id"),
    ("map_stages", "mutationDefaultSet", G, 0, -1, 0, None, None, "character_default_gens", "id"),
    ("map_unlock_conditions", "refId", "cell", 0, -1, 0, "type", "1", "shelter_rooms", "id"),
    ("shelter_room_levels", "shelterRoomId", "cell", 0, -1, 0, None, None, "shelter_rooms", "id"),
    ("shelter_room_slots", "shelterRoomId", "cell", 0, -1, 0, None, None, "shelter_rooms", "id"),
    ("shelter_floors", "shelterRoomId", "cell", 0, -1, 0, None, None, "shelter_rooms", "id"),
    ("shelter_floors", "unlockConditionIds", "list", 0, -1, 0, None, None,
     "shelter_floors_unlock_conditions", "id"),
    ("shelter_floors_unlock_conditions", "refId", "cell", 0, -1, 0, "type", "2", "items", "id"),
    ("items", "decomposeItemRate", G, 0, -1, 0, None, None, "items", "id"),
    ("item_recipes", "recipeItemId", "cell", 0, -1, 0, None, None, "items", "id"),
    ("item_recipes", "productItemId", "cell", 0, -1, 0, None, None, "items", "id"),
    ("item_recipes", "needItems", G, 0, -1, 0, None, None, "items", "id"),
    ("item_suits", "suitItemId", "cell", 0, -1, 0, None, None, "items", "id"),
    ("item_masks", "maskItemId", "cell", 0, -1, 0, None, None, "items", "id"),
    ("item_bots", "botItemId", "cell", 0, -1, 0, None, None, "items", "id"),
    ("item_bots", "missileId", "cell", 0, -1, 0, None, None, "missiles", "id"),
    ("character_mutation_gens", "itemMaskId", "list", 0, -1, 0, None, None, "item_masks", "maskItemId"),
    ("character_mutation_gens", "itemSuitId", "list", 0, -1, 0, None, None, "item_suits", "suitItemId"),
    ("character_mutation_pollution_levels", "citizenGenIds", "list", 0, -1, 0, None, None,
     "character_citizen_gens", "id"),
    ("character_citizen_gens", "itemMaskId", "list", 0, -1, 0, None, None, "item_masks", "maskItemId"),
    ("character_citizen_gens", "itemSuitId", "list", 0, -1, 0, None, None, "item_suits", "suitItemId"),
    ("character_citizen_gens", "itemBotId", "list", 0, -1, 0, None, None, "item_bots", "botItemId"),
    ("character_citizen_gachas", "defaultGenId", G, 0, -1, 0, None, None, "character_default_gens", "id"),
    ("character_citizen_gachas", "genId", G, 0, -1, 0, None, None, "character_citizen_gens", "id"),
    ("character_citizen_nameds", "faceId", "cell", 0, -1, 0, None, None, "character_faces", "id"),
    ("character_citizen_nameds", "hairId", "cell", 0, -1, 0, None, None, "character_hairs", "id"),
    ("character_citizen_nameds", "itemSuitId", "cell", 0, -1, 0, None, None, "item_suits", "suitItemId"),
    ("character_citizen_nameds", "itemMaskId", "cell", 0, -1, 0, None, None, "item_masks", "maskItemId"),
    ("character_citizen_nameds", "itemBotId", "cell", 0, -1, 0, None, None, "item_bots", "botItemId"),
    ("character_citizen_nameds", "buffIds", "list", 0, -1, 0, None, None, "buffs", "id"),
    ("character_citizen_happiness_desire", "desireRefId", "cell", 0, -1, 0, "desireType", "3",
     "monsters", "id"),
    ("buff_packs", "buffIds", "list", 0, -1, 0, None, None, "buffs", "id"),
    ("monsters", "longAttackMissileId", "cell", 0, -1, 0, None, None, "missiles", "id"),
    ("missiles", "buffId", "cell", 0, -1, 0, None, None, "buffs", "id"),
    ("stage_monster_sets", "monsterSet", G, 0, -1, 0, None, None, "monsters", "id"),
    ("missions", "questId", "cell", 0, -1, 0, None, None, "maps", "id"),
    ("missions", "missionRefId", "cell", 0, -1, 0, "missionType", "2", "items", "id"),
    ("missions", "missionRefId", "cell", 0, -1, 0, "missionType", "4", "monsters", "id"),
    ("missions", "missionRefId", "cell", 0, -1, 0, "missionType", "6", "shelter_rooms", "id"),
    ("missions", "rewardRefId", "cell", 0, -1, 0, "rewardType", "7", "items", "id"),
    ("missions_open_condition", "missionIds", "range", 0, -1, 0, None, None, "missions", "id"),
    ("missions_open_condition", "openRef1", "cell", 0, -1, 0, "openType", "1", "maps", "id"),
    ("missions_open_condition", "openRef2", "cell", 0, -1, 0, "openType", "1", "maps", "id"),
    ("missions_open_condition", "openRef1", "cell", 0, -1, 0, "openType", "4", "shelter_rooms", "id"),
    ("reward_packages", "refId", "cell", 0, -1, 0, "type", "7", "items", "id"),
    ("reward_packages", "refId", "cell", 0, -1, 0, "type", "3", "prepare_buffs", "id"),
    ("reward_packages", "refId", "cell", 0, -1, 0, "type", "5", "reward_gachas", "id"),
    ("daily_rewards", "rewardRefId", "cell", 0, -1, 0, "rewardType", "7", "items", "id"),
    ("daily_rewards", "rewardRefId", "cell", 0, -1, 0, "rewardType", "3", "prepare_buffs", "id"),
    ("daily_rewards", "rewardRefId", "cell", 0, -1, 0, "rewardType", "5", "reward_gachas", "id"),
    ("market_sales", "rewardRefId", "cell", 0, -1, 0, "rewardType", "4", "reward_packages", "id"),
    ("market_sales", "rewardRefId", "cell", 0, -1, 0, "rewardType", "7", "items", "id"),
    ("market_sales", "rewardRefId", "cell", 0, -1, 0, "rewardType", "3", "prepare_buffs", "id"),
    ("market_sales", "rewardRefId", "cell", 0, -1, 0, "rewardType", "5", "reward_gachas", "id"),
    ("market_sales", "productTypeValue1", "cell", 0, -1, 0, "productType", "2", "market_sales", "id"),
    ("occupations", "defaultGenIds", "list", 0, -1, 0, None, None, "character_default_gens", "id"),
    ("occupations", "maskIds", "list", 0, -1, 0, None, None, "item_masks", "maskItemId"),
    ("occupations", "suitIds", "list", 0, -1, 0, None, None, "item_suits", "suitItemId"),
    ("occupations", "rewards", G, 1, 0, 7, None, None, "items", "id"),
    ("occupations", "rewards", G, 1, 0, 5, None, None, "reward_gachas", "id"),
    ("pvp_rank_rewards", "rewards", G, 1, 0, 7, None, None, "items", "id"),
    ("pvp_rank_rewards", "rewards", G, 1, 0, 5, None, None, "reward_gachas", "id"),
    ("ingame_ad_boxs", "addBuffPackSetRate", G, 0, -1, 0, None, None, "buff_packs", "id"),
]


def ref_values(text, shape, vcol, tcol, tval):
    if text == "":
        return []
    if shape == "cell":
        return [int(text)]
    if shape == "range" and "~" in text:
        a, b = text.split("~", 1)
        return list(range(int(a), int(b) + 1))
    data = json.loads(text)
    if shape in ("list", "range"):
        return [int(v) for v in data]
    return [int(r[vcol]) for r in data if len(r) > vcol and (tcol < 0 or (len(r) > tcol and r[tcol] == tval))]


def check_refs():
    def column(name, col):
        header, rows = TABLES[name]
        i = header.index(col)
        return header, rows, i
    for (tname, col, shape, vcol, tcol, tval, ccol, cval, target, tcolname) in REFS:
        header, rows, i = column(tname, col)
        _, trows, ti = column(target, tcolname)
        ids = {int(r[ti]) for r in trows}
        for row in rows:
            if ccol is not None and row[header.index(ccol)] != cval:
                continue
            for v in ref_values(row[i], shape, vcol, tcol, tval):
                assert v == 0 or v in ids, f"{tname}.{col} names {v}, missing in {target}.{tcolname}"


def main():
    world_tables()
    shelter_tables()
    item_tables()
    character_tables()
    stage_content_tables()
    economy_tables()
    global_table()
    builtin = language_tables()
    missing = [n for n in LOAD_ORDER if n not in TABLES]
    assert not missing, missing
    check_refs()
    for name in LOAD_ORDER:
        header, rows = TABLES[name]
        write_text(os.path.join(TABLE_DIR, name + ".txt"), header, rows)
    for name, rows in builtin.items():
        write_text(os.path.join(LANG_DIR, name + ".txt"), ["id", "korean", "japanese"], rows)
    for name in LOAD_ORDER:
        print(f"{name}: {len(TABLES[name][1])} rows")


if __name__ == "__main__":
    main()
