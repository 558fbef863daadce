#pragma once
// SIGTERM and SIGINT as a request on the main thread: the handler only writes
// the signal's number into a pipe, and a socket notifier on the pipe's other
// end calls the program's function from the main thread's event loop, where
// it may close windows, write settings and detach databases.
//
// A library that installs its own handlers for these signals later (the
// Firebird client does, at its first attachment) keeps this handler as one
// of the handlers it calls; its own reaction is the library's business.
//
// Call from the main thread once the QCoreApplication exists.
#include <functional>

namespace termination {

// Installs the handlers once; a later call replaces the function only.
void install(std::function<void(int signal)> onSignal);
bool installed();

} // namespace termination
