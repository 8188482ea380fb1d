#include "explore/PlayScene_WebRequest.h"

PlayScene_WebRequest::~PlayScene_WebRequest() = default;
