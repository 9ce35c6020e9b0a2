// The memory the process holds as the system counts it: the resident set
// now and the most it has been since the process started. Zero where the
// system does not say.
#pragma once

#include <cstdint>

namespace engine {

struct ProcessMemory {
    uint64_t resident = 0;      // bytes
    uint64_t peakResident = 0;  // bytes
    // Of `resident`, the pages no file backs: what the process allocated
    // (heap, stacks), as against its code and read-only data, which stay
    // resident once first run and which the system may drop at will.
    uint64_t anonymous = 0;  // bytes
};

ProcessMemory getProcessMemory();
// The anonymous resident memory alone, cheaply enough to read every frame:
// the system keeps no peak of it.
uint64_t getAnonymousResident();

}  // namespace engine
