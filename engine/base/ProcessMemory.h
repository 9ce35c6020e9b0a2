// The memory the process holds as the system counts it: the resident set
// now and the most it has been since the process started. Zero where the
// system does not say.
#pragma once

#include <cstdint>

namespace engine {

struct ProcessMemory {
    uint64_t resident = 0;      // bytes
    uint64_t peakResident = 0;  // bytes
};

ProcessMemory getProcessMemory();

}  // namespace engine
