#include "lobby/LobbyScene_Controller.h"

LobbyScene_Controller::~LobbyScene_Controller() = default;
