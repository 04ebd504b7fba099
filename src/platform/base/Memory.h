#pragma once
// Memory the program has freed but the allocator still holds (a screen built once, a save
// written, and their temporary buffers gone) is handed back to the system, so that a long
// session's resident size follows what the game really keeps.

namespace platform {

// Returns the allocator's free pages to the system; does nothing where the C library has no way
// to. Costs a walk over the allocator's free lists: call it now and then, not every frame.
void ReturnFreedMemory();

}  // namespace platform
