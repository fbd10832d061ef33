#ifndef SCOPEDVALUE_H
#define SCOPEDVALUE_H

// Gives a variable a value for the life of the scope and its old value back
// when the scope ends, however it ends: a scope opened inside another leaves
// the outer one's value as it found it.
template <typename T>
class ScopedValue
{
public:
    ScopedValue(T& variable, T value) : mVariable(variable), mOld(variable) { mVariable = value; }
    ~ScopedValue() { mVariable = mOld; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& mVariable;
    T mOld;
};

#endif
