/*
 * The handler only stores the signal's number; nextMessage() polls it through stopSignal() and
 * posts an ordinary quit with code 128 plus that number, 130 for SIGINT.
 */
#include "shell/stop_signal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

void onStop(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() { return caught; }

void endByStopSignal() {
  int signal = caught;
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
