#include "engine/base/ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

ProcessMemory getProcessMemory() {
    ProcessMemory memory;
    // Linux keeps both figures here, in kB; the peak is the high-water mark.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmRSS: %llu kB", &kb) == 1)
                memory.resident = kb * 1024u;
            else if (std::sscanf(line, "VmHWM: %llu kB", &kb) == 1)
                memory.peakResident = kb * 1024u;
            else if (std::sscanf(line, "RssAnon: %llu kB", &kb) == 1)
                memory.anonymous = kb * 1024u;
        }
        std::fclose(status);
    }
    if (memory.peakResident == 0) {
        struct rusage usage {};
        if (::getrusage(RUSAGE_SELF, &usage) == 0 && usage.ru_maxrss > 0)
            memory.peakResident = static_cast<uint64_t>(usage.ru_maxrss) * 1024u;
    }
    return memory;
}

uint64_t getAnonymousResident() {
    // Pages: the size, the resident ones, and of those the ones shared with
    // a file (or shared memory).
    unsigned long long size = 0, resident = 0, shared = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    int read = std::fscanf(statm, "%llu %llu %llu", &size, &resident, &shared);
    std::fclose(statm);
    if (read != 3 || shared > resident)
        return 0;
    long page = ::sysconf(_SC_PAGESIZE);
    return (resident - shared) * static_cast<uint64_t>(page > 0 ? page : 4096);
}

}  // namespace engine
