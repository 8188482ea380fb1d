#pragma once
// What OK of the banish popup sends: the serials to remove and the removal kind, or, for
// the remove-all states, the warning to show instead when a rare or hard-to-cure
// character is among the waiting ones. Decided apart from the widget so it can be checked.

#include <optional>
#include <string>
#include <vector>

#include "frame/PopupStates.h"
#include "model/ModelRecordsFwd.h"

struct BanishOkAction {
  /// True: open the two-button warning instead of removing anything.
  bool m_isWarning = false;
  std::string m_strWarningTextId;
  UI_OkCancel::State m_eWarningState = UI_OkCancel::State::Revival;
  /// Serials to remove and the removal kind (1 citizen from the list, 2 waiting citizens,
  /// 3 waiting mutants, 5 citizen from the info panel, 6 waiting citizen from the info panel).
  std::vector<int> m_lSrls;
  int m_iType = 0;

  /// `isListKick` is the side data's "isListKick" (read only by the states that need it);
  /// `selectedSrl` the selected character's serial; `waitList` the profile's waiting list.
  static BanishOkAction Decide(UI_BanishOkCancel::State state, bool isListKick, std::optional<int> selectedSrl,
                               const CharacterOwnList& waitList);
};
