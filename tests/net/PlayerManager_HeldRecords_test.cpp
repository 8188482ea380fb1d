// The player profile holds citizen and mission lists by forward declaration.
// Included first, the header must stand alone and leave these records undefined, so that
// it does not pull in the model's headers.
#include "net/PlayerManager.h"

namespace {

template <class T>
concept Defined = requires { sizeof(T); };

static_assert(!Defined<CharacterOwn>, "a model header that defines CharacterOwn is included");
static_assert(!Defined<MissionData>, "a model header that defines MissionData is included");

}  // namespace
