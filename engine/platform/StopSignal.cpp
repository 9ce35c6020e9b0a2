#include "engine/platform/StopSignal.h"

#include <signal.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void setBoth(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a sleep or a blocked call ends early, so the loop looks soon.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void noteStop(int signal) {
    stopSignal = signal;
    // The next one of either is not asked nicely.
    setBoth(SIG_DFL);
}

}  // namespace

void installStopSignals() {
    stopSignal = 0;
    setBoth(noteStop);
}

int getStopSignal() {
    return stopSignal;
}

}  // namespace engine
