#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to quit. The handler only writes a
// byte to a pipe; the frame loop reads it and quits the ordinary way, so the
// game can save first. A second signal leaves at once.
namespace engine {

class QuitSignals {
public:
    // Installs the handlers (once per process); false when the pipe cannot be made.
    static bool Install();
    // A quit signal arrived since the last call (never blocks).
    static bool Pending();
    // Back to the default handlers (tests).
    static void Uninstall();
};

}  // namespace engine
