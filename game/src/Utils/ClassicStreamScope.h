#ifndef CLASSICSTREAMSCOPE_H
#define CLASSICSTREAMSCOPE_H

#include <ios>
#include <locale>

// While it lives, the stream writes numbers in the classic locale with the
// default format (floats with at most six significant digits); the stream's
// own locale and format come back afterwards. Data file writers use it so a
// file never depends on the user's locale.
class ClassicStreamScope
{
public:
    explicit ClassicStreamScope(std::ios_base& stream)
        : mStream(stream), mLocale(stream.imbue(std::locale::classic())), mFlags(stream.flags()),
          mPrecision(stream.precision())
    {
        stream.flags(std::ios_base::dec | std::ios_base::skipws);
        stream.precision(6);
    }
    ~ClassicStreamScope()
    {
        mStream.imbue(mLocale);
        mStream.flags(mFlags);
        mStream.precision(mPrecision);
    }
    ClassicStreamScope(const ClassicStreamScope&) = delete;
    ClassicStreamScope& operator=(const ClassicStreamScope&) = delete;

private:
    std::ios_base& mStream;
    std::locale mLocale;
    std::ios_base::fmtflags mFlags;
    std::streamsize mPrecision;
};

#endif
