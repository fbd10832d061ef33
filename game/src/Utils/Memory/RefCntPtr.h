#ifndef REFCNTPTR_H
#define REFCNTPTR_H

#include <cstddef>
#include <type_traits>
#include <utility>

// Owning handle of one reference to an intrusively counted object: anything
// with AddReference and RemoveReference, such as a Memory::CRefPoolable (back
// to its pool when the last reference goes) or a resource (kept alive past
// its unload until the last reference goes). Releasing clears the handle, so
// a second release can never touch an object that has already gone.
template <typename T>
class RefCntPtr
{
public:
    RefCntPtr() = default;
    RefCntPtr(std::nullptr_t) {}
    // Implicit, as the count is in the object: a handle made from a plain
    // pointer takes one more reference, never a second ownership.
    RefCntPtr(T* object) : mPtr(object) { AddRef(); }
    RefCntPtr(const RefCntPtr& other) : mPtr(other.mPtr) { AddRef(); }
    RefCntPtr(RefCntPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> RefCntPtr(const RefCntPtr<U>& other) : mPtr(other.Get())
    {
        AddRef();
    }
    ~RefCntPtr() { Release(); }

    RefCntPtr& operator=(const RefCntPtr& other)
    {
        if (this != &other)
            Reset(other.mPtr);
        return *this;
    }
    RefCntPtr& operator=(RefCntPtr&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            mPtr = std::exchange(other.mPtr, nullptr);
        }
        return *this;
    }

    // Holds that object instead (null: none).
    RefCntPtr& operator=(T* object)
    {
        Reset(object);
        return *this;
    }

    // Gives up this handle's reference and clears the handle.
    void Release()
    {
        if (T* object = std::exchange(mPtr, nullptr))
            object->RemoveReference();
    }

    // The new reference is taken before the old one goes, so resetting to the
    // object already held never lets it go.
    void Reset(T* object = nullptr)
    {
        if (object)
            object->AddReference();
        Release();
        mPtr = object;
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator==(const RefCntPtr& other) const { return mPtr == other.mPtr; }
    bool operator==(const T* other) const { return mPtr == other; }

private:
    void AddRef()
    {
        if (mPtr)
            mPtr->AddReference();
    }

    T* mPtr = nullptr;
};

#endif
