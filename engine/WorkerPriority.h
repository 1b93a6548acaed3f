#pragma once

namespace engine {

// For a thread that decodes ahead of need while the main thread goes on: it never
// keeps a real-time priority inherited from its creator. Under such a priority two
// of them fill two cores, and the display server (or anything else the main thread
// waits for at the same priority) cannot run until they are done, so the frame
// stalls for their whole decode. Its ordinary priority is kept.
void leaveRealTimePriority();

}  // namespace engine
