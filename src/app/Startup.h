// The program's start-up and shut-down: single instance, registered messages,
// the message bus, the main window and the message loop.
#pragma once

namespace app {

// Runs the program; the process's exit code. A start-up failure ends with one
// line on stderr and code 0, except a runtime folder that is not safely this
// user's, which ends with code 1.
int RunProgram(int argc, char** argv);

}  // namespace app
