#pragma once

namespace engine {

// For a thread that works in the background while the main thread goes on (the
// decoders ahead of need, the save writer): it never keeps a real-time priority
// inherited from its creator. Under such a priority two of them fill two cores, and
// the display server (or anything else the main thread waits for at the same
// priority) cannot run until they are done, so the frame stalls for their whole
// work. Its ordinary priority is kept.
void leaveRealTimePriority();

}  // namespace engine
