// zentor-send NAME [WPARAM [LPARAM]]: delivers a registered message to the
// running Zentor Keyboard, the way a game or a script announces an event
// ("zentor-send Game_Start 0 7").
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/MessageBus.h"

namespace {

// Instance name handed to PostToInstance. The sim tool uses the same string, so both tools reach
// the same running program.
const char kServer[] = "Zentor Keyboard";

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: zentor-send NAME [WPARAM [LPARAM]]\n"
                 "Delivers the registered message NAME (for example Game_Start) to the\n"
                 "running Zentor Keyboard. WPARAM and LPARAM are integers (default 0).\n");
}

// Reads a whole argument as one integer. Base 0 lets strtoll accept decimal, a 0x prefix for hex,
// and a leading 0 for octal: "0x10" gives 16 and "010" gives 8. Empty text, trailing characters
// ("7x") and out-of-range values return false and leave *value untouched.
bool ParseInteger(const char* text, int64_t* value) {
    // strtoll sets errno only on failure, so a stale nonzero value left from earlier would make
    // valid input look out of range.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text, &end, 0);
    // end == text means no digits were read. *end != '\0' means text follows the number.
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // One to three arguments after the program name. Usage errors exit 2, and so does --help.
    if (argc < 2 || argc > 4 || std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return 2;
    }
    platform::BusMessage message;
    message.name = argv[1];
    // Short-circuiting parses LPARAM only when it was given. An omitted field keeps the value
    // BusMessage was constructed with.
    if ((argc > 2 && !ParseInteger(argv[2], &message.wParam)) ||
        (argc > 3 && !ParseInteger(argv[3], &message.lParam))) {
        std::fprintf(stderr, "zentor-send: WPARAM and LPARAM must be integers\n");
        return 2;
    }
    std::string problem;
    // kNoInstance, and any value not listed, falls out of the switch into the not-running message
    // below.
    switch (platform::PostToInstance(kServer, message, 2000, &problem)) {
        case platform::PostResult::kDelivered:
            return 0;
        case platform::PostResult::kUnknownName:
            std::fprintf(stderr, "zentor-send: Zentor Keyboard does not know the message \"%s\"\n",
                         message.name.c_str());
            return 1;
        case platform::PostResult::kRefused:
            // Text that PostToInstance wrote into problem for this result.
            std::fprintf(stderr, "zentor-send: %s\n", problem.c_str());
            return 1;
        case platform::PostResult::kNoInstance:
            break;
    }
    std::fprintf(stderr, "zentor-send: Zentor Keyboard is not running\n");
    return 1;
}
