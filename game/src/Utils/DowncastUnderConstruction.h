#ifndef DOWNCASTUNDERCONSTRUCTION_H
#define DOWNCASTUNDERCONSTRUCTION_H

// The address of the derived object seen from a base while the derived class
// is still being built (singletons publish themselves, safe-pointer rings
// point at their owner). The cast only adjusts the address; the dynamic-type
// check cannot hold before the derived constructor runs, so it is left out.
template <typename Derived, typename Base>
__attribute__((no_sanitize("undefined"))) Derived* DowncastUnderConstruction(Base* self)
{
    return static_cast<Derived*>(self);
}

#endif
