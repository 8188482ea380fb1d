/*
 * Holds a pose as indices into shared skeleton data: an attachment index per slot, or -1 for none,
 * and a rotation per bone. The constructor sizes both lists from the data, and the methods here
 * never replace that data, so an index looked up in it stays valid for the lists. Names are looked
 * up before anything is written, so a failed lookup leaves the pose as it was.
 */
#include "engine/anim/Skeleton.h"

namespace engine::anim {

namespace {
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

Skeleton::Skeleton(SkeletonDataPtr data) : m_pData(data ? std::move(data) : SkeletonData::Empty()) {
  m_lSlotAttachments.resize(m_pData->GetSlots().size(), -1);
  m_lBoneRotations.resize(m_pData->GetBones().size(), 0.0f);
  // Needs the slot list at its full size, since it writes by index.
  SetSlotsToSetupPose();
}

void Skeleton::SetSkin(std::string_view skinName) {
  if (skinName.empty()) {
    m_iSkin = -1;
    return;
  }
  const int index = m_pData->FindSkinIndex(skinName);
  if (index < 0) throw SkeletonError(m_pData->Describe() + " has no skin " + Quoted(skinName));
  m_iSkin = index;
  // Slots the skin does not list keep what they show. If one skin covers slots 0 and 2 and the
  // next one covers slot 0, slot 2 still shows the first skin's attachment.
  for (const auto& [slot, attachment] : m_pData->GetSkins()[static_cast<std::size_t>(index)].attachments) {
    m_lSlotAttachments[static_cast<std::size_t>(slot)] = attachment;
  }
}

std::string_view Skeleton::GetSkinName() const {
  return m_iSkin < 0 ? std::string_view() : std::string_view(m_pData->GetSkins()[static_cast<std::size_t>(m_iSkin)].name);
}

int Skeleton::SlotIndex(std::string_view slotName) const {
  const int index = m_pData->FindSlotIndex(slotName);
  if (index < 0) throw SkeletonError(m_pData->Describe() + " has no slot " + Quoted(slotName));
  return index;
}

int Skeleton::BoneIndex(std::string_view boneName) const {
  const int index = m_pData->FindBoneIndex(boneName);
  if (index < 0) throw SkeletonError(m_pData->Describe() + " has no bone " + Quoted(boneName));
  return index;
}

void Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  const int slot = SlotIndex(slotName);
  int attachment = -1;
  if (!attachmentName.empty()) {
    // The index counts within this slot's own attachment list, so the same number means something
    // else in another slot.
    attachment = m_pData->FindAttachmentIndex(slot, attachmentName);
    if (attachment < 0) {
      throw SkeletonError(m_pData->Describe() + " has no attachment " + Quoted(attachmentName) + " in slot " +
                          Quoted(slotName));
    }
  }
  m_lSlotAttachments[static_cast<std::size_t>(slot)] = attachment;
}

std::string_view Skeleton::GetAttachment(std::string_view slotName) const {
  const int slot = SlotIndex(slotName);
  const int attachment = m_lSlotAttachments[static_cast<std::size_t>(slot)];
  if (attachment < 0) return {};
  return m_pData->GetSlots()[static_cast<std::size_t>(slot)].attachments[static_cast<std::size_t>(attachment)];
}

// The current skin stays set although its attachments may be overwritten; calling SetSkin with its
// name puts them back.
void Skeleton::SetSlotsToSetupPose() {
  const auto& slots = m_pData->GetSlots();
  for (std::size_t i = 0; i < slots.size(); ++i) m_lSlotAttachments[i] = slots[i].setupAttachment;
}

void Skeleton::SetBoneRotation(std::string_view boneName, float degrees) { SetBoneRotation(BoneIndex(boneName), degrees); }

float Skeleton::GetBoneRotation(std::string_view boneName) const { return GetBoneRotation(BoneIndex(boneName)); }

void Skeleton::SetBoneRotation(int boneIndex, float degrees) {
  // Callers may hold an index from other data, so it is checked here. The degrees are stored
  // unchanged: 370 is not wrapped to 10.
  if (boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= m_lBoneRotations.size()) {
    throw SkeletonError(m_pData->Describe() + " has no bone number " + std::to_string(boneIndex));
  }
  m_lBoneRotations[static_cast<std::size_t>(boneIndex)] = degrees;
}

float Skeleton::GetBoneRotation(int boneIndex) const {
  if (boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= m_lBoneRotations.size()) {
    throw SkeletonError(m_pData->Describe() + " has no bone number " + std::to_string(boneIndex));
  }
  return m_lBoneRotations[static_cast<std::size_t>(boneIndex)];
}

}  // namespace engine::anim
