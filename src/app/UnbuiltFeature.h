// Operations of features that are not built yet say so in the trace the first
// time they are reached, so that silence is not mistaken for a fault.
#pragma once

namespace app {

// Traces "feature not built yet: <feature> (<operation>)" once per operation.
// Safe to call from any thread.
void TraceUnbuilt(const char* feature, const char* operation);

}  // namespace app
