/*
 * A traced line goes to the installed sink when there is one; otherwise, when ZENTOR_TRACE=1, it
 * goes to stderr. g_hasSink lets callers skip the mutex while no sink is set. TraceF formats into
 * a stack buffer and falls back to the heap for long lines. ScopedTraceCapture installs a sink
 * that collects lines and puts the previous sink back when it is destroyed.
 */
#include "platform/Trace.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

std::mutex g_sinkMutex;
TraceSink g_sink;
// Mirrors whether g_sink is set. It is written under the mutex with release and read without the
// lock with acquire.
std::atomic<bool> g_hasSink{false};

bool StderrWanted() {
    // Read once, on the first call; later changes to the environment are ignored.
    static const bool wanted = [] {
        const char* value = std::getenv("ZENTOR_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return wanted;
}

// With ZENTOR_TRACE_TIMES=1 as well, each line on stderr starts with the
// milliseconds since the program was loaded: where its start-up spends them.
const auto g_loaded = std::chrono::steady_clock::now();

bool TimesWanted() {
    static const bool wanted = [] {
        const char* value = std::getenv("ZENTOR_TRACE_TIMES");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return wanted;
}

std::string_view WithoutNewline(std::string_view line) {
    // Strips every trailing \n and \r: "a\r\n" becomes "a".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

bool TraceEnabled() {
    return g_hasSink.load(std::memory_order_acquire) || StderrWanted();
}

void Trace(std::string_view line) {
    line = WithoutNewline(line);
    if (g_hasSink.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        // Checked again under the lock, because the sink may have been removed after the atomic
        // load; in that case the line falls through to stderr.
        if (g_sink) {
            // The sink runs with g_sinkMutex held, so it must not call Trace or SetTraceSink
            // itself.
            g_sink(line);
            return;
        }
    }
    if (StderrWanted()) {
        std::string out;
        if (TimesWanted()) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - g_loaded)
                                .count();
            char stamp[32];
            // Example: 1234567 µs prints as "[1234.567 ms] ".
            std::snprintf(stamp, sizeof stamp, "[%8.3f ms] ", static_cast<double>(us) / 1000.0);
            out = stamp;
        }
        out.append(line);
        out.push_back('\n');
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
}

void TraceF(const char* format, ...) {
    if (!TraceEnabled()) {
        return;
    }
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // n is the full length the text needs, without its NUL, even when the buffer was too small.
    if (n < 0) {
        return;
    }
    // n == 1024 does not fit, since the NUL needs room, so it takes the heap path: n = 1500 gives
    // a 1501-byte string, later resized to 1500.
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        Trace(std::string_view(buffer, static_cast<std::size_t>(n)));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    // Started again because the first vsnprintf used up args.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<std::size_t>(n));
    Trace(big);
}

TraceSink SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    TraceSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    g_hasSink.store(static_cast<bool>(g_sink), std::memory_order_release);
    return previous;
}

// Reads exactly 32 bytes from b, so the caller must supply at least that many.
std::string FormatHexLine(const uint8_t* b) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%02x %02x %02x %02x   %02x %02x %02x %02x   %02x %02x %02x %02x   "
                  "%02x %02x %02x %02x  %02x %02x %02x %02x  %02x %02x %02x %02x  "
                  "%02x %02x %02x %02x  %02x %02x %02x %02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                  b[13], b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23],
                  b[24], b[25], b[26], b[27], b[28], b[29], b[30], b[31]);
    return line;
}

void TraceHexPacket(const uint8_t* data, std::size_t size) {
    if (!TraceEnabled()) {
        return;
    }
    // Zero-filled so that a short packet prints 00 for the missing bytes (size 10 leaves bytes
    // 10–63 as 00); anything past 64 bytes is not shown.
    uint8_t packet[64] = {};
    std::memcpy(packet, data, size < sizeof packet ? size : sizeof packet);
    Trace(FormatHexLine(packet));
    Trace(FormatHexLine(packet + 32));
}

struct ScopedTraceCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

ScopedTraceCapture::ScopedTraceCapture() : m_state(new State) {
    State* state = m_state;
    // The previous sink is kept and put back in the destructor, so captures nest as long as they
    // end in reverse order.
    m_previous = SetTraceSink([state](std::string_view line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.emplace_back(line);
    });
}

ScopedTraceCapture::~ScopedTraceCapture() {
    // Restored before delete: once SetTraceSink has taken the lock and swapped the sink, no line
    // can reach the State being freed.
    SetTraceSink(std::move(m_previous));
    delete m_state;
}

std::vector<std::string> ScopedTraceCapture::Lines() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Returns a copy taken under the lock.
    return m_state->lines;
}

bool ScopedTraceCapture::Contains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    for (const std::string& line : m_state->lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
