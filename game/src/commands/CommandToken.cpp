#include "commands/CommandToken.h"

#include <utility>

bool QuoteCommandToken(const std::string& token, std::string& out)
{
    if (token.find_first_of("\"\n\r") != std::string::npos)
        return false;
    // Built aside: `out` may be `token` itself.
    std::string written;
    if (token.empty() || token.find(' ') != std::string::npos)
    {
        written = '"';
        written += token;
        written += '"';
    }
    else
        written = token;
    out = std::move(written);
    return true;
}
