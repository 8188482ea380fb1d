/*
 * Keeps one lazily built hook set; after a reset the next access builds an empty one.
 */
#include "lobby/LobbyHooks.h"

#include <memory>

namespace {
std::unique_ptr<LobbyHooks>& Slot() {
  static std::unique_ptr<LobbyHooks> s_pHooks;
  return s_pHooks;
}
}  // namespace

LobbyHooks& LobbyHooks::Get() {
  if (!Slot()) Slot() = std::make_unique<LobbyHooks>();
  return *Slot();
}

void LobbyHooks::Reset() { Slot().reset(); }
