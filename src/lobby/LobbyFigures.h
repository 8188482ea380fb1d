#pragma once
// The lobby's views shown to the renderer: a room and a citizen unit each carry an engine
// figure mark that mirrors their skeleton state (skin, mirroring, alpha, shown, the
// animation on track 0) once a frame, since the lobby keeps its skeletons as its own data.

class LobbyScene_CharacterUnit;
class LobbyScene_Room;

/// Gives the room's object its mark (a panel of the room's size), once.
void MakeRoomFigure(LobbyScene_Room& room);
/// Gives the unit's object its mark (a standing figure of the touch box's size), once.
void MakeUnitFigure(LobbyScene_CharacterUnit& unit);
