#ifndef CRESOURCEMANAGER_H
#define CRESOURCEMANAGER_H

#include "Utils/CSingleton.h"
#include "Utils/Diagnostics.h"
#include "Utils/FileVersion.h"
#include "Utils/Hash.h"
#include "Utils/Outcome.h"
#include "resourcemanager/IResource.h"
#include "resourcemanager/ResourceRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CAbility;
class CPhysicalTemplate;

namespace Map
{
class CMap;
}

namespace System
{
namespace Resource
{
class CImage;
class CImageAtlas;
class CFont;
class CSound;
class CMusic;

// Owner of every loaded resource. Resources are keyed by a 64-bit id, the
// hash of their name (or a running number from 4096 when unnamed), shared by
// all kinds: asking twice for a name returns the same object, and asking for
// it as another kind returns null with a warning. Each kind has a loader from
// parameters, a loader by name and a getter that loads on first use; physical
// templates are created by the class that the file's root "type" names.
// A resource read from a file stands for the file as it is, and for every
// file it was built from: before a cached one is served by name, one status
// of each tells whether another program changed it since, and a resource
// one of whose files changed is read again. One that differs from its file
// because it was changed in memory (a map edited in place) is read again
// too. A file that is gone keeps the copy read from it (FileVersion).
class CResourceManager : public CSingleton<CResourceManager>
{
    friend class CSingleton<CResourceManager>;

public:
    typedef IResource* (*Creator)();

    // A file a resource was built from besides its own (a map's templates
    // and pictures), as it was when read.
    struct Source
    {
        std::string file;
        FileVersion version;

        auto operator<=>(const Source&) const = default;
    };
    using Sources = std::vector<Source>;
    typedef bool (*KindTest)(const IResource*);

    // A kind of resource by its word ("image", "map", ...): how to create one
    // and how to recognise one.
    struct Kind
    {
        Creator create = nullptr;
        KindTest is = nullptr;

        template <typename T>
        static Kind Of()
        {
            return Kind{[]() -> IResource* { return new T(); },
                        [](const IResource* r) { return dynamic_cast<const T*>(r) != nullptr; }};
        }
    };

    void RegisterKind(const std::string& word, const Kind& kind) { mKinds[word] = kind; }
    void RegisterTemplateClass(const std::string& type, Creator create) { mTemplateClasses[type] = create; }

    // Loads a resource of the kind named by `word` ("image", "atlas", "font",
    // "sound", "music", "map", "ability"); its id, or 0 on failure.
    uint64_t LoadFromParams(const std::string& word, ParamMap& params);
    // The same, saying why a load failed: the resource's own cause when its
    // kind gives one.
    Outcome TryLoad(const std::string& word, ParamMap& params);

    uint64_t LoadImageFromParams(ParamMap& params) { return LoadFromParams("image", params); }
    uint64_t LoadImage(const std::string& name, bool verbose = true);
    CImage* GetImage(const std::string& name);

    uint64_t LoadAtlasFromParams(ParamMap& params) { return LoadFromParams("atlas", params); }
    uint64_t LoadAtlas(const std::string& name);
    CImageAtlas* GetImageAtlas(const std::string& name);

    uint64_t LoadFontFromParams(ParamMap& params) { return LoadFromParams("font", params); }
    uint64_t LoadFont(const std::string& name);
    CFont* GetFont(const std::string& name);

    uint64_t LoadSoundFromParams(ParamMap& params) { return LoadFromParams("sound", params); }
    uint64_t LoadSound(const std::string& name);
    CSound* GetSound(const std::string& name);

    uint64_t LoadMusicFromParams(ParamMap& params) { return LoadFromParams("music", params); }
    uint64_t LoadMusic(const std::string& name);
    CMusic* GetMusic(const std::string& name);

    uint64_t LoadMapFromParams(ParamMap& params) { return LoadFromParams("map", params); }
    uint64_t LoadMap(const std::string& name, bool verbose = true);
    Outcome TryLoadMap(const std::string& name, bool verbose = true);
    Map::CMap* GetMap(const std::string& name);
    // Takes over a map its caller has read itself (on trial, to keep the
    // current map until the file proves good) as the resource of that name,
    // so the file is not read again; false, and the map dropped, when the
    // name is in use. `version` is the file's as the map was read from it
    // (taken before the read, or of the bytes the caller wrote there), and
    // `sources` what the read recorded (CSourceRecord).
    bool AdoptMap(const std::string& name, OwnedResource<Map::CMap> map, const FileVersion& version,
                  Sources sources);

    uint64_t LoadAbilityFromParams(ParamMap& params) { return LoadFromParams("ability", params); }
    uint64_t LoadAbility(const std::string& name);
    CAbility* GetAbility(const std::string& name);

    // The template factory: the class comes from the file's root "type".
    uint64_t LoadTemplate(ParamMap& params);
    uint64_t LoadTemplateByName(const std::string& name, bool verbose = true);
    CPhysicalTemplate* GetTemplate(const std::string& name);

    // The resource stored under an id, of whatever kind; null when none.
    IResource* GetResource(uint64_t id) const;

    // Forgets the resource of that name; the next request loads it afresh.
    // Every way the manager lets go of a resource (this, a file written, a
    // file changed) keeps one rule: its holders keep it until the last
    // ResourceRef lets go, and one that nobody holds goes at once. Whatever
    // keeps a resource past the call that got it (a physical its template,
    // a map its object types, an actor its abilities and sounds) holds it.
    void UnloadResource(const std::string& name);
    // Forgets every resource read from that file, under whatever name it was
    // asked for (a short name, a path from the working directory, an
    // absolute one, one through a link): the program wrote the file, and the
    // next request reads what it holds now.
    void ForgetFile(const std::string& path);

    // Loads every map, template, ability and image found below "data".
    void PreloadResources();

    // Names of all resources loaded so far, in load order.
    const std::vector<std::string>& GetNames() const { return mNames; }

    // How often the files of cached resources are looked at, while a scope
    // lives; scopes nest, and the innermost decides. Without one, at every
    // request by name.
    enum class ELook
    {
        // A frame's step, a frame's drawing: never; resources are served as
        // they were read, as the same names are asked for many times a
        // frame. Maps, asked for once per load, are looked at all the same.
        Steady,
        // A map's load, a walk of the data folder: each file once. A map
        // asks for its tiles' and sprites' pictures hundreds of thousands of
        // times, and a look at a file costs more than the rest of a request.
        Burst
    };
    template <ELook Look>
    class CLookScope
    {
    public:
        CLookScope() : mManager(GetSingletonIfExists())
        {
            if (mManager)
                mDepth = mManager->PushLook(Look);
        }
        ~CLookScope()
        {
            if (mManager && GetSingletonIfExists() == mManager)
                mManager->PopLook(mDepth);
        }
        CLookScope(const CLookScope&) = delete;
        CLookScope& operator=(const CLookScope&) = delete;

    private:
        CResourceManager* mManager;
        // How many scopes were alive with this one innermost.
        size_t mDepth = 0;
    };
    using CSteadyScope = CLookScope<ELook::Steady>;
    using CBurstScope = CLookScope<ELook::Burst>;

    // While one lives, every named resource served or loaded is noted, with
    // the files it was itself built from: what a resource read meanwhile
    // was built from. Records nest; each notes into the innermost.
    class CSourceRecord
    {
    public:
        CSourceRecord();
        ~CSourceRecord();
        CSourceRecord(const CSourceRecord&) = delete;
        CSourceRecord& operator=(const CSourceRecord&) = delete;
        // Ends the record: each file once, with the version it was read at.
        Sources Take();

    private:
        CResourceManager* mManager;
        uint64_t mSerial = 0;
    };

    // True the first time it is asked in the manager's life (which is the
    // program's): the explanation after an image's rectangle warning is
    // printed once.
    bool TakeRectExplanation();

private:
    CResourceManager();
    ~CResourceManager() override;

    struct Entry
    {
        IResource* resource = nullptr;
        // The name the resource was requested under (a font's keeps its size).
        std::string requestName;
        // The file that name resolves to, found on the first ForgetFile.
        std::string file;
        bool fileResolved = false;
        // The file of that name as it was when the resource was read.
        FileVersion version;
        // The other files it was built from.
        Sources sources;
        // Looked at inside a steady scope too.
        bool lookedAtInSteps = false;
        // The burst it was last looked at in, and the record it was last
        // noted in.
        uint64_t lookedInBurst = 0;
        uint64_t notedIn = 0;
    };

    struct Record
    {
        uint64_t serial = 0;
        Sources sources;
    };

    // LoadFromParams, with the cause of a failure.
    uint64_t LoadKind(const std::string& word, ParamMap& params, std::string& cause);
    // The id for `params`, or 0 with `existing` set when it is already taken.
    uint64_t ReserveId(ParamMap& params, const char* operation, bool& existing);
    uint64_t Store(uint64_t id, IResource* resource, const std::string& requestName,
                   const std::string& loadedName, const FileVersion& version, Sources sources,
                   bool lookedAtInSteps);
    // Whether the entry no longer stands for its files: changed in memory,
    // or one of its files changed since it was read (looked at as the
    // innermost scope says).
    bool IsStale(Entry& entry);
    // The file's version now: in a burst, the one looked at first.
    FileVersion CurrentVersion(const std::string& file);
    // Notes the entry in the innermost source record, when one is open.
    void Note(Entry& entry);
    // The number of scopes alive with this one.
    size_t PushLook(ELook look);
    // Ends the innermost scope, which must be the one pushed at that depth.
    void PopLook(size_t depth);
    // Takes the entry out of the cache by the one rule (UnloadResource).
    void Forget(std::map<uint64_t, Entry>::iterator it);
    void WarnOnSharedId(const Entry& entry, const std::string& name, const char* operation) const;
    static ParamMap ByName(const std::string& name, bool verbose);

    // Getter: the resource under the name's id if it is a T, loaded with
    // `load` on first use and when its file changed; null with a warning
    // when it is another kind.
    template <typename T, typename Load>
    T* GetAs(const std::string& name, const char* operation, Load load);

    std::map<uint64_t, Entry> mResources;
    std::vector<std::string> mNames;
    std::map<std::string, Kind> mKinds;
    std::map<std::string, Creator> mTemplateClasses;
    // Id of the next unnamed resource; named ones hash far above it in practice.
    uint64_t mNextUnnamedId = 4096;
    bool mRectExplained = false;
    // The scopes alive, the innermost last.
    std::vector<ELook> mLooks;
    // The burst under way (counted from 1), and the files looked at in it.
    uint64_t mBurst = 0;
    std::unordered_map<std::string, FileVersion> mLooked;
    // The source records open, the innermost last.
    std::vector<Record> mRecords;
    uint64_t mLastRecord = 0;
};

template <typename T, typename Load>
T* CResourceManager::GetAs(const std::string& name, const char* operation, Load load)
{
    const uint64_t id = SuperFastHash64(name);
    auto it = mResources.find(id);
    if (it != mResources.end() && IsStale(it->second))
    {
        Forget(it);
        it = mResources.end();
    }
    if (it == mResources.end())
    {
        if (load() == 0)
            return nullptr;
        it = mResources.find(id);
        if (it == mResources.end())
            return nullptr;
    }
    else
    {
        WarnOnSharedId(it->second, name, operation);
        Note(it->second);
    }
    IResource* resource = it->second.resource;
    T* typed = dynamic_cast<T*>(resource);
    if (resource && !typed)
        Diagnostics::Printf("warning: CResourceManager::%s - %s is a %s resource, not the kind asked for\n",
                            operation, name.c_str(), resource->GetTypeName());
    return typed;
}
} // namespace Resource
} // namespace System

#endif
