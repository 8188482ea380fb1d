#pragma once
// State values of the common popups (UI_Ok::State, UI_OkCancel::State, UI_ImgOk::State,
// UI_ImgOkCanel::State, UI_BanishOkCancel::State). They are declared inside the popup
// classes; this header stays so that the server client, the crash handler and the scenes
// can keep naming them through it.

#include "frame/UI_Popups.h"
