#pragma once
// What dressing code needs of a skeleton: its skin and the attachments of its slots.

#include <string_view>

namespace engine::anim {

/// A skeleton that can be dressed. An empty attachment name empties the slot.
class SkinTarget {
 public:
  virtual ~SkinTarget() = default;
  virtual void SetSkin(std::string_view skinName) = 0;
  virtual void SetAttachment(std::string_view slotName, std::string_view attachmentName) = 0;
};

}  // namespace engine::anim
