#pragma once
// Skeleton data: what a skeleton file declares. Immutable once read and shared by every
// skeleton made from it.
//
// Sections: SkeletonError, the row types (BoneData, SlotData, SkinData, EventData,
// AnimationData), SkeletonData (reading, lookups).
//
// File format (UTF-8 text, one declaration per line, tokens separated by blanks; blank
// lines and lines starting with '#' are skipped; names are single tokens):
//
//   skeleton <name>                          first declaration, exactly once
//   bone <name> [<parent>]                   the first bone is the root and has no parent;
//                                            every other bone names a bone declared before it
//   slot <name> <bone> [<setup attachment>]  draw slot on a bone; "-" or nothing: empty
//   attachment <slot> <name> [<name> ...]    attachments the slot can show
//   skin <name> [<slot>=<attachment> ...]    a skin and the attachments it puts on slots
//   animation <name> <duration>              seconds, finite, >= 0
//   event <animation> <name> <time>          an event key; 0 <= time <= the duration
//
// A slot's setup attachment and the attachments its skins name count as attachments of
// that slot. Names are unique within their kind. Any other line, a missing or extra
// token, a bad number or a reference to something not declared before is an error.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::anim {

/// A bad skeleton file, or a name the skeleton does not have (skin, slot, attachment,
/// bone, animation). The message names the file or the skeleton and what was wrong.
class SkeletonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone; -1 for the root
};

struct SlotData {
  std::string name;
  int bone = 0;
  int setupAttachment = -1;              // index into attachments, -1: empty
  std::vector<std::string> attachments;  // in declaration order, unique
};

struct SkinData {
  std::string name;
  /// (slot index, attachment index in that slot) in declaration order.
  std::vector<std::pair<int, int>> attachments;
};

/// An event key of an animation.
struct EventData {
  std::string name;
  float time = 0.0f;
};

struct AnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<EventData> events;  // by time; keys at one time in file order
};

class SkeletonData {
 public:
  /// Reads skeleton text. `sourceName` names the text in error messages (a file name).
  /// Throws SkeletonError "<sourceName>: line N: <what>".
  static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view sourceName);
  /// Reads a skeleton file; an unreadable file is a SkeletonError naming the path.
  static std::shared_ptr<const SkeletonData> LoadFile(const std::filesystem::path& path);
  /// A skeleton with nothing in it (name empty).
  static const std::shared_ptr<const SkeletonData>& Empty();

  const std::string& GetName() const { return m_strName; }
  const std::string& GetSourceName() const { return m_strSourceName; }

  const std::vector<BoneData>& GetBones() const { return m_lBones; }
  const std::vector<SlotData>& GetSlots() const { return m_lSlots; }
  const std::vector<SkinData>& GetSkins() const { return m_lSkins; }
  const std::vector<AnimationData>& GetAnimations() const { return m_lAnimations; }

  /// Index of a bone, slot, skin or animation by name, or -1.
  int FindBoneIndex(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  int FindSkinIndex(std::string_view name) const;
  int FindAnimationIndex(std::string_view name) const;
  /// The named animation, or null.
  const AnimationData* FindAnimation(std::string_view name) const;
  const SkinData* FindSkin(std::string_view name) const;
  /// Seconds of the named animation; 0 when the data has none of that name.
  float GetAnimationDuration(std::string_view name) const;
  /// Index of an attachment in a slot, or -1.
  int FindAttachmentIndex(int slot, std::string_view attachment) const;
  bool HasAttachment(std::string_view slot, std::string_view attachment) const;

  /// "skeleton "<name>" (<source>)": the prefix of lookup errors.
  std::string Describe() const;

 private:
  friend class SkeletonDataReader;
  std::string m_strName;
  std::string m_strSourceName;
  std::vector<BoneData> m_lBones;
  std::vector<SlotData> m_lSlots;
  std::vector<SkinData> m_lSkins;
  std::vector<AnimationData> m_lAnimations;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace engine::anim
