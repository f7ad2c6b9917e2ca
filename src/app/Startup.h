// The program's start-up and shut-down: single instance, registered messages,
// the message bus, the main window and the message loop.
#pragma once

namespace app {

// Runs the program; the process's exit code. A start-up failure ends with one
// line on stderr and code 0, except the faults the user must fix, which end
// with code 1: a runtime folder that is not safely this user's, and shipped
// data that is missing or unreadable.
int RunProgram(int argc, char** argv);

}  // namespace app
