#pragma once
// The platform services' reach into the scenes: the rewards of the videos, the store's sales
// and purchase request, the deep links' lobby steps and the purchase confirmations.

/// Points the services' hooks at the lobby, the stage and the market catalogue.
void InstallServiceHooks();
/// Clears them.
void ResetServiceHooks();
