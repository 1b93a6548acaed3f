#include "engine/InputObserver.h"

namespace engine {
namespace {
InputObserver* current = nullptr;
}

void InputObserver::install(InputObserver* observer) { current = observer; }
InputObserver* InputObserver::installed() { return current; }

}  // namespace engine
