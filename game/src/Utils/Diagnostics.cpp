#include "Utils/Diagnostics.h"

#include "Utils/CDiagnosticsStreamBuf.h"
#include "Utils/IDiagnosticsSink.h"
#include "Utils/WideFormat.h"

#include <SFML/System/Err.hpp>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{
// The program's sink, and the only writer to the standard error stream.
class StderrSink : public IDiagnosticsSink
{
public:
    void Write(const std::string& text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

struct State
{
    // The library's stream keeps working for whoever holds it; only its
    // destination changes.
    State() { sf::err().rdbuf(&libraryErrors); }

    std::mutex mutex;
    StderrSink stderrSink;
    IDiagnosticsSink* sink = &stderrSink;
    CDiagnosticsStreamBuf libraryErrors;
    unsigned long long written = 0;
};

// Never destroyed: services print from destructors that may run during the
// process's own teardown, and the library's stream may outlive any static.
State& GetState()
{
    static State* state = new State();
    return *state;
}
} // namespace

namespace Diagnostics
{
void Write(const std::string& text)
{
    if (text.empty())
        return;
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.written;
    state.sink->Write(text);
}

unsigned long long WrittenCount()
{
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.written;
}

void Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatNarrowV(format, args);
    va_end(args);
    Write(text);
}

void Line(const std::string& text)
{
    Write(text + "\n");
}

void Fatal(const std::string& text)
{
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink->Write(text);
    if (state.sink != &state.stderrSink)
        state.stderrSink.Write(text);
    std::fflush(stderr);
}

IDiagnosticsSink* SetSink(IDiagnosticsSink* sink)
{
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    IDiagnosticsSink* previous = state.sink == &state.stderrSink ? nullptr : state.sink;
    state.sink = sink ? sink : &state.stderrSink;
    return previous;
}
} // namespace Diagnostics
