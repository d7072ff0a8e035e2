#pragma once
// Where the framework reports a caller's fault that it survives (a reference released
// once too often): one line per kind of fault, to standard error until the game's log
// takes the lines over.

// Receives each line, without its line end.
using FaultReporter = void (*)(const char* line);

// From now on lines go to `reporter`; null goes back to standard error. The new
// reporter hears each kind of fault once again.
void SetFaultReporter(FaultReporter reporter);
// Hands `line` on, unless the same line has been reported already. `line` names the kind
// of fault and must stay valid for the life of the process (a string literal).
void ReportFaultOnce(const char* line);
