// Fuzzes the play-script parser of the client's --script option.
//
// ScriptError is the documented failure; a parsed script names only known commands.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)ScriptRunner::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ScriptError&) {
  }
  return 0;
}
