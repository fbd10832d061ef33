#ifndef RESOURCEREF_H
#define RESOURCEREF_H

#include <utility>

namespace System
{
namespace Resource
{
// A holder's reference to a resource: while it exists, unloading the
// resource's name only detaches the resource from the manager, and the object
// is dropped when the last reference lets go.
template <typename T>
class ResourceRef
{
public:
    ResourceRef() = default;
    explicit ResourceRef(T* resource) : mPtr(resource) { Hold(); }
    ResourceRef(const ResourceRef& other) : mPtr(other.mPtr) { Hold(); }
    ResourceRef(ResourceRef&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    ~ResourceRef() { Reset(); }

    ResourceRef& operator=(const ResourceRef& other)
    {
        if (this != &other)
            Reset(other.mPtr);
        return *this;
    }
    ResourceRef& operator=(ResourceRef&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            mPtr = std::exchange(other.mPtr, nullptr);
        }
        return *this;
    }

    void Reset(T* resource = nullptr)
    {
        T* old = std::exchange(mPtr, resource);
        Hold();
        if (old)
            old->RemoveHolder();
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

private:
    void Hold()
    {
        if (mPtr)
            mPtr->AddHolder();
    }

    T* mPtr = nullptr;
};
} // namespace Resource
} // namespace System

#endif
