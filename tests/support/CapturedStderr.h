#ifndef CAPTUREDSTDERR_H
#define CAPTUREDSTDERR_H

#include "support/TempFolder.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// Everything written to the process's standard error stream (file
// descriptor 2) while it lives, into a file of its own: what libraries print
// there themselves, past the diagnostics sink (the toolkit's GTK and GLib
// warnings). The stream is put back when it goes.
class CapturedStderr
{
public:
    CapturedStderr()
    {
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int file = open((mFolder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (mSaved >= 0 && file >= 0)
            dup2(file, STDERR_FILENO);
        if (file >= 0)
            close(file);
    }
    ~CapturedStderr()
    {
        std::fflush(stderr);
        if (mSaved >= 0)
        {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
        }
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Whether the stream is being captured.
    bool IsCapturing() const { return mSaved >= 0; }
    // What was written so far.
    std::string Text() const
    {
        std::fflush(stderr);
        return mFolder.Read("stderr.txt");
    }

private:
    TempFolder mFolder;
    int mSaved = -1;
};

#endif
