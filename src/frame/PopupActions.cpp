/*
 * Stores popup handlers in the shared hook tables by state index; at() throws std::out_of_range
 * beyond the table.
 */
#include "frame/PopupActions.h"

void PopupActions::SetOkCancelOk(UI_OkCancel::State state, OkCancelHandler handler) {
  s_kHooks.okCancelOk.at(static_cast<std::size_t>(state)) = std::move(handler);
}

void PopupActions::SetOkCancelCancel(UI_OkCancel::State state, OkCancelHandler handler) {
  s_kHooks.okCancelCancel.at(static_cast<std::size_t>(state)) = std::move(handler);
}
