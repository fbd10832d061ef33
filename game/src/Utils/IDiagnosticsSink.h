#ifndef IDIAGNOSTICSSINK_H
#define IDIAGNOSTICSSINK_H

#include <string>

// Where diagnostic text goes: the standard error stream in the program, a
// recorder in tests. Write receives the text exactly as it is to appear, line
// feeds included; one call may hold part of a line (a progress counter) or
// several lines. Calls are serialised by Diagnostics, from whatever thread
// printed, so a sink needs no lock of its own for them; it must not print
// diagnostics itself.
class IDiagnosticsSink
{
public:
    virtual ~IDiagnosticsSink() = default;
    virtual void Write(const std::string& text) = 0;
};

#endif
