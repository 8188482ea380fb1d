#pragma once
// The whole JSON object model in one include: plain values, text reader and writer,
// wrappers, and the checked reading helpers.

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"
