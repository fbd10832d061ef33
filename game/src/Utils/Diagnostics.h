#ifndef DIAGNOSTICS_H
#define DIAGNOSTICS_H

#include <string>

class IDiagnosticsSink;

// The one way out for the engine's and the editor's diagnostic lines: the
// "warning: " and "error: " lines, the services' own names, the console's
// echo and the multimedia library's complaints. They reach the installed
// sink, the standard error stream unless a test has put a recorder in its
// place. Any thread may print.
namespace Diagnostics
{
// printf-style; the text goes out as formatted, so the format carries its
// own line feed.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text and a line feed.
void Line(const std::string& text);
// The text exactly as it is.
void Write(const std::string& text);
// How many texts have gone out so far: a caller can tell whether some work
// had anything to say.
unsigned long long WrittenCount();
// The last words of a process about to stop: to the installed sink and, when
// that is not the standard error stream, to that stream as well, flushed.
void Fatal(const std::string& text);

// Makes `sink` (not owned) the destination; null restores the standard error
// stream. Returns the sink it replaces, null for the standard error stream,
// so a caller can put it back.
IDiagnosticsSink* SetSink(IDiagnosticsSink* sink);
} // namespace Diagnostics

#endif
