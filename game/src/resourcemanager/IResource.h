#ifndef IRESOURCE_H
#define IRESOURCE_H

#include <map>
#include <memory>
#include <string>

namespace System
{
namespace Resource
{
// Load parameters of a resource: "name", "verbose", and per kind "volume",
// "loop", "period", "charsize".
typedef std::map<std::string, std::string> ParamMap;

// Base of everything the resource manager owns. The manager keys resources by
// the hash of their name and hands out plain pointers for the moment of a
// call; whatever keeps one past that holds it through a ResourceRef, as the
// manager lets go of a resource when its file changes or its name is
// unloaded, and a resource nobody holds then goes at once.
class IResource
{
public:
    IResource() = default;
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;
    virtual ~IResource() = default;

    virtual const char* GetTypeName() const = 0;
    virtual bool Load(ParamMap& params) = 0;
    // Why the last Load failed, from the kinds that can say; empty otherwise.
    virtual std::string GetLoadError() const { return std::string(); }
    // Releases the resource object; plain resources delete themselves.
    virtual void Drop() { delete this; }

    const std::string& GetName() const { return mName; }

    // Holders (ResourceRef handles) keep an unloaded resource alive until the
    // last one lets go, so unloading a name never frees what a drawable,
    // physical or map still uses. Holding is no change to the resource: a
    // holder of a const one holds it too.
    void AddReference() const { ++mHolders; }
    bool IsHeld() const { return mHolders > 0; }
    void RemoveReference() const;
    // Called by the manager when it forgets the resource: dropped now, or when
    // its last holder lets go.
    void Unload();

    // Whether it was changed in memory since it was read (a map edited in
    // place), so that it no longer is what its file holds: a request of the
    // file by name then reads the file.
    virtual bool DiffersFromFile() const { return false; }

    std::string mName;

private:
    mutable int mHolders = 0;
    bool mUnloaded = false;
};

// Releases a resource the way it must be released (CMap and other kinds have
// their own Drop), for resources held outside the manager.
struct ResourceDropper
{
    void operator()(IResource* resource) const { resource->Drop(); }
};

// Sole owner of a resource that the manager does not hold (yet).
template <typename T>
using OwnedResource = std::unique_ptr<T, ResourceDropper>;
} // namespace Resource
} // namespace System

#endif
