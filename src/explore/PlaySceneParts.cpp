#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"

PlayScene_WebRequest::~PlayScene_WebRequest() = default;
PlayScene_Controller::~PlayScene_Controller() = default;
Character::~Character() = default;
