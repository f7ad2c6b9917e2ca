// Makes one step of every file write of the program fail while it lives, as
// a full disk, a folder without rights or a crash would.
#pragma once

#include "platform/FileStore.h"

namespace testing_support {

class ScopedWriteFault {
public:
    explicit ScopedWriteFault(platform::FileWriteStep failing)
        : m_previous(platform::SetFileWriteHook(
              [failing](platform::FileWriteStep step) { return step != failing; })) {}
    ~ScopedWriteFault() { platform::SetFileWriteHook(m_previous); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    platform::FileWriteHook m_previous;
};

}  // namespace testing_support
