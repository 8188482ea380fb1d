#pragma once
// The pose state of one skeleton: skin, the attachment of every slot, bone rotations, the
// horizontal mirror and the tint. Data and state only; nothing is drawn here.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkinTarget.h"
#include "engine/ui/UiTypes.h"

namespace engine::anim {

class Skeleton final : public SkinTarget {
 public:
  /// Null data makes an empty skeleton.
  explicit Skeleton(SkeletonDataPtr data = nullptr);

  const SkeletonData& GetData() const { return *m_pData; }
  const SkeletonDataPtr& GetDataPtr() const { return m_pData; }

  // --- skin --------------------------------------------------------------------
  /// Makes the named skin current and puts each of its attachments on its slot. An empty
  /// name clears the current skin and changes no slot. An unknown skin throws
  /// SkeletonError and changes nothing.
  void SetSkin(std::string_view skinName) override;
  /// The current skin's name; empty when none.
  std::string_view GetSkinName() const;

  // --- attachments -------------------------------------------------------------------
  /// Shows `attachmentName` in the slot; an empty name empties it. An unknown slot or an
  /// attachment the slot does not have throws SkeletonError and changes nothing.
  void SetAttachment(std::string_view slotName, std::string_view attachmentName) override;
  /// The attachment the slot shows; empty when none. An unknown slot throws SkeletonError.
  std::string_view GetAttachment(std::string_view slotName) const;
  /// Every slot back to its setup attachment.
  void SetSlotsToSetupPose();

  // --- bones ---------------------------------------------------------------------------
  /// Rotation of a bone about the view axis in degrees, on top of its animation (0 at
  /// setup). An unknown bone throws SkeletonError.
  void SetBoneRotation(std::string_view boneName, float degrees);
  float GetBoneRotation(std::string_view boneName) const;
  void SetBoneRotation(int boneIndex, float degrees);
  float GetBoneRotation(int boneIndex) const;

  // --- mirror and tint -----------------------------------------------------------------
  bool GetFlipX() const { return m_isFlipX; }
  void SetFlipX(bool flip) { m_isFlipX = flip; }
  ui::Color GetColor() const { return m_color; }
  void SetColor(ui::Color color) { m_color = color; }
  /// Tint without touching the alpha.
  void SetColor(float r, float g, float b) { m_color = ui::Color{r, g, b, m_color.a}; }
  float GetAlpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha; }

 private:
  int SlotIndex(std::string_view slotName) const;
  int BoneIndex(std::string_view boneName) const;

  SkeletonDataPtr m_pData;
  int m_iSkin = -1;
  std::vector<int> m_lSlotAttachments;  // per slot: attachment index or -1
  std::vector<float> m_lBoneRotations;  // per bone
  bool m_isFlipX = false;
  ui::Color m_color{};
};

}  // namespace engine::anim
