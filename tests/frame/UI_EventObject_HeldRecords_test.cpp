// The bonus badges name the event record by forward declaration.
// Included first, the header must stand alone and leave these records undefined, so that
// it does not pull in the model's headers.
#include "frame/UI_EventObject.h"

namespace {

template <class T>
concept Defined = requires { sizeof(T); };

static_assert(!Defined<EventItem>, "a model header that defines EventItem is included");

}  // namespace
