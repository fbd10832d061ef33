#ifndef REFCNTPTR_H
#define REFCNTPTR_H

#include <utility>

// Owning handle of one reference to a Memory::CRefPoolable. Dropping the
// reference clears the handle, so a second release can never touch an object
// that has already gone back to its pool.
template <typename T>
class RefCntPtr
{
public:
    RefCntPtr() = default;
    explicit RefCntPtr(T* object) : mPtr(object) { AddRef(); }
    RefCntPtr(const RefCntPtr& other) : mPtr(other.mPtr) { AddRef(); }
    RefCntPtr(RefCntPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    template <typename U>
    RefCntPtr(const RefCntPtr<U>& other) : mPtr(other.Get())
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

    // Gives up this handle's reference and clears the handle.
    void Release()
    {
        T* object = std::exchange(mPtr, nullptr);
        if (!object)
            return;
        --object->mRefCount;
        if (object->mRefCount < 1)
            object->Release();
    }

    void Reset(T* object = nullptr)
    {
        if (object)
            ++object->mRefCount;
        Release();
        mPtr = object;
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator==(const RefCntPtr& other) const { return mPtr == other.mPtr; }

private:
    void AddRef()
    {
        if (mPtr)
            ++mPtr->mRefCount;
    }

    T* mPtr = nullptr;
};

#endif
