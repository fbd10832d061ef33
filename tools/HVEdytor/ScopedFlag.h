#ifndef SCOPEDFLAG_H
#define SCOPEDFLAG_H

// Sets a flag for the life of the scope and gives it back its old value.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : mFlag(flag), mOld(flag) { mFlag = true; }
    ~ScopedFlag() { mFlag = mOld; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
    bool mOld;
};

#endif
