// Ctrl-C and SIGTERM end a run through the normal quit, so everything the
// run made (a replay's private save directory, the trace) is tidied first.
#pragma once

// Catches SIGINT and SIGTERM from now on; ignores SIGXFSZ so that a write
// past the file size limit fails with a message instead of killing the game.
void catchStopSignals();
// The stop signal caught, or 0.
int stopSignal();
// Ends the process by the caught signal, as if it had not been caught.
void endByStopSignal();
