#pragma once
// The guide pages and the guide steps of the tables.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Holds the "guides" pages and the "guide_steps" sequence. A plain lazily created
/// singleton that the login start does not destroy: every table load empties and refills
/// both lists.
class GuideManager {
 public:
  /// One guide page: its id and the image that explains part of the game.
  class GuideData {
   public:
    std::int32_t m_iId = 0;
    std::string m_strImgName;
  };

  /// One guide step; its id is compared with the player's guide step counter.
  class GuideStepData {
   public:
    std::int32_t m_iId = 0;
    /// A `RewardManager::Type`: 1 gold, 2 rubies.
    std::int32_t m_iRewardType = 0;
    std::int32_t m_iRewardValue = 0;
  };

  static GuideManager& GetInst();
  static void Destroy();

  /// The first guide page with that id (file order), or null.
  std::shared_ptr<GuideData> GetGuideData(std::int32_t id) const;
  /// The first guide step with that id (file order), or null.
  std::shared_ptr<GuideStepData> GetGuideStepData(std::int32_t id) const;

  /// The steps of the mission panel's guide tab, in its three passes: the step whose id is
  /// the player's guide step, then every step with a higher id, then every lower one,
  /// each pass in list order.
  std::vector<std::shared_ptr<GuideStepData>> GetGuideTabSteps(std::int32_t guideStep) const;
  /// The alarm bar's guide-step alarm: on while the player's guide step is not greater
  /// than the number of steps, off otherwise; nullopt (leave the alarm as it is) while the
  /// tutorial runs.
  std::optional<bool> IsGuideStepAlarm(std::int32_t guideStep, bool isTutorial) const;

  /// The "guides" rows in file order.
  std::vector<std::shared_ptr<GuideData>> m_lGuideList;
  /// The "guide_steps" rows in file order.
  std::vector<std::shared_ptr<GuideStepData>> m_lGuideStep;

 private:
  static std::unique_ptr<GuideManager> s_pInstance;
};
