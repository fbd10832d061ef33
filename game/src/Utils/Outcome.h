#ifndef OUTCOME_H
#define OUTCOME_H

#include <string>
#include <utility>

// What an operation that can fail hands back: success, or failure with its
// cause, a text for the user or the log (no line feed at the end). The
// diagnostic line an operation prints stays its own; the cause lets a caller
// say why without reading the log.
class Outcome
{
public:
    static Outcome Success() { return Outcome(true, std::string()); }
    static Outcome Failure(std::string cause) { return Outcome(false, std::move(cause)); }

    bool Succeeded() const { return mSucceeded; }
    explicit operator bool() const { return mSucceeded; }
    // Empty after a success.
    const std::string& GetCause() const { return mCause; }

private:
    Outcome(bool succeeded, std::string cause) : mSucceeded(succeeded), mCause(std::move(cause)) {}

    bool mSucceeded;
    std::string mCause;
};

#endif
