#pragma once
// The first-cure camera show: the first time a mutant enters a cure room on this device
// (stored setting "FirstMutationCure" still 0), the camera flies to the new mutant, zooms in,
// holds, and flies back, with the HUD hidden and room scrolling locked until it is over.

class LobbyScene_Controller;
class LobbyScene_CharacterUnit;

/// Sets "FirstMutationCure" to 1, hides the HUD, closes the room panel (isSelectSlot) or the
/// mutant list, locks room scrolling, then plays the camera sequence on `unit`: 0.5 s to its
/// x and y with the view's size going to 3, 1.5 s still, 0.5 s back to where it was. At its
/// end the camera's position and size are set back exactly, scrolling is unlocked and the
/// HUD shown again.
void PlayFirstCureShow(LobbyScene_Controller& lobby, LobbyScene_CharacterUnit& unit, bool isSelectSlot);
