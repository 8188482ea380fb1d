// The banish action reads a waiting list it knows only by forward declaration.
// Included first, the header must stand alone and leave these records undefined, so that
// it does not pull in the model's headers.
#include "frame/BanishOkAction.h"

namespace {

template <class T>
concept Defined = requires { sizeof(T); };

static_assert(!Defined<CharacterOwn>, "a model header that defines CharacterOwn is included");

}  // namespace
