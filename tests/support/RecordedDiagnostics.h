#ifndef RECORDEDDIAGNOSTICS_H
#define RECORDEDDIAGNOSTICS_H

#include "Utils/Diagnostics.h"
#include "Utils/IDiagnosticsSink.h"

#include <mutex>
#include <string>
#include <vector>

// Records every diagnostic written while it lives, in place of the standard
// error stream (the library's lines and the audio thread's included); the
// sink it replaced is put back when it goes, so recorders nest.
class RecordedDiagnostics : public IDiagnosticsSink
{
public:
    RecordedDiagnostics() : mPrevious(Diagnostics::SetSink(this)) {}
    ~RecordedDiagnostics() override { Diagnostics::SetSink(mPrevious); }
    RecordedDiagnostics(const RecordedDiagnostics&) = delete;
    RecordedDiagnostics& operator=(const RecordedDiagnostics&) = delete;

    void Write(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText += text;
    }

    // Everything written since the start or the last Take.
    std::string Text() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }
    // The text, and recording starts afresh.
    std::string Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::string text;
        text.swap(mText);
        return text;
    }
    // The text's lines without their line feeds; an unfinished last line
    // counts as one.
    std::vector<std::string> Lines() const
    {
        const std::string text = Text();
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

    // Whether a line is one a play of the shipped game must never print.
    static bool IsComplaint(const std::string& line)
    {
        for (const char* word : {"error", "warning", "ERROR", "WARNING", "Unrecognized command"})
            if (line.find(word) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex mMutex;
    std::string mText;
    IDiagnosticsSink* mPrevious;
};

#endif
