/*
 * Writes text as a single token of a command line and reads it back. QuoteCommandToken refuses
 * what a token cannot hold, while EscapeCommandText first turns such characters into percent codes
 * that UnescapeCommandText reverses once the line has been split and the quotes are gone.
 */
#include "commands/CommandToken.h"

#include <utility>

namespace
{
template <typename String>
bool QuoteToken(const String& token, String& out)
{
    using Char = typename String::value_type;
    // The tokenizer has no escape character, so a quote inside a quoted token would end it early.
    // On refusal `out` is left untouched.
    const Char unwritable[] = {Char('"'), Char('\n'), Char('\r'), Char(0)};
    if (token.find_first_of(unwritable) != String::npos)
        return false;
    // Built aside: `out` may be `token` itself.
    String written;
    // An empty token needs its quotes too, or it would vanish between blanks.
    if (token.empty() || token.find(Char(' ')) != String::npos)
    {
        written = Char('"');
        written += token;
        written += Char('"');
    }
    else
        written = token;
    out = std::move(written);
    return true;
}
} // namespace

bool QuoteCommandToken(const std::string& token, std::string& out)
{
    return QuoteToken(token, out);
}

bool QuoteCommandToken(const std::wstring& token, std::wstring& out)
{
    return QuoteToken(token, out);
}

std::string EscapeCommandText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
        switch (c)
        {
        // Escaped as well, so that a literal "%22" in the text becomes "%2522" and does not come
        // back as a quote.
        case '%':
            escaped += "%25";
            break;
        case '"':
            escaped += "%22";
            break;
        case '\n':
            escaped += "%0A";
            break;
        case '\r':
            escaped += "%0D";
            break;
        case '\t':
            // A line loses the tabs at its end.
            escaped += "%09";
            break;
        default:
            escaped += c;
        }
    // Adds quotes if the text is empty or holds a blank; its own quotes and line breaks are codes
    // by now.
    QuoteCommandToken(escaped, escaped);
    return escaped;
}

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string UnescapeCommandText(const std::string& token)
{
    std::string text;
    text.reserve(token.size());
    for (size_t i = 0; i < token.size(); ++i)
    {
        // Needs two characters after the sign; "100%" or "%4G" is copied as it stands.
        const int high = token[i] == '%' && i + 2 < token.size() ? HexDigit(token[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(token[i + 2]) : -1;
        if (low < 0)
        {
            text += token[i];
            continue;
        }
        // For "%22" this is 2 * 16 + 2 = 34, the double quote. The result is not scanned again.
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}
