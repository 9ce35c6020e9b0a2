// Stopping a run from outside. SIGTERM and SIGINT only note that they came;
// the frame loops look between frames and end the run there, so the trace
// is closed and the process exits with 128 + the signal, as a shell expects.
// A second one of either ends the process at once, for a run that does not
// get to its next frame.
#pragma once

namespace engine {

// Installs the handlers and forgets any stop asked for before.
void installStopSignals();
// The signal that asked the run to stop, or 0.
int getStopSignal();
// The exit code a run stopped by `signal` ends with.
inline int exitCodeForSignal(int signal) {
    return 128 + signal;
}

}  // namespace engine
