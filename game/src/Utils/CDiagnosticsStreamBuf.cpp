/*
 * Gathers stream output in mPending under mMutex and passes it to Diagnostics::Write up to the
 * last line feed, or entirely on a flush, so a line written in pieces goes out whole.
 */
#include "Utils/CDiagnosticsStreamBuf.h"

#include "Utils/Diagnostics.h"

CDiagnosticsStreamBuf::int_type CDiagnosticsStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    xsputn(&character, 1);
    return c;
}

std::streamsize CDiagnosticsStreamBuf::xsputn(const char* text, std::streamsize count)
{
    if (count <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(mMutex);
    mPending.append(text, static_cast<size_t>(count));
    Pass(false);
    return count;
}

int CDiagnosticsStreamBuf::sync()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Pass(true);
    return 0;
}

void CDiagnosticsStreamBuf::Pass(bool all)
{
    size_t end = mPending.size();
    if (!all)
    {
        // With "ab\ncd" pending the feed is at index 2, so end becomes 3: "ab\n" goes out and "cd"
        // waits.
        const size_t lastFeed = mPending.rfind('\n');
        end = lastFeed == std::string::npos ? 0 : lastFeed + 1;
    }
    if (end == 0)
        return;
    Diagnostics::Write(mPending.substr(0, end));
    mPending.erase(0, end);
}
