// The signals the terminal program acts on (a resize, the signals that end
// it, a stop and the continue after one) reach it through a pipe, so that
// they are acted on in the wait for keys rather than inside the handler. A
// signal that ends the program also interrupts a wait on the terminal's
// output and is remembered (`EndingSignal`), so that a terminal that reads
// nothing cannot hold the end up. SIGPIPE is ignored meanwhile: a write to a
// reader that has gone fails with EPIPE instead of ending the program with
// the terminal still raw.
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

// Whether the signal is one that ends the program and that it acts on:
// every signal whose default action ends a process but SIGKILL, SIGPIPE
// and the faults (SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1,
// SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and
// the real-time signals). Faults such as SIGSEGV end it where it stands.
bool EndsTheProgram(int signal_number);
// The first signal that ends the program to have arrived, or 0.
int EndingSignal();

// Stops the process as SIGTSTP does by default, and once it is continued
// (or where the system does not stop it) takes SIGTSTP again.
void StopAsTold();

}  // namespace savings
