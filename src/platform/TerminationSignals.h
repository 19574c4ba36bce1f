#pragma once
// SIGTERM and SIGINT turned into bytes on a pipe, so that the event loop can end the program
// the way closing its window does (the handler itself only writes one byte).

namespace cf::platform {

// Installs the handlers of SIGTERM and SIGINT (once per process) and returns the pipe's read
// end, non-blocking and closed on exec; -1 when the pipe cannot be made (the signals then keep
// their default action).
int Install_Termination_Pipe();

// Reads what waits on the pipe (one read); returns the last signal number read, 0 when none.
int Take_Termination_Signal(int readFd);

} // namespace cf::platform
