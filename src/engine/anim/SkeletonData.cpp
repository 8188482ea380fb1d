/*
 * Turns line-based skeleton text into a shared SkeletonData and answers lookups by name on it.
 * LoadFile reads the bytes and hands them to Parse, which runs a one-use SkeletonDataReader: Read
 * cuts the text into lines, and Line turns each declaration into rows. Rows refer to one another
 * by vector index, so bones, slots and attachments are appended and never moved. Names are
 * resolved as soon as they are met, so a declaration can refer only to earlier ones. A fault
 * throws out of the reader, and the caller never receives half-read data.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::anim {

namespace {

// Linear scan over any row type with a name member. The result is the same position that other
// rows store as a parent, bone or slot index; callers must test for -1 before using it as a
// subscript.
template <class Row>
int IndexByName(const std::vector<Row>& rows, std::string_view name) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// A carriage return counts as blank, so a line ending in "\r\n" leaves no stray character on its
// last token. The newline is absent because Read has already cut the text there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The tokens are views into the caller's text, so a name that has to outlive the read is copied
// into a std::string.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks end with i equal to start. Skipping that case means no token is ever empty,
    // which Line relies on when it looks at t[0].front().
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

/// Reads the line format into a SkeletonData; every fault throws with file and line.
class SkeletonDataReader {
 public:
  SkeletonDataReader(std::string_view sourceName) : m_pData(std::make_shared<SkeletonData>()) {
    m_pData->m_strSourceName = std::string(sourceName);
  }

  std::shared_ptr<const SkeletonData> Read(std::string_view text) {
    std::size_t pos = 0;
    // The test is <= so that empty text still passes through once. For "a\n" the first pass ends
    // at 1, the second starts at 2, finds no newline, is clamped to the size, reads an empty line
    // and breaks.
    while (pos <= text.size()) {
      const std::size_t end = std::min(text.find('\n', pos), text.size());
      ++m_iLine;
      Line(text.substr(pos, end - pos));
      if (end == text.size()) break;
      pos = end + 1;
    }
    if (!m_isHeader) Fail(0, "no \"skeleton <name>\" declaration");
    // Event lines may come in any time order. The sort must be stable to keep ties in file order:
    // A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
    for (AnimationData& animation : m_pData->m_lAnimations) {
      std::stable_sort(animation.events.begin(), animation.events.end(),
                       [](const EventData& a, const EventData& b) { return a.time < b.time; });
    }
    return m_pData;
  }

 private:
  // Never returns, so code after a failed check can rely on the condition, for example that an
  // index is not negative.
  [[noreturn]] void Fail(int line, const std::string& what) const {
    std::string message = m_pData->m_strSourceName;
    if (line > 0) message += ": line " + std::to_string(line);
    throw SkeletonError(message + ": " + what);
  }
  [[noreturn]] void Fail(const std::string& what) const { Fail(m_iLine, what); }

  // The limits count the keyword too, so "bone <name>" is 2 tokens. Passing t.size() as `most`
  // lifts the upper limit; otherwise t[most] is the first surplus token.
  void Count(const std::vector<std::string_view>& t, std::size_t least, std::size_t most, std::string_view form) const {
    if (t.size() < least) Fail("missing member: expected \"" + std::string(form) + "\"");
    if (t.size() > most) Fail("unexpected \"" + std::string(t[most]) + "\": expected \"" + std::string(form) + "\"");
  }

  float Number(std::string_view token, std::string_view what) const {
    float value = 0.0f;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole token must be used up: "1.5s" stops at the "s" and is refused. from_chars also
    // accepts "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
      Fail("bad " + std::string(what) + " " + Quoted(token));
    }
    if (value < 0.0f) Fail("negative " + std::string(what) + " " + Quoted(token));
    return value;
  }

  // Searches only the bones added so far. Line calls this before it appends the new bone, so a
  // bone naming itself fails, and a parent's index is always lower than its child's.
  int Bone(std::string_view name) const {
    const int index = IndexByName(m_pData->m_lBones, name);
    if (index < 0) Fail("unknown bone " + Quoted(name));
    return index;
  }
  int Slot(std::string_view name) const {
    const int index = IndexByName(m_pData->m_lSlots, name);
    if (index < 0) Fail("unknown slot " + Quoted(name));
    return index;
  }
  /// Index of `name` in the slot's attachments, added when new.
  static int AddAttachment(SlotData& slot, std::string_view name) {
    // Reusing the index of a known name keeps the list unique, and appending new ones leaves
    // indices already stored in skins and setup attachments valid.
    const int index = IndexOf(slot.attachments, name);
    if (index >= 0) return index;
    slot.attachments.emplace_back(name);
    return static_cast<int>(slot.attachments.size()) - 1;
  }

  void Line(std::string_view line) {
    const std::vector<std::string_view> t = Tokens(line);
    // Only the first token is tested, so a comment may be indented, while a "#" further along a
    // line is part of an ordinary token.
    if (t.empty() || t[0].front() == '#') return;
    const std::string_view kind = t[0];
    if (!m_isHeader) {
      if (kind != "skeleton") Fail("the first declaration must be \"skeleton <name>\"");
      Count(t, 2, 2, "skeleton <name>");
      m_pData->m_strName = std::string(t[1]);
      m_isHeader = true;
      return;
    }
    SkeletonData& d = *m_pData;
    if (kind == "skeleton") {
      Fail("second \"skeleton\" declaration");
    } else if (kind == "bone") {
      Count(t, 2, 3, "bone <name> [<parent>]");
      if (IndexByName(d.m_lBones, t[1]) >= 0) Fail("duplicate bone " + Quoted(t[1]));
      BoneData bone{std::string(t[1]), -1};
      // The first bone keeps parent -1 and every later one must name a parent, so the bones form a
      // single tree with its root at index 0.
      if (d.m_lBones.empty()) {
        if (t.size() == 3) Fail("the root bone " + Quoted(t[1]) + " has a parent");
      } else {
        if (t.size() < 3) Fail("missing member: bone " + Quoted(t[1]) + " has no parent");
        bone.parent = Bone(t[2]);
      }
      d.m_lBones.push_back(std::move(bone));
    } else if (kind == "slot") {
      Count(t, 3, 4, "slot <name> <bone> [<setup attachment>]");
      if (IndexByName(d.m_lSlots, t[1]) >= 0) Fail("duplicate slot " + Quoted(t[1]));
      SlotData slot;
      slot.name = std::string(t[1]);
      slot.bone = Bone(t[2]);
      // The new slot's list is still empty, so a setup attachment gets index 0: "slot hand arm
      // sword" gives the list {"sword"} and setupAttachment 0. With "-" the index stays -1.
      if (t.size() == 4 && t[3] != "-") slot.setupAttachment = AddAttachment(slot, t[3]);
      d.m_lSlots.push_back(std::move(slot));
    } else if (kind == "attachment") {
      Count(t, 3, t.size(), "attachment <slot> <name> [<name> ...]");
      SlotData& slot = d.m_lSlots[static_cast<std::size_t>(Slot(t[1]))];
      for (std::size_t i = 2; i < t.size(); ++i) {
        // In a slot line "-" means an empty slot, so it cannot also name an attachment.
        if (t[i] == "-") Fail("\"-\" is not an attachment name");
        AddAttachment(slot, t[i]);
      }
    } else if (kind == "skin") {
      Count(t, 2, t.size(), "skin <name> [<slot>=<attachment> ...]");
      if (IndexByName(d.m_lSkins, t[1]) >= 0) Fail("duplicate skin " + Quoted(t[1]));
      SkinData skin;
      skin.name = std::string(t[1]);
      for (std::size_t i = 2; i < t.size(); ++i) {
        // Splits at the first "=", so "hand=a=b" means slot "hand" and attachment "a=b". An empty
        // side is refused.
        const std::size_t eq = t[i].find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == t[i].size()) {
          Fail("bad skin entry " + Quoted(t[i]) + ": expected <slot>=<attachment>");
        }
        const int slot = Slot(t[i].substr(0, eq));
        // A skin may name an attachment the slot has not listed. With the list {"sword"},
        // "hand=axe" appends "axe" and stores the pair (slot, 1).
        const int attachment = AddAttachment(d.m_lSlots[static_cast<std::size_t>(slot)], t[i].substr(eq + 1));
        skin.attachments.emplace_back(slot, attachment);
      }
      d.m_lSkins.push_back(std::move(skin));
    } else if (kind == "animation") {
      Count(t, 3, 3, "animation <name> <duration>");
      if (IndexByName(d.m_lAnimations, t[1]) >= 0) Fail("duplicate animation " + Quoted(t[1]));
      d.m_lAnimations.push_back(AnimationData{std::string(t[1]), Number(t[2], "duration"), {}});
    } else if (kind == "event") {
      Count(t, 4, 4, "event <animation> <name> <time>");
      const int index = IndexByName(d.m_lAnimations, t[1]);
      if (index < 0) Fail("event " + Quoted(t[2]) + " of unknown animation " + Quoted(t[1]));
      AnimationData& animation = d.m_lAnimations[static_cast<std::size_t>(index)];
      const float time = Number(t[3], "event time");
      if (time > animation.duration) {
        Fail("event " + Quoted(t[2]) + " at " + std::string(t[3]) + " s lies past the end of " +
             Quoted(animation.name));
      }
      animation.events.push_back(EventData{std::string(t[2]), time});
    } else {
      Fail("unknown declaration " + Quoted(kind));
    }
  }

  // Writable while lines are read; Read hands it out as a pointer to const.
  std::shared_ptr<SkeletonData> m_pData;
  // Raised before each line is parsed, so the first line is 1. Skipped lines count too.
  int m_iLine = 0;
  bool m_isHeader = false;
};

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view sourceName) {
  return SkeletonDataReader(sourceName).Read(text);
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw SkeletonError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file passes this test and then fails in Parse for want of a skeleton declaration.
  if (file.bad()) throw SkeletonError(path.string() + ": cannot be read");
  return Parse(text.str(), path.filename().string());
}

// One object serves all callers, built on the first call. Returning a reference avoids touching
// the reference count until someone copies it.
const std::shared_ptr<const SkeletonData>& SkeletonData::Empty() {
  static const std::shared_ptr<const SkeletonData> empty = std::make_shared<const SkeletonData>();
  return empty;
}

int SkeletonData::FindBoneIndex(std::string_view name) const { return IndexByName(m_lBones, name); }
int SkeletonData::FindSlotIndex(std::string_view name) const { return IndexByName(m_lSlots, name); }
int SkeletonData::FindSkinIndex(std::string_view name) const { return IndexByName(m_lSkins, name); }
int SkeletonData::FindAnimationIndex(std::string_view name) const { return IndexByName(m_lAnimations, name); }

// The pointer leads into this object's vector, so the caller must keep the SkeletonData alive
// while using it.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  const int index = FindAnimationIndex(name);
  return index < 0 ? nullptr : &m_lAnimations[static_cast<std::size_t>(index)];
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  const int index = FindSkinIndex(name);
  return index < 0 ? nullptr : &m_lSkins[static_cast<std::size_t>(index)];
}

// An animation may itself last 0 seconds, so 0 does not prove the name is missing; FindAnimation
// tells the two apart.
float SkeletonData::GetAnimationDuration(std::string_view name) const {
  const AnimationData* animation = FindAnimation(name);
  return animation == nullptr ? 0.0f : animation->duration;
}

int SkeletonData::FindAttachmentIndex(int slot, std::string_view attachment) const {
  // Accepts any int, so HasAttachment can pass on the -1 of an unknown slot name and get -1 back.
  if (slot < 0 || static_cast<std::size_t>(slot) >= m_lSlots.size()) return -1;
  return IndexOf(m_lSlots[static_cast<std::size_t>(slot)].attachments, attachment);
}

bool SkeletonData::HasAttachment(std::string_view slot, std::string_view attachment) const {
  return FindAttachmentIndex(FindSlotIndex(slot), attachment) >= 0;
}

std::string SkeletonData::Describe() const {
  std::string out = "skeleton " + Quoted(m_strName);
  if (!m_strSourceName.empty()) out += " (" + m_strSourceName + ")";
  return out;
}

}  // namespace engine::anim
