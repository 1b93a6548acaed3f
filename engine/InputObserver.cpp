/*
 * Keeps one process-wide observer pointer, null at start; installing replaces it without deleting.
 */
#include "engine/InputObserver.h"

namespace engine {
namespace {
InputObserver* installedObserver = nullptr;
}

void InputObserver::install(InputObserver* observer) { installedObserver = observer; }
InputObserver* InputObserver::installed() { return installedObserver; }

}  // namespace engine
