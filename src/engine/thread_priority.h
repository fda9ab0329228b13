#pragma once

namespace engine {

// Lowers the calling worker thread below the frame loop (ten steps nicer, about a tenth of
// a contended core), so that on a single core the frame is drawn first.
void lowerThisThread();

// Makes the allocator hand large blocks (pictures, sounds) back to the system when they
// are freed, with few per-thread pools: otherwise the pictures and clips a long play let
// go stayed in the process as free space (20 MB after a play-through). Call it once at
// the start, before threads start.
void keepMemoryLean();

}  // namespace engine
