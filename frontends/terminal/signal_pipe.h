// The signals the terminal program acts on (a resize, the ends SIGTERM and
// SIGHUP, the continue after a stop) reach it through a pipe, so that they
// are acted on in the wait for keys rather than inside the handler. SIGPIPE
// is ignored meanwhile: a write to a reader that has gone fails with EPIPE
// instead of ending the program with the terminal still raw.
#pragma once

namespace savings {

// False where the pipe cannot be made: nothing is installed then, since a
// signal could not reach the wait and SIGTERM would leave the terminal raw.
bool InstallSignalHandlers();
// The actions found before InstallSignalHandlers, back in place.
void RemoveSignalHandlers();

// The pipe's end to wait on, or -1 while none is installed.
int SignalPipe();
// The next signal that arrived, or 0 when none is waiting.
int NextSignal();

}  // namespace savings
