/*
 * Caches game resources under 64-bit ids and reads them again when the files behind them change. A
 * getter goes through GetAs, which drops a stale entry and calls a by-name loader when nothing is
 * cached; that ends in LoadKind or LoadTemplate, which take an id from ReserveId, run the
 * resource's Load and cache the result with Store. While Load runs, a record on the mRecords stack
 * gathers the named resources it asks for, and IsStale later checks their files too. The mLooks
 * stack decides how often those checks reach the disk. Records and look scopes must both end in
 * the reverse order of their start.
 */
#include "resourcemanager/CResourceManager.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/FileUtils.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CFont.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CImageAtlas.h"
#include "resourcemanager/CMusic.h"
#include "resourcemanager/CSound.h"
#include "resourcemanager/ResourceClasses.h"

#include <algorithm>
#include <cinttypes>
#include <filesystem>
#include <set>

namespace System
{
namespace Resource
{
namespace
{
// Matches anywhere in the text and minds case; PreloadResources sorts paths with it, so a folder
// name counts as much as a file name.
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

CResourceManager::CResourceManager()
{
    Diagnostics::Line("CResourceManager::CResourceManager()");
    RegisterResourceClasses(*this);
    // Whatever the program writes (a map saved, a game's thumbnail) is what
    // the next request of that file reads.
    SetWrittenFileListener(
        [](const std::string& path)
        {
            // The listener looks the manager up at each call instead of capturing it, so a write
            // made when no manager exists does nothing.
            if (CResourceManager* resources = GetSingletonIfExists())
                resources->ForgetFile(path);
        });
}

CResourceManager::~CResourceManager()
{
    Diagnostics::Line("CResourceManager::~CResourceManager()");
    // Cleared first, so that a file written during the teardown below no longer reaches
    // ForgetFile.
    SetWrittenFileListener(nullptr);
    // Each pass starts again from begin() and erases the entry before Unload(), so no iterator is
    // held while a resource lets go of others.
    while (!mResources.empty())
    {
        IResource* resource = mResources.begin()->second.resource;
        mResources.erase(mResources.begin());
        if (resource)
            resource->Unload();
    }
}

bool CResourceManager::TakeRectExplanation()
{
    const bool first = !mRectExplained;
    mRectExplained = true;
    return first;
}

// Callers find the entry by the hash of `name`, so a different requestName means that two names
// share one id. This only reports it: the entry stays as it is.
void CResourceManager::WarnOnSharedId(const Entry& entry, const std::string& name,
                                      const char* operation) const
{
    if (entry.requestName == name)
        return;
    Diagnostics::Printf(
        "warning: CResourceManager::%s - %s and %s have the same id %" PRIu64 "; the resource of %s serves "
        "both\n",
        operation, entry.requestName.c_str(), name.c_str(), SuperFastHash64(name), entry.requestName.c_str());
}

// Returns the id in both cases; `existing` tells whether a usable entry already sits under it.
// Nothing is put in the cache here, so a named id stays free until Store, and a failed load leaves
// no entry behind.
uint64_t CResourceManager::ReserveId(ParamMap& params, const char* operation, bool& existing)
{
    existing = false;
    const std::string& name = params["name"];
    if (name.empty())
    {
        // A name may hash onto the counter; the next free number is taken then.
        while (mResources.count(mNextUnnamedId))
            ++mNextUnnamedId;
        // The number is used up even if the load then fails, and an unnamed resource requested
        // during that load gets another one. With 4096 taken by a name, this returns 4097 and
        // leaves the counter at 4098.
        return mNextUnnamedId++;
    }
    const uint64_t id = SuperFastHash64(name);
    if (auto it = mResources.find(id); it != mResources.end())
    {
        WarnOnSharedId(it->second, name, operation);
        if (IsStale(it->second))
        {
            // A stale entry is dropped and `existing` stays false, so the caller reads the file
            // again under the same id.
            Forget(it);
        }
        else
        {
            existing = true;
            Note(it->second);
        }
    }
    return id;
}

// `requestName` is the name that was hashed and whose file is checked later; `loadedName` is what
// the resource is called after its Load, which may have changed the name in its parameters.
uint64_t CResourceManager::Store(uint64_t id, IResource* resource, const std::string& requestName,
                                 const std::string& loadedName, const FileVersion& version, Sources sources,
                                 bool lookedAtInSteps)
{
    resource->mName = loadedName;
    Entry& entry = mResources[id] =
        Entry{resource, requestName, std::string(), false, version, std::move(sources), lookedAtInSteps};
    // Read just now, it is as its files are for the rest of the burst.
    if (!mLooks.empty() && mLooks.back() == ELook::Burst)
        entry.lookedInBurst = mBurst;
    // Forget does not take names out again, so a resource that is read twice is listed twice.
    mNames.push_back(loadedName);
    // The resource's own record is closed by now, so this notes it, with its sources, in the
    // record of whatever resource asked for it.
    Note(entry);
    return id;
}

// The checks run from cheap to costly, and the scopes only limit the ones that need the disk: a
// resource changed in memory is stale in any scope. Both callers forget the entry on true.
bool CResourceManager::IsStale(Entry& entry)
{
    if (entry.resource && entry.resource->DiffersFromFile())
        return true;
    // An unnamed resource has no file to compare with.
    if (entry.requestName.empty())
        return false;
    if (!mLooks.empty())
    {
        if (mLooks.back() == ELook::Steady && !entry.lookedAtInSteps)
            return false;
        if (mLooks.back() == ELook::Burst)
        {
            if (entry.lookedInBurst == mBurst)
                return false;
            // Set before the comparison, so later requests in this burst skip the entry's whole
            // list of sources. Bursts count from 1, so the initial 0 means not yet looked at.
            entry.lookedInBurst = mBurst;
        }
    }
    if (CurrentVersion(entry.requestName).Replaces(entry.version))
        return true;
    return std::any_of(entry.sources.begin(), entry.sources.end(),
                       [this](const Source& source)
                       { return CurrentVersion(source.file).Replaces(source.version); });
}

FileVersion CResourceManager::CurrentVersion(const std::string& file)
{
    if (mLooks.empty() || mLooks.back() != ELook::Burst)
        return FileVersion::Of(file);
    // try_emplace reports whether the file is new to this burst; only then is its status read. A
    // file shared by many entries thus costs one look.
    const auto [it, first] = mLooked.try_emplace(file);
    if (first)
        it->second = FileVersion::Of(file);
    return it->second;
}

void CResourceManager::Note(Entry& entry)
{
    if (mRecords.empty() || entry.requestName.empty())
        return;
    Record& record = mRecords.back();
    // Skips an entry already noted in this record. Only the latest serial is kept, so an entry
    // noted in record 1, then in nested record 2, then in 1 again is listed twice in 1; Take()
    // removes the repeat.
    if (entry.notedIn == record.serial)
        return;
    entry.notedIn = record.serial;
    record.sources.push_back(Source{entry.requestName, entry.version});
    // The entry's own sources are copied along, so a record holds indirect files too: a map that
    // uses a template also depends on the pictures that template was built from.
    record.sources.insert(record.sources.end(), entry.sources.begin(), entry.sources.end());
}

void CResourceManager::Forget(std::map<uint64_t, Entry>::iterator it)
{
    // The pointer is copied out because erase destroys the entry, and the entry goes first so that
    // the cache no longer offers the resource while Unload() runs.
    IResource* forgotten = it->second.resource;
    mResources.erase(it);
    // Whatever still uses it holds it, and it goes with its last holder; a
    // copy read again thus takes the old one's place in memory too.
    if (forgotten)
        forgotten->Unload();
}

size_t CResourceManager::PushLook(ELook look)
{
    // A burst inside another is the same burst.
    if (look == ELook::Burst && (mLooks.empty() || mLooks.back() != ELook::Burst))
    {
        // A new number makes each entry's lookedInBurst out of date at once, without a walk
        // through the cache. A burst opened under a steady scope counts as new, even if another
        // burst lies further out.
        ++mBurst;
        mLooked.clear();
    }
    mLooks.push_back(look);
    // The depth includes the new scope: the first one alive gets 1. PopLook compares it with the
    // stack's size to catch scopes that end out of order.
    return mLooks.size();
}

void CResourceManager::PopLook(size_t depth)
{
    // Scopes end in the order they began: one ending under another would
    // leave the wrong look in force.
    HV_ASSERT(!mLooks.empty() && mLooks.size() == depth);
    mLooks.pop_back();
    // The table is kept when a burst is still innermost, as when a nested burst or a steady scope
    // inside it ends.
    if (mLooks.empty() || mLooks.back() != ELook::Burst)
        mLooked.clear();
}

CResourceManager::CSourceRecord::CSourceRecord() : mManager(GetSingletonIfExists())
{
    if (!mManager)
        return;
    // Serials start at 1, so an entry's initial notedIn of 0 matches no record.
    mSerial = ++mManager->mLastRecord;
    mManager->mRecords.push_back(Record{mSerial, Sources()});
}

CResourceManager::CSourceRecord::~CSourceRecord()
{
    // Closes the record when a load fails and returns early, dropping what it gathered. After an
    // explicit Take() it does nothing.
    Take();
}

CResourceManager::Sources CResourceManager::CSourceRecord::Take()
{
    // True after an earlier Take(), or when the manager this record was opened on is gone; its
    // stack must not be touched then.
    if (!mManager || GetSingletonIfExists() != mManager)
        return Sources();
    // Records end in the order they began: taking another's would hand its
    // files to this reader and lose them for the other.
    HV_ASSERT(!mManager->mRecords.empty() && mManager->mRecords.back().serial == mSerial);
    Sources sources = std::move(mManager->mRecords.back().sources);
    mManager->mRecords.pop_back();
    mManager = nullptr;
    // unique only removes neighbours, so equal pairs of file and version must be brought together
    // first.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

uint64_t CResourceManager::LoadFromParams(const std::string& word, ParamMap& params)
{
    std::string cause;
    return LoadKind(word, params, cause);
}

Outcome CResourceManager::TryLoad(const std::string& word, ParamMap& params)
{
    std::string cause;
    // Relies on 0 meaning failure; the cause is filled in on LoadKind's failing paths.
    return LoadKind(word, params, cause) ? Outcome::Success() : Outcome::Failure(cause);
}

uint64_t CResourceManager::LoadKind(const std::string& word, ParamMap& params, std::string& cause)
{
    const auto kind = mKinds.find(word);
    if (kind == mKinds.end())
    {
        Diagnostics::Printf("warning: CResourceManager::LoadFromParams - no loader for %s resources\n",
                            word.c_str());
        cause = "no loader for " + word + " resources";
        return 0;
    }
    bool existing = false;
    // Copied, since Load receives the parameters and may change "name", while the cache must keep
    // the name that was asked for.
    const std::string requestName = params["name"];
    const uint64_t id = ReserveId(params, "LoadFromParams", existing);
    if (existing)
    {
        const IResource* resource = mResources[id].resource;
        // One id serves a single kind: the cached resource stays, and a request for it as another
        // kind fails instead of replacing it.
        if (resource && !kind->second.is(resource))
        {
            Diagnostics::Printf(
                "warning: CResourceManager::LoadFromParams - %s is loaded as a %s, not as %s\n",
                requestName.c_str(), resource->GetTypeName(), word.c_str());
            cause = requestName + " is loaded as a " + resource->GetTypeName() + ", not as " + word;
            return 0;
        }
        return id;
    }
    // Taken before the read: a change made while the file is read is a
    // change since.
    const FileVersion version = CurrentVersion(requestName);
    // Owned here until Store takes it, so the early return below lets go of a resource that failed
    // to load.
    OwnedResource<IResource> resource(kind->second.create());
    resource->mName = requestName;
    // Opened after ReserveId, so it gathers only what Load itself asks for.
    CSourceRecord record;
    if (!resource->Load(params))
    {
        cause = resource->GetLoadError();
        if (cause.empty())
            cause = "cannot load " + requestName;
        return 0;
    }
    // record.Take() runs before Store's body, which closes this record in time for Store to note
    // the new resource in the enclosing one. Only maps pass true here and are checked inside a
    // steady scope.
    return Store(id, resource.release(), requestName, params["name"], version, record.Take(), word == "map");
}

ParamMap CResourceManager::ByName(const std::string& name, bool verbose)
{
    ParamMap params;
    params["name"] = name;
    // "verbose" is set only to turn messages off; otherwise the key is left out.
    if (!verbose)
        params["verbose"] = "no";
    return params;
}

uint64_t CResourceManager::LoadImage(const std::string& name, bool verbose)
{
    ParamMap params = ByName(name, verbose);
    return LoadImageFromParams(params);
}

uint64_t CResourceManager::LoadAtlas(const std::string& name)
{
    ParamMap params = ByName(name, false);
    return LoadAtlasFromParams(params);
}

uint64_t CResourceManager::LoadFont(const std::string& name)
{
    ParamMap params = ByName(name, true);
    return LoadFontFromParams(params);
}

uint64_t CResourceManager::LoadSound(const std::string& name)
{
    ParamMap params = ByName(name, true);
    return LoadSoundFromParams(params);
}

uint64_t CResourceManager::LoadMusic(const std::string& name)
{
    ParamMap params = ByName(name, true);
    return LoadMusicFromParams(params);
}

uint64_t CResourceManager::LoadMap(const std::string& name, bool verbose)
{
    ParamMap params = ByName(name, verbose);
    return LoadMapFromParams(params);
}

Outcome CResourceManager::TryLoadMap(const std::string& name, bool verbose)
{
    ParamMap params = ByName(name, verbose);
    return TryLoad("map", params);
}

uint64_t CResourceManager::LoadAbility(const std::string& name)
{
    ParamMap params = ByName(name, true);
    return LoadAbilityFromParams(params);
}

uint64_t CResourceManager::LoadTemplateByName(const std::string& name, bool verbose)
{
    ParamMap params = ByName(name, verbose);
    return LoadTemplate(params);
}

CPhysicalTemplate* CResourceManager::GetTemplate(const std::string& name)
{
    // The lambda runs only when nothing usable is cached. GetAs then looks the id up again, so the
    // loader must store under the same name; the getters below follow the same pattern.
    return GetAs<CPhysicalTemplate>(name, "GetTemplate", [&] { return LoadTemplateByName(name, true); });
}

CAbility* CResourceManager::GetAbility(const std::string& name)
{
    return GetAs<CAbility>(name, "GetAbility", [&] { return LoadAbility(name); });
}

Map::CMap* CResourceManager::GetMap(const std::string& name)
{
    return GetAs<Map::CMap>(name, "GetMap", [&] { return LoadMap(name, true); });
}

bool CResourceManager::AdoptMap(const std::string& name, OwnedResource<Map::CMap> map,
                                const FileVersion& version, Sources sources)
{
    // An empty name would be given a running number, under which no request by name could find the
    // map.
    if (!map || name.empty())
        return false;
    ParamMap params = ByName(name, true);
    bool existing = false;
    const uint64_t id = ReserveId(params, "AdoptMap", existing);
    // Returning drops the map, as the parameter owns it. A stale entry of that name does not get
    // this far: ReserveId has forgotten it, and the new map takes its place.
    if (existing)
        return false;
    Store(id, map.release(), name, name, version, std::move(sources), true);
    return true;
}

CImage* CResourceManager::GetImage(const std::string& name)
{
    return GetAs<CImage>(name, "GetImage", [&] { return LoadImage(name, true); });
}

CImageAtlas* CResourceManager::GetImageAtlas(const std::string& name)
{
    return GetAs<CImageAtlas>(name, "GetImageAtlas", [&] { return LoadAtlas(name); });
}

CFont* CResourceManager::GetFont(const std::string& name)
{
    return GetAs<CFont>(name, "GetFont", [&] { return LoadFont(name); });
}

CSound* CResourceManager::GetSound(const std::string& name)
{
    return GetAs<CSound>(name, "GetSound", [&] { return LoadSound(name); });
}

CMusic* CResourceManager::GetMusic(const std::string& name)
{
    return GetAs<CMusic>(name, "GetMusic", [&] { return LoadMusic(name); });
}

// Works like LoadKind, except that the class to create comes from the file's contents. An existing
// entry's id is returned whatever its kind; for GetTemplate, the cast in GetAs does the check.
uint64_t CResourceManager::LoadTemplate(ParamMap& params)
{
    bool existing = false;
    const std::string name = params["name"];
    const uint64_t id = ReserveId(params, "LoadTemplate", existing);
    if (existing)
        return id;

    // Taken before the file is opened for its type, so a change made between that and Load counts
    // as a change since.
    const FileVersion version = CurrentVersion(name);
    XmlDocument document(name, "root");
    const std::string type = document.GetString("type");
    // These files share the template folders but are read by their own loaders.
    if (type == "ability-tree" || type == "trigger-effects" || type == "droplist")
        return 0;
    const auto creator = mTemplateClasses.find(type);
    if (creator == mTemplateClasses.end())
    {
        Diagnostics::Printf("ERROR: Resource %s not found\n", name.c_str());
        return 0;
    }
    OwnedResource<IResource> resource(creator->second());
    resource->mName = name;
    CSourceRecord record;
    if (!resource->Load(params))
    {
        Diagnostics::Printf("ERROR: Resource %s not found\n", name.c_str());
        return 0;
    }
    // The last argument is false: inside a steady scope a cached template is served without a look
    // at its files.
    return Store(id, resource.release(), name, name, version, record.Take(), false);
}

// Neither checks the files nor notes the resource in an open record, unlike a request by name.
IResource* CResourceManager::GetResource(uint64_t id) const
{
    const auto it = mResources.find(id);
    return it == mResources.end() ? nullptr : it->second.resource;
}

void CResourceManager::UnloadResource(const std::string& name)
{
    // Found by the hash of the exact name, so another spelling of the same path does not match;
    // ForgetFile compares resolved paths instead.
    const auto it = mResources.find(SuperFastHash64(name));
    if (it == mResources.end())
        return;
    WarnOnSharedId(it->second, name, "UnloadResource");
    Forget(it);
}

void CResourceManager::ForgetFile(const std::string& path)
{
    const std::string written = ResolvedFile(path);
    // Without this, an empty path would match each entry whose own file did not resolve.
    if (written.empty())
        return;
    for (auto it = mResources.begin(); it != mResources.end();)
    {
        Entry& entry = it->second;
        // Resolved once per entry and kept, so later writes only compare strings.
        if (!entry.fileResolved)
        {
            entry.file = ResolvedFile(entry.requestName);
            entry.fileResolved = true;
        }
        // Only the entry's own file is compared. A map built from the written picture stays cached
        // here, and IsStale finds the change through the map's sources.
        if (entry.file != written)
        {
            ++it;
            continue;
        }
        // The iterator moves on before Forget erases the entry it pointed to; erasing from a
        // std::map leaves iterators to other entries valid.
        Forget(it++);
    }
}

void CResourceManager::PreloadResources()
{
    // Covers the whole walk, so a picture used by many maps has its file looked at once.
    const CBurstScope burst;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical("data", ec);
    auto insideData = [&](const fs::path& path)
    {
        std::error_code err;
        const fs::path real = fs::weakly_canonical(path, err);
        return !err && IsPathWithin(root, real);
    };

    // Depth first, every listing sorted so the order never depends on the file
    // system; links that lead out of "data" or back into a folder already
    // walked are not followed.
    std::vector<std::string> folders{"data"};
    std::vector<std::string> files;
    std::set<fs::path> visited;
    while (!folders.empty())
    {
        const std::string folder = folders.back();
        folders.pop_back();
        const fs::path real = fs::weakly_canonical(folder, ec);
        // Compares resolved paths, so a folder reached a second time through a link is skipped and
        // a loop of links ends.
        if (ec || !visited.insert(real).second)
            continue;

        std::vector<std::string> entries;
        fs::directory_iterator it(folder, ec);
        // An error while listing ends the loop, but the names read so far are still used.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            entries.push_back(it->path().filename().string());
        std::sort(entries.begin(), entries.end());

        std::vector<std::string> subFolders;
        for (const std::string& entry : entries)
        {
            if (entry == ".svn")
                continue;
            // Joined with "/" by hand, as the tests further down look for that separator.
            const std::string path = folder + "/" + entry;
            if (fs::is_symlink(path, ec) && !insideData(path))
                continue;
            if (fs::is_directory(path, ec))
                subFolders.push_back(path);
            else
                files.push_back(path);
        }
        // The stack is taken from the back, so the folders go on in reverse: for "a" and "b", "b"
        // is pushed first and "a" is walked first, with everything below it, before "b".
        folders.insert(folders.end(), subFolders.rbegin(), subFolders.rend());
    }

    Diagnostics::Printf("Initiating loading sequence for %d files...\n", static_cast<int>(files.size()));
    for (const std::string& path : files)
    {
        // Skips any path with a part that starts with "old": "data/old/x.png", but also
        // "data/maps/oldtown.xml".
        if (Contains(path, "/old"))
            continue;
        if (Contains(path, ".xml"))
        {
            if (Contains(path, "data/maps/"))
            {
                if (Contains(path, "data/maps/toxic"))
                    continue;
                Diagnostics::Printf("Map: %s\n", path.c_str());
                // The returned id is not used: a file that fails to load does not stop the
                // sequence.
                LoadMap(path, true);
            }
            else if (Contains(path, "data/physicals") || Contains(path, "data/player") ||
                     Contains(path, "data/items"))
            {
                Diagnostics::Printf("Template: %s\n", path.c_str());
                LoadTemplateByName(path, true);
            }
            else if (Contains(path, "data/abilities"))
            {
                Diagnostics::Printf("Ability: %s\n", path.c_str());
                LoadAbility(path);
            }
            else
                Diagnostics::Printf("ignored .xml file: %s\n", path.c_str());
        }
        else if (Contains(path, ".png"))
        {
            Diagnostics::Printf("Image: %s\n", path.c_str());
            LoadImage(path, true);
        }
    }
    Diagnostics::Line("Loading sequence complete");
}
} // namespace Resource
} // namespace System
