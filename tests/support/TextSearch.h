/*
 * Case-sensitive substring checks that give a yes or no, or a count.
 */
#ifndef TEXTSEARCH_H
#define TEXTSEARCH_H

#include <cstddef>
#include <string>

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// How often `part` occurs in `text`, overlapping occurrences included.
inline std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Searching again one character past each match counts overlaps: "aa" in "aaa" gives 2.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

#endif
