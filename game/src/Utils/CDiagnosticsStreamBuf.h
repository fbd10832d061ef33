#ifndef CDIAGNOSTICSSTREAMBUF_H
#define CDIAGNOSTICSSTREAMBUF_H

#include <mutex>
#include <streambuf>
#include <string>

// A stream buffer that hands what is written to it to Diagnostics, a line at
// a time (or at a flush). The multimedia library reports through a stream of
// its own, from the audio thread too; with this buffer under that stream its
// lines take the same way as the engine's.
class CDiagnosticsStreamBuf : public std::streambuf
{
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Passes on the complete lines held; everything when `all`.
    void Pass(bool all);

    std::mutex mMutex;
    std::string mPending;
};

#endif
