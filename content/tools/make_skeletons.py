#!/usr/bin/env python3
"""Generates the skeleton files of the built-in content from the sample tables.

    python3 content/tools/make_skeletons.py      (from the repository root)

Writes content/skeletons/<name>.skel for every skeleton the lobby and the stage
use (the format is written in src/engine/anim/SkeletonData.h) and removes
skeleton files it no longer makes. Names follow the resource that carries the
skeleton:

  citizen, mutant                     the two bodies of a citizen: lobby unit,
                                      exploring citizen, survivors, result picture
  Monster_<monsters.resName>          a monster template
  Bot_<items.resName>                 a bot (items of type 4)
  ItemBoxObj_<id>, BuffBoxObj_<id>    stage boxes (map_themas item and buff box ids)
  <ingame_ad_boxs.resName>            the stage's advertisement box
  LobbyRandomAdBox                    the lobby's random advertisement box
  Explosion_<missiles.explosionId>    an explosion
  EndTile                             a stage's exit door
  Trap                                a stage trap
  StageClearEffect                    the stage-clear animation
  Shelter_Room_<type>_<typeKind>      a room view's room picture (shelter_rooms)
  ElevatorDoor                        a room view's elevator door
  gate1, gate2, gate3                 the gate pictures of the gate room

Sections:
  1. table reading
  2. the skeleton writer
  3. citizen and mutant bodies (skins and attachments from the look, item and
     suit tables, by the rules the dressing code follows)
  4. stage skeletons
  5. lobby skeletons
  6. occupation battle skeletons
  7. main
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_DIR = os.path.join(ROOT, "tables")
OUT_DIR = os.path.join(ROOT, "skeletons")
EXTENSION = ".skel"

# --- 1. table reading ------------------------------------------------------------------


def read_table(name):
    """Rows of a sample table as dicts of column name to text."""
    with open(os.path.join(TABLE_DIR, name + ".txt"), encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f if line.strip()]
    header = lines[0].split(";")
    return [dict(zip(header, line.split(";"))) for line in lines[1:]]


def int_list(cell):
    cell = cell.strip().strip("[]")
    return [int(x) for x in cell.split(",") if x.strip()]


# --- 2. the skeleton writer ------------------------------------------------------------


class Skeleton:
    """One skeleton file in the making."""

    def __init__(self, name, comment):
        self.name = name
        self.comment = comment
        self.bones = [("root", None)]
        self.slots = []  # (name, bone, setup)
        self.attachments = {}  # slot -> list of names
        self.skins = []  # (name, [(slot, attachment)])
        self.animations = []  # (name, duration, [(event, time)])

    def bone(self, name, parent="root"):
        self.bones.append((name, parent))
        return self

    def slot(self, name, bone, setup=None, attachments=()):
        self.slots.append((name, bone, setup))
        self.attachments[name] = []
        for a in attachments:
            self.attach(name, a)
        return self

    def attach(self, slot, attachment):
        names = self.attachments[slot]
        if attachment not in names:
            names.append(attachment)

    def skin(self, name, entries=()):
        if any(s[0] == name for s in self.skins):
            return self
        self.skins.append((name, list(entries)))
        return self

    def animation(self, name, duration, events=()):
        if any(a[0] == name for a in self.animations):
            raise ValueError("%s: duplicate animation %s" % (self.name, name))
        self.animations.append((name, duration, list(events)))
        return self

    def text(self):
        out = ["# " + self.comment, "# Made by content/tools/make_skeletons.py; do not edit.",
               "skeleton " + self.name]
        for name, parent in self.bones:
            out.append("bone " + name + ("" if parent is None else " " + parent))
        for name, bone, setup in self.slots:
            out.append("slot %s %s %s" % (name, bone, setup or "-"))
            names = [a for a in self.attachments[name] if a != setup]
            for i in range(0, len(names), 8):
                out.append("attachment %s %s" % (name, " ".join(names[i:i + 8])))
        for name, entries in self.skins:
            out.append(" ".join(["skin " + name] + ["%s=%s" % e for e in entries]))
        for name, duration, events in self.animations:
            out.append("animation %s %s" % (name, fmt(duration)))
            for event, time in events:
                out.append("event %s %s %s" % (name, event, fmt(time)))
        return "\n".join(out) + "\n"


def fmt(x):
    s = ("%.4f" % x).rstrip("0")
    return s + "0" if s.endswith(".") else s


# --- 3. citizen and mutant bodies ----------------------------------------------------------

SKIN_COLOURS = ["caucasian", "asian", "african"]
SEXES = ["man", "woman"]
MOODS = ["happy", "nomal", "sad", "angry"]
CLOTH_SLOTS = ["top_body", "top_arm_l", "top_arm_r", "top_shoulder_l", "top_shoulder_r",
               "pants_knee_l", "pants_knee_r", "pants_leg_l", "pants_leg_r",
               "gloves_l", "gloves_r", "shoes_l", "shoes_r"]
ITEM_SUIT = 2
ITEM_MASK = 3
ITEM_BOT = 4

# Animations of a body, with durations in seconds. Lobby: walking, the five idles, the
# nine slot animations, the one-shot "jump" and the three raid attacks; stage: running,
# stun, digging, death, revival and the survivor's rescue. One-shots are short.
BODY_ANIMATIONS = [
    ("idle", 1.0), ("walk", 0.8), ("run", 0.5), ("jump", 0.5),
    ("idel_cat", 2.0), ("idel_cleaning", 1.6), ("idle_bug", 1.2), ("idle_groove", 1.0),
    ("idle_stretching", 1.8),
    ("cure", 1.2), ("work", 1.0), ("recovery", 1.4), ("work_bag", 1.0), ("work_milk", 1.2),
    ("work_mine", 0.8), ("work_steamengine", 1.2), ("work_iron", 0.8), ("work_pen", 1.0),
    ("attack_bat", 0.6), ("attack_pipewrench", 0.6), ("attack_powersaw", 0.4),
    ("stun", 0.8), ("pickup", 0.6), ("dead", 1.0), ("revival", 1.5), ("rescue", 1.2),
]


def body(name, mutant, hairs, faces, items, suits):
    """A citizen or mutant body, dressed by skin, hair, face, mask and suit attachments."""
    prefix = "mu_" if mutant else ""
    s = Skeleton(name, ("Mutant" if mutant else "Citizen") + " body: skins by skin colour and sex, "
                 "hair, face, mask and clothes attachments from the look and item tables.")
    s.bone("hip").bone("body", "hip").bone("head", "body")
    for side in ("l", "r"):
        s.bone("shoulder_" + side, "body").bone("arm_" + side, "shoulder_" + side)
        s.bone("hand_" + side, "arm_" + side)
        s.bone("knee_" + side, "hip").bone("leg_" + side, "knee_" + side).bone("foot_" + side, "leg_" + side)
    s.slot("body", "body")
    s.slot("backpack", "body")
    for slot in CLOTH_SLOTS:
        part, side = slot.rsplit("_", 1)
        bone = {"top_body": "body", "top_arm": "arm_", "top_shoulder": "shoulder_", "pants_knee": "knee_",
                "pants_leg": "leg_", "gloves": "hand_", "shoes": "foot_"}[part if part != "top" else slot]
        s.slot(slot, bone + side if bone.endswith("_") else bone)
    s.slot("head", "head")
    s.slot("hair", "head")
    s.slot("face", "head")
    s.slot("mask", "head")
    s.slot("smile", "head", attachments=["smile_%d" % n for n in range(1, 5)])
    for colour in SKIN_COLOURS:
        for sex in SEXES:
            skin = prefix + colour + "_" + sex
            s.skin(skin, [("body", "body/" + skin), ("head", "head/" + skin)])
    for hair in hairs:
        s.attach("hair", "hair/mu_hair_" + hair["mutationResName"] if mutant else "hair/hair_" + hair["citizenResName"])
    for face in faces:
        base = "face/mu_" + face["mutationResName"] if mutant else "face/" + face["citizenResName"]
        for mood in MOODS:
            s.attach("face", base + "_" + mood)
    sharing = {int(r["suitItemId"]): r["sexSharing"].strip().lower() in ("true", "1") for r in suits}
    for item in items:
        r = item["resName"]
        kind = int(item["type"])
        if kind == ITEM_MASK:
            s.attach("mask", ("mask/mu_mask_" if mutant else "mask/mask_") + r)
        elif kind == ITEM_SUIT:
            top = "clothes/top_" + r
            pants = "clothes/pants_" + r
            bodies = [r] if sharing.get(int(item["id"]), False) else ["m_" + r, "w_" + r]
            for b in bodies:
                s.attach("top_body", top + "/top_body_" + b)
            for side in ("l", "r"):
                s.attach("top_arm_" + side, "%s/top_arm_%s_%s" % (top, side, r))
                s.attach("top_shoulder_" + side, "%s/top_shoulder_%s_%s" % (top, side, r))
                s.attach("pants_knee_" + side, pants + "/pants_knee_" + r)
                s.attach("pants_leg_" + side, pants + "/pants_leg_" + r)
            if not mutant:
                s.attach("backpack", "backpack/backpack_" + r)
                for side in ("l", "r"):
                    s.attach("gloves_" + side, "gloves/gloves_%s/gloves_%s_%s" % (r, side, r))
                    s.attach("shoes_" + side, "shoes/shoes_" + r)
    for anim, duration in BODY_ANIMATIONS:
        s.animation(anim, duration)
    return s


# --- 4. stage skeletons --------------------------------------------------------------------

MONSTER_ANIMATIONS = [("idle", 1.0), ("run", 0.6), ("dead", 0.8), ("jump", 0.7), ("attack", 0.5)]


def simple(name, comment, animations, slot="body"):
    s = Skeleton(name, comment)
    s.bone("body")
    s.slot(slot, "body", name.lower(), [name.lower()])
    for anim, duration in animations:
        s.animation(anim, duration)
    return s


def stage_skeletons(tables):
    out = []
    made = set()
    for row in tables["monsters"]:
        # Monsters that share a picture share its skeleton.
        if row["resName"] in made:
            continue
        made.add(row["resName"])
        out.append(simple("Monster_" + row["resName"], "Monster " + row["id"] + " (" + row["resName"] + ").",
                          MONSTER_ANIMATIONS))
    for item in tables["items"]:
        if int(item["type"]) == ITEM_BOT:
            out.append(simple("Bot_" + item["resName"], "Companion bot of item " + item["id"] + ".",
                              [("idle", 1.0), ("run", 0.5)]))
    box_ids = sorted({i for t in tables["map_themas"] for i in int_list(t["itemBoxIds"])})
    buff_ids = sorted({i for t in tables["map_themas"] for i in int_list(t["buffBoxIds"])})
    for i in box_ids:
        out.append(simple("ItemBoxObj_%d" % i, "Item box %d of the stage themes." % i, [("idle", 1.0), ("open", 0.75)]))
    for i in buff_ids:
        out.append(simple("BuffBoxObj_%d" % i, "Buff box %d of the stage themes." % i, [("idle", 1.0), ("open", 0.75)]))
    for row in tables["ingame_ad_boxs"]:
        out.append(simple(row["resName"], "Stage advertisement box " + row["id"] + ".", [("idle", 1.0), ("open", 0.75)]))
    explosions = sorted({int(m["explosionId"]) for m in tables["missiles"] if int(m["explosionId"]) > 0})
    for i in explosions:
        out.append(simple("Explosion_%d" % i, "Explosion %d of the missile table." % i, [("dead", 0.5)]))
    out.append(simple("EndTile", "A stage's exit door.", [("idel_lock", 1.0), ("idel_open", 1.0), ("unlock", 0.75)]))
    out.append(simple("Trap", "A stage trap.", [("idle", 1.0), ("on", 0.5)]))
    out.append(simple("StageClearEffect", "The stage-clear animation.", [("animation", 1.5)]))
    return out


# --- 5. lobby skeletons ----------------------------------------------------------------------

ROOM_TYPE_GATE = 4
ROOM_TYPE_TRAIN = 6
TRAIN_ANIMATIONS = [("out_idle", 1.0), ("in_idle", 1.0), ("train_up", 1.0), ("train_out", 1.0), ("train_in", 1.0)]


def door_skins(s):
    s.slot("lamp", "body", "lamp_red", ["lamp_green", "lamp_red"])
    s.skin("green", [("lamp", "lamp_green")]).skin("red", [("lamp", "lamp_red")])


def lobby_skeletons(tables):
    out = []
    rooms = tables["shelter_rooms"]
    levels = tables["shelter_room_levels"]
    kinds = sorted({(int(r["type"]), int(r["typeKind"])) for r in rooms})
    for kind in kinds:
        ids = {r["id"] for r in rooms if (int(r["type"]), int(r["typeKind"])) == kind}
        skins = []
        for lv in levels:
            if lv["shelterRoomId"] in ids and lv["skinName"] not in skins:
                skins.append(lv["skinName"])
        s = Skeleton("Shelter_Room_%d_%d" % kind, "Room picture of room type %d, kind %d." % kind)
        s.bone("body")
        s.slot("room", "body", None, ["room/" + k for k in skins])
        for k in skins:
            s.skin(k, [("room", "room/" + k)])
        s.animation("idel", 1.0).animation("idle", 1.0).animation("lv_up", 1.0)
        if kind[0] == ROOM_TYPE_TRAIN:
            for anim, duration in TRAIN_ANIMATIONS:
                s.animation(anim, duration)
        out.append(s)

    door = Skeleton("ElevatorDoor", "A room view's elevator door: skin green where the cabin is, red elsewhere.")
    door.bone("body")
    door_skins(door)
    door.animation("idle", 1.0).animation("open", 0.25).animation("close", 0.25).animation("lv_up", 1.0)
    out.append(door)

    gate_ids = {r["id"] for r in rooms if int(r["type"]) == ROOM_TYPE_GATE}
    most = max([len(int_list(lv["slots"])) for lv in levels if lv["shelterRoomId"] in gate_ids] + [3])
    for n in (1, 2, 3):
        g = Skeleton("gate%d" % n, "Gate picture for %s guard slot%s; track k shows the guard of slot k."
                     % ("one" if n == 1 else ("two" if n == 2 else "three or more"), "" if n == 1 else "s"))
        g.bone("body")
        door_skins(g)
        g.animation("idle", 1.0).animation("open", 0.25).animation("close", 0.25).animation("lv_up", 1.0)
        for k in range(1, most + 1):
            g.animation("idle_%d_on" % k, 1.0)
        out.append(g)

    out.append(simple("LobbyRandomAdBox", "The lobby's random advertisement box.",
                      [("fall", 0.5), ("drop", 0.5), ("idle", 1.0)]))
    return out


# --- 6. occupation battle skeletons -------------------------------------------------------------


def battle_skeletons(tables):
    """The battle figure (a citizen body with its team marks) and the two battle effects."""
    unit = body("InvasionUnit", False, tables["character_hairs"], tables["character_faces"], tables["items"],
                tables["item_suits"])
    unit.comment = "Occupation battle figure: the citizen body with the team marks teamgreen and teamred."
    for team in ("teamgreen", "teamred"):
        unit.slot(team, "body", None, [team])
    fight = Skeleton("InvasionAttackEffect", "Occupation battle: the fight burst between two figures.")
    fight.bone("body")
    fight.slot("effect", "body", "effect", ["effect"])
    fight.animation("on", 0.5)
    effect = Skeleton("InvasionUnitEffect", "Occupation battle: a figure's critical (awaken) or dodge (evasion) mark.")
    effect.bone("body")
    effect.slot("effect", "body", None, ["effect/awaken", "effect/evasion"])
    effect.skin("awaken", [("effect", "effect/awaken")]).skin("evasion", [("effect", "effect/evasion")])
    effect.animation("on", 0.6)
    return [unit, fight, effect]


# --- 7. main -------------------------------------------------------------------------------------

TABLES = ["monsters", "items", "item_suits", "character_hairs", "character_faces", "map_themas",
          "ingame_ad_boxs", "missiles", "shelter_rooms", "shelter_room_levels"]


def main():
    tables = {name: read_table(name) for name in TABLES}
    skeletons = [
        body("citizen", False, tables["character_hairs"], tables["character_faces"], tables["items"],
             tables["item_suits"]),
        body("mutant", True, tables["character_hairs"], tables["character_faces"], tables["items"],
             tables["item_suits"]),
    ]
    skeletons += stage_skeletons(tables)
    skeletons += lobby_skeletons(tables)
    skeletons += battle_skeletons(tables)
    names = [s.name for s in skeletons]
    if len(set(names)) != len(names):
        sys.exit("duplicate skeleton names: %s" % sorted(n for n in names if names.count(n) > 1))
    os.makedirs(OUT_DIR, exist_ok=True)
    made = set()
    for s in skeletons:
        path = os.path.join(OUT_DIR, s.name + EXTENSION)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(s.text())
        made.add(s.name + EXTENSION)
    for old in os.listdir(OUT_DIR):
        if old.endswith(EXTENSION) and old not in made:
            os.remove(os.path.join(OUT_DIR, old))
    print("wrote %d skeletons to %s" % (len(skeletons), OUT_DIR))


if __name__ == "__main__":
    main()
