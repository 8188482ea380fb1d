#pragma once
// A floating text over a stage unit: its text and its kind. The bag-full and locked-door
// kinds never show twice at once.

#include <string>

enum class ShowUpMessageType : int { Normal = 0, ItemMax = 1, LockDoor = 2, Avoid = 3, Buff = 4 };

struct ShowUpMessage {
  std::string m_str;
  ShowUpMessageType m_eType = ShowUpMessageType::Normal;
};
