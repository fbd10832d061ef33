#ifndef CSCENEDIGEST_H
#define CSCENEDIGEST_H

#include <cstddef>
#include <cstdint>

// A running 64-bit digest (FNV-1a) of what a frame would draw: equal
// digests of two frames mean the same picture, so the host may keep the one
// on screen instead of drawing it again.
class CSceneDigest
{
public:
    void AddBytes(const void* data, size_t size);
    void Add(const void* pointer) { AddBytes(&pointer, sizeof pointer); }
    void Add(float value) { AddBytes(&value, sizeof value); }
    void Add(double value) { AddBytes(&value, sizeof value); }
    void Add(int64_t value) { AddBytes(&value, sizeof value); }
    uint64_t Value() const { return mValue; }

private:
    uint64_t mValue = 14695981039346656037ull;
};

#endif
