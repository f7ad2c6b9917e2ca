/*
 * Keeps a process-wide set of operation names under a mutex, so each name is traced once; the
 * trace is written after the lock is released.
 */
#include "app/UnbuiltFeature.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/Trace.h"

namespace app {

void TraceUnbuilt(const char* feature, const char* operation) {
    static std::mutex mutex;
    static std::set<std::string> traced;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Keyed on the operation alone, so one operation name reached under two features is traced
        // only once.
        if (!traced.insert(operation).second) {
            return;
        }
    }
    platform::TraceF("feature not built yet: %s (%s)", feature, operation);
}

}  // namespace app
