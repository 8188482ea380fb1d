#pragma once
// A skeletal figure as the reward cards, the reward box and the stage's result screen hold
// it: the skin, the attachments and the animation on track 0 as last set (the dressing
// rules of the citizen models write through CostumeSkeleton).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "model/CharacterManager.h"

/// The skeletal figure of a reward card or the box: the skin, the attachments and the
/// animation on track 0 as last set (the dressing rules write through CostumeSkeleton).
class RewardFigure : public engine::Component, public CharacterManager::CostumeSkeleton {
 public:
  void SetSkin(std::string_view skinName) override { m_strSkin.assign(skinName); }
  void SetAttachment(std::string_view slotName, std::string_view attachmentName) override;
  /// The attachment of a slot ("" when cleared or never set).
  std::string GetAttachment(std::string_view slotName) const;

  std::string m_strSkin;
  std::string m_strAnimation;
  bool m_isLoop = false;
  std::vector<std::pair<std::string, std::string>> m_lAttachments;
};
