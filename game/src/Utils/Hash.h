#ifndef HASH_H
#define HASH_H

#include <cstdint>
#include <string>

// SuperFastHash on a 64-bit accumulator; names resources, locale keys and
// archive entries. The empty string hashes to 0.
uint64_t SuperFastHash64(const std::string& s);
uint64_t SuperFastHash64(const char* data, size_t length);

#endif
