#ifndef COMMANDTOKEN_H
#define COMMANDTOKEN_H

#include <string>

// Puts one token on a command line so that the console's tokenizer reads it
// back whole: as it stands, or in double quotes when it holds a blank or is
// empty. The tokenizer has no escape character, so a token holding a double
// quote, a line feed or a carriage return cannot be written: false then, and
// `out` is left as it was.
bool QuoteCommandToken(const std::string& token, std::string& out);
bool QuoteCommandToken(const std::wstring& token, std::wstring& out);

// Free text (a notepad page, a quest item's name) as one token: the percent
// sign, the double quote, the line feed, the carriage return and the tab are
// written as %25, %22, %0A, %0D and %09, so any text goes; then quoted as
// above.
std::string EscapeCommandText(const std::string& text);
// The text of such a token: every "%" followed by two hexadecimal digits is
// that byte again; any other "%" stays as it is.
std::string UnescapeCommandText(const std::string& token);

#endif
