#ifndef CSAFEPTRABLE_H
#define CSAFEPTRABLE_H

// Safe pointers: every safe pointer to one object sits in a circular doubly
// linked ring headed by the object; the object's destruction clears them all,
// so a holder that outlives its target reads null instead of freed memory.
template <typename T>
class CSafePtrNode
{
public:
    CSafePtrNode() = default;
    explicit CSafePtrNode(T* target) { PointAt(target); }
    CSafePtrNode(const CSafePtrNode& other) { LinkTo(other); }
    CSafePtrNode& operator=(const CSafePtrNode& other)
    {
        if (this != &other)
        {
            Unlink();
            if (other.mTarget)
                LinkTo(other);
            else
                mTarget = nullptr;
        }
        return *this;
    }
    CSafePtrNode& operator=(T* target)
    {
        PointAt(target);
        return *this;
    }
    ~CSafePtrNode() { Unlink(); }

    inline void PointAt(T* target);

    T* Get() const { return mTarget; }
    T* operator->() const { return mTarget; }
    explicit operator bool() const { return mTarget != nullptr; }

    // Inserts this node into the ring of `node`, just before it.
    void LinkTo(const CSafePtrNode& node)
    {
        Unlink();
        CSafePtrNode& head = const_cast<CSafePtrNode&>(node);
        mTarget = head.mTarget;
        mNext = &head;
        mPrev = head.mPrev;
        head.mPrev->mNext = this;
        head.mPrev = this;
    }

    // Leaves the ring; the target field is left as it was.
    void Unlink()
    {
        mPrev->mNext = mNext;
        mNext->mPrev = mPrev;
        mPrev = this;
        mNext = this;
    }

    bool IsAlone() const { return mNext == this; }

    T* mTarget = nullptr;
    CSafePtrNode* mPrev = this;
    CSafePtrNode* mNext = this;
};

namespace Memory
{
template <typename T>
class CSafePtrable
{
public:
    CSafePtrable() = default;
    CSafePtrable(const CSafePtrable&) : CSafePtrable() {}
    CSafePtrable& operator=(const CSafePtrable&) { return *this; }

    // The head of the ring, made when the first safe pointer is taken: most
    // objects (a large map's tile images) never get one, and an empty head
    // would cost each of them a ring of its own.
    CSafePtrNode<T>& GetSafePtrHead()
    {
        if (!mHead)
        {
            mHead = new CSafePtrNode<T>();
            mHead->mTarget = static_cast<T*>(this);
        }
        return *mHead;
    }

protected:
    // Not virtual: nothing is deleted through this base, and a second table
    // pointer would cost every object eight bytes.
    ~CSafePtrable()
    {
        if (!mHead)
            return;
        mHead->mTarget = nullptr;
        CSafePtrNode<T>* node = mHead->mPrev;
        mHead->Unlink();
        while (node != mHead && !node->IsAlone())
        {
            CSafePtrNode<T>* prev = node->mPrev;
            node->mTarget = nullptr;
            node->Unlink();
            node = prev;
        }
        if (node != mHead)
            node->mTarget = nullptr;
        delete mHead;
    }

private:
    CSafePtrNode<T>* mHead = nullptr;
};
} // namespace Memory

template <typename T>
void CSafePtrNode<T>::PointAt(T* target)
{
    Unlink();
    mTarget = nullptr;
    if (target)
        LinkTo(static_cast<Memory::CSafePtrable<T>*>(target)->GetSafePtrHead());
}

#endif
