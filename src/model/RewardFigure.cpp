// The reward figure's attachments.

#include "model/RewardFigure.h"

// Overwrites a known slot in place, so each slot has one entry and GetAttachment's first match is
// the latest value. An empty name clears the slot but keeps its entry.
void RewardFigure::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  for (auto& [slot, attachment] : m_lAttachments) {
    if (slot == slotName) {
      attachment.assign(attachmentName);
      return;
    }
  }
  m_lAttachments.emplace_back(std::string(slotName), std::string(attachmentName));
}

std::string RewardFigure::GetAttachment(std::string_view slotName) const {
  for (const auto& [slot, attachment] : m_lAttachments) {
    if (slot == slotName) return attachment;
  }
  return {};
}
