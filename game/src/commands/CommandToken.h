#ifndef COMMANDTOKEN_H
#define COMMANDTOKEN_H

#include <string>

// Puts one token on a command line so that the console's tokenizer reads it
// back whole: as it stands, or in double quotes when it holds a blank or is
// empty. The tokenizer has no escape character, so a token holding a double
// quote, a line feed or a carriage return cannot be written: false then, and
// `out` is left as it was.
bool QuoteCommandToken(const std::string& token, std::string& out);

#endif
