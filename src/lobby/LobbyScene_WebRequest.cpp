/*
 * Defines the destructor of the lobby's request component out of line.
 */
#include "lobby/LobbyScene_WebRequest.h"

LobbyScene_WebRequest::~LobbyScene_WebRequest() = default;
