#include "resourcemanager/CResourceManager.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CWall.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/FileVersion.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CSound.h"
#include "resourcemanager/ResourceRef.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/TextSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace System::Resource;
using testing::HasSubstr;

namespace
{
// A resource that loads without any file: fails when asked to, with the
// cause it is given, and counts its objects so tests can see when one is
// created and dropped.
class CTestResource : public IResource
{
public:
    CTestResource() { ++msCreated; }
    ~CTestResource() override { ++msDestroyed; }
    const char* GetTypeName() const override { return "CTestResource"; }
    bool Load(ParamMap& params) override
    {
        msLoaded.push_back(params["name"]);
        mCause = params["cause"];
        return params["fail"] != "yes";
    }
    std::string GetLoadError() const override { return mCause; }
    std::string mCause;
    static inline int msCreated = 0;
    static inline int msDestroyed = 0;
    static inline std::vector<std::string> msLoaded;
};

// A template class: loads when the file's root says so, and keeps the text
// it was read from.
class CTestTemplate : public CTestResource
{
public:
    const char* GetTypeName() const override { return "CTestTemplate"; }
    bool Load(ParamMap& params) override
    {
        mText = ReadWholeFile(params["name"]);
        return CTestResource::Load(params);
    }
    std::string mText;
};

// A template whose file another program changes while it is being read:
// the first form, once read, is replaced by the second.
class CRewrittenTemplate : public CTestTemplate
{
public:
    static inline const std::string kFirst = "<root type=\"rewritten\"/>";
    static inline const std::string kSecond = "<root type=\"rewritten\"><name>second</name></root>";
    bool Load(ParamMap& params) override
    {
        const bool loaded = CTestTemplate::Load(params);
        if (mText == kFirst)
            std::ofstream(params["name"], std::ios::binary | std::ios::trunc) << kSecond;
        return loaded;
    }
};

class CResourceManagerTest : public FixtureGameTest
{
protected:
    void SetUp() override
    {
        CTestResource::msCreated = 0;
        CTestResource::msDestroyed = 0;
        CTestResource::msLoaded.clear();
        mManager = CResourceManager::GetSingleton();
        mManager->RegisterKind("test", CResourceManager::Kind::Of<CTestResource>());
    }

    uint64_t LoadTest(const std::string& name, bool fail = false)
    {
        ParamMap params;
        if (!name.empty())
            params["name"] = name;
        if (fail)
            params["fail"] = "yes";
        return mManager->LoadFromParams("test", params);
    }

    // Another program's write: in place, not through the program's writer,
    // so the manager is not told.
    static void WriteOutside(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    CResourceManager* mManager = nullptr;
    TempFolder mFolder;
};

TEST_F(CResourceManagerTest, UnnamedResourcesAreNumberedFrom4096)
{
    EXPECT_EQ(LoadTest(""), 4096u);
    EXPECT_EQ(LoadTest(""), 4097u);
    ParamMap emptyName{{"name", ""}};
    EXPECT_EQ(mManager->LoadFromParams("test", emptyName), 4098u);
    EXPECT_EQ(CTestResource::msCreated, 3);
}

TEST_F(CResourceManagerTest, ANameLoadsOnceAndFailedLoadsAreNotRemembered)
{
    const uint64_t id = LoadTest("thing");
    EXPECT_EQ(id, SuperFastHash64("thing"));
    EXPECT_EQ(LoadTest("thing"), id);
    EXPECT_EQ(CTestResource::msCreated, 1);
    EXPECT_EQ(mManager->GetResource(id)->GetName(), "thing");

    EXPECT_EQ(LoadTest("broken", true), 0u);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64("broken")), nullptr);
    EXPECT_EQ(LoadTest("broken", true), 0u);
    EXPECT_EQ(CTestResource::msCreated, 3) << "the failed load was tried again";
    EXPECT_EQ(CTestResource::msDestroyed, 2) << "failed loads are dropped";
    EXPECT_EQ(mManager->GetNames(), std::vector<std::string>{"thing"});
}

TEST_F(CResourceManagerTest, UnknownKindsLoadNothing)
{
    ParamMap params{{"name", "x"}};
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(mManager->LoadFromParams("dragon", params), 0u);
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CResourceManager::LoadFromParams - no loader for dragon"));
}

// A failed load says why: the resource's own cause when it gives one, the
// manager's otherwise.
TEST_F(CResourceManagerTest, TryLoadSaysWhyALoadFailed)
{
    ASSERT_NE(mManager->GetSound("data/sounds/click.wav"), nullptr);
    struct Case
    {
        const char* word;
        ParamMap params;
        std::string cause; // empty: loaded
    };
    const Case cases[] = {
        {"test", {{"name", "fine"}}, ""},
        {"test",
         {{"name", "refused"}, {"fail", "yes"}, {"cause", "the disk is on fire"}},
         "the disk is on fire"},
        {"test", {{"name", "silent"}, {"fail", "yes"}}, "cannot load silent"},
        {"dragon", {{"name", "x"}}, "no loader for dragon resources"},
        {"image",
         {{"name", "data/sounds/click.wav"}},
         "data/sounds/click.wav is loaded as a sf::Sound, not as image"},
    };
    for (Case c : cases)
    {
        SCOPED_TRACE(c.params["name"]);
        RecordedDiagnostics diagnostics;
        const Outcome loaded = mManager->TryLoad(c.word, c.params);
        EXPECT_EQ(loaded.Succeeded(), c.cause.empty());
        EXPECT_EQ(loaded.GetCause(), c.cause);
    }
    EXPECT_NE(mManager->GetResource(SuperFastHash64("fine")), nullptr);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64("refused")), nullptr);
}

TEST_F(CResourceManagerTest, NamesSharingAnIdAreReported)
{
    // Two names of the same 64-bit hash.
    const std::string first("\xde\x00", 2);
    const std::string second("\x00\x00\x01", 3);
    ASSERT_EQ(SuperFastHash64(first), SuperFastHash64(second));
    const uint64_t id = LoadTest(first);
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(LoadTest(second), id);
    EXPECT_THAT(diagnostics.Take(), HasSubstr("have the same id"));
    EXPECT_EQ(CTestResource::msCreated, 1);

    diagnostics.Take();
    EXPECT_EQ(LoadTest(first), id);
    EXPECT_EQ(diagnostics.Text(), "") << "the same name again is no collision";
}

TEST_F(CResourceManagerTest, IdsAreSharedByAllKindsAndTheWrongKindIsRefused)
{
    const std::string name = "data/sounds/click.wav";
    CSound* sound = mManager->GetSound(name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(mManager->GetSound(name), sound);

    RecordedDiagnostics diagnostics;
    EXPECT_EQ(mManager->GetImage(name), nullptr);
    std::string err = diagnostics.Take();
    EXPECT_THAT(
        err,
        HasSubstr("warning: CResourceManager::GetImage - data/sounds/click.wav is a sf::Sound resource"));

    diagnostics.Take();
    EXPECT_EQ(mManager->LoadImage(name), 0u);
    EXPECT_EQ(mManager->GetFont(name), nullptr);
    EXPECT_EQ(mManager->GetMusic(name), nullptr);
    EXPECT_EQ(mManager->GetImageAtlas(name), nullptr);
    err = diagnostics.Text();
    EXPECT_THAT(err, HasSubstr("is loaded as a sf::Sound, not as image"));
    EXPECT_THAT(err, HasSubstr("GetFont"));
    EXPECT_THAT(err, HasSubstr("GetMusic"));
    EXPECT_THAT(err, HasSubstr("GetImageAtlas"));
    // Still the one sound, untouched.
    EXPECT_EQ(mManager->GetSound(name), sound);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64(name)), sound);
}

TEST_F(CResourceManagerTest, MissingFilesGiveNullAndAreTriedAgain)
{
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(mManager->GetImage("data/none.png"), nullptr);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64("data/none.png")), nullptr);
    EXPECT_EQ(mManager->GetImage("data/none.png"), nullptr);
    const std::string err = diagnostics.Text();
    const std::string warning = "WARNING: file data/none.png not found in files or VFS";
    EXPECT_NE(err.find(warning), err.rfind(warning)) << "each call tries the file again:\n" << err;
}

TEST_F(CResourceManagerTest, UnloadingForgetsTheNameAndTheNextRequestLoadsAfresh)
{
    const std::string path = mFolder.Write("reload.png", ReadWholeFile("data/GUI/cur-0.png"));
    CImage* first = mManager->GetImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mManager->LoadImage(path), SuperFastHash64(path));
    EXPECT_EQ(mManager->GetNames().size(), 1u);

    mManager->UnloadResource(path);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64(path)), nullptr);
    mManager->UnloadResource(path); // nothing left: no effect

    // The file changes on disk; the next request reads it.
    mFolder.Write("reload.png", ReadWholeFile("data/maps/doodahs/tree.png"));
    CImage* second = mManager->GetImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTexture().getSize(), sf::Vector2u(128, 128));
    EXPECT_EQ(mManager->GetNames().size(), 2u);
}

TEST_F(CResourceManagerTest, AHeldResourceOutlivesItsUnload)
{
    const uint64_t id = LoadTest("held");
    ResourceRef<IResource> holder(mManager->GetResource(id));
    mManager->UnloadResource("held");
    EXPECT_EQ(mManager->GetResource(id), nullptr);
    EXPECT_EQ(CTestResource::msDestroyed, 0) << "still held";
    EXPECT_EQ(holder->GetName(), "held");

    // A new request loads a new object beside the held one.
    EXPECT_EQ(LoadTest("held"), id);
    EXPECT_NE(mManager->GetResource(id), holder.Get());
    EXPECT_EQ(CTestResource::msCreated, 2);

    ResourceRef<IResource> copy = holder;
    holder.Reset();
    EXPECT_EQ(CTestResource::msDestroyed, 0);
    copy.Reset();
    EXPECT_EQ(CTestResource::msDestroyed, 1) << "dropped when the last holder let go";

    // Holding a resource that stays loaded never drops it.
    {
        ResourceRef<IResource> brief(mManager->GetResource(id));
    }
    EXPECT_EQ(CTestResource::msDestroyed, 1);
}

// The manager lets go of a resource by three roads (unloaded by name, its
// file written by the program, its file changed by another program), all by
// one rule: a held copy goes when its last holder lets go; one that nobody
// holds stays whole for whoever took a plain pointer to it before.
TEST_F(CResourceManagerTest, EveryRoadThatForgetsAResourceKeepsOneRule)
{
    const std::string file = mFolder.Write("forgotten.txt", "first");
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"unloaded", [&] { mManager->UnloadResource(file); }},
        {"written by the program",
         [&]
         {
             std::string cause;
             ASSERT_TRUE(AtomicWriteFile(file, std::string_view("written"), cause)) << cause;
         }},
        {"changed by another program",
         [&]
         {
             WriteOutside(file, "changed outside, longer");
             LoadTest(file);
         }},
    };
    for (const auto& [road, forget] : roads)
    {
        SCOPED_TRACE(road);
        WriteOutside(file, "first");
        mManager->UnloadResource(file);
        const uint64_t id = LoadTest(file);
        ASSERT_NE(id, 0u);
        ResourceRef<IResource> held(mManager->GetResource(id));
        const int destroyed = CTestResource::msDestroyed;
        forget();
        EXPECT_NE(mManager->GetResource(id), held.Get()) << "the name no longer gives it";
        held.Reset();
        EXPECT_EQ(CTestResource::msDestroyed, destroyed + 1) << "dropped as its last holder let go";

        WriteOutside(file, "first");
        mManager->UnloadResource(file);
        ASSERT_NE(mManager->GetResource(LoadTest(file)), nullptr);
        const int before = CTestResource::msDestroyed;
        forget();
        EXPECT_EQ(CTestResource::msDestroyed, before + 1) << "nobody holds it: it goes at once";
    }
}

// What the program writes over a file is what every name of that file reads
// next: the copies read by a path, the same path written otherwise, an
// absolute one and one through a link all go with the write. What holds a
// copy keeps it.
TEST_F(CResourceManagerTest, AFileTheProgramWritesIsReadAgainByEveryNameOfIt)
{
    fs::create_directories("data/maps");
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(3, 2, "data/maps/forms.xml"));
    fs::create_symlink("forms.xml", "data/maps/link.xml");
    const std::string names[] = {"data/maps/forms.xml", "./data/maps/../maps/forms.xml",
                                 fs::absolute("data/maps/forms.xml").string(), "data/maps/link.xml"};
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(3, 2, "data/maps/other.xml"));
    const Map::CMap* other = mManager->GetMap("data/maps/other.xml");
    for (const std::string& name : names)
        ASSERT_EQ(mManager->GetMap(name)->GetWidth(), 3) << name;
    const ResourceRef<Map::CMap> held(mManager->GetMap(names[0]));

    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(5, 2, "data/maps/forms.xml"));
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const Map::CMap* map = mManager->GetMap(name);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetWidth(), 5);
    }
    EXPECT_EQ(held->GetWidth(), 3);
    EXPECT_EQ(mManager->GetMap("data/maps/other.xml"), other) << "another file's copy stays";
}

// A map changed in place no longer is what its file holds: its name reads
// the file again. Whoever holds the changed map keeps it, and one that
// nobody held goes as the file is read again.
TEST_F(CResourceManagerTest, AMapChangedInPlaceLeavesTheCache)
{
    fs::create_directories("data/maps");
    for (const char* file : {"data/maps/held.xml", "data/maps/loose.xml"})
        ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(3, 2, file));
    const ResourceRef<Map::CMap> held(mManager->GetMap("data/maps/held.xml"));
    Map::CMap* loose = mManager->GetMap("data/maps/loose.xml");
    for (Map::CMap* map : {held.Get(), loose})
    {
        ASSERT_TRUE(map->Resize(4, 2, ""));
        EXPECT_TRUE(map->IsModified());
        EXPECT_EQ(map->GetWidth(), 4);
    }
    for (const char* file : {"data/maps/held.xml", "data/maps/loose.xml"})
    {
        SCOPED_TRACE(file);
        RecordedDiagnostics diagnostics;
        const Map::CMap* read = mManager->GetMap(file);
        ASSERT_NE(read, nullptr);
        EXPECT_NE(read, held.Get());
        EXPECT_EQ(read->GetWidth(), 3);
        EXPECT_FALSE(read->IsModified());
        EXPECT_EQ(CountOf(diagnostics.Text(), "CMap::Drop()"),
                  file == std::string("data/maps/loose.xml") ? 1 : 0)
            << "the changed map goes unless held";
    }
    // Saved and changed again, the map stays out: it was never read back.
    held->SetModified(false);
    ASSERT_TRUE(held->Resize(6, 2, ""));
    EXPECT_EQ(mManager->GetMap("data/maps/held.xml")->GetWidth(), 3);
}

// Another program changed a file the manager read (written in place, not
// through the program's own writer): the next request reads the file as it
// is now, by the name that read it and by its absolute path, for maps,
// templates and pictures alike. Whoever holds the copy read before keeps it
// whole, and a file nobody changed is served from the cache.
TEST_F(CResourceManagerTest, AFileAnotherProgramChangedIsReadAgain)
{
    mManager->RegisterTemplateClass("test-template", []() -> IResource* { return new CTestTemplate(); });
    struct Case
    {
        const char* kind;
        std::string file;
        // The file's content in its first and its second form.
        std::string first;
        std::string second;
        std::function<IResource*(const std::string& name)> get;
        // What tells the two forms apart, once read.
        std::function<std::string(const IResource& read)> form;
    };
    const Case cases[] = {
        {"map", "data/maps/changed.xml", MapTest::SmallMap(""),
         MapTest::SmallMap("").replace(MapTest::SmallMap("").find("<width>2"), 8, "<width>1"),
         [&](const std::string& name) { return mManager->GetMap(name); },
         [](const IResource& read)
         { return std::to_string(dynamic_cast<const Map::CMap&>(read).GetWidth()); }},
        {"template", "data/physicals/changed.xml", "<root type=\"test-template\"/>",
         "<root type=\"test-template\"><name>second</name></root>",
         [&](const std::string& name) { return mManager->GetResource(mManager->LoadTemplateByName(name)); },
         [](const IResource& read) { return dynamic_cast<const CTestTemplate&>(read).mText; }},
        {"image", "data/GUI/changed.png", ReadWholeFile("data/GUI/cur-0.png"),
         ReadWholeFile("data/maps/doodahs/tree.png"),
         [&](const std::string& name) { return mManager->GetImage(name); },
         [](const IResource& read)
         { return std::to_string(dynamic_cast<const CImage&>(read).GetTexture().getSize().x); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::string names[] = {c.file, fs::absolute(c.file).string()};
        WriteOutside(c.file, c.first);
        std::map<std::string, std::string> firstForm;
        for (const std::string& name : names)
        {
            IResource* read = c.get(name);
            ASSERT_NE(read, nullptr) << name;
            firstForm[name] = c.form(*read);
            EXPECT_EQ(c.get(name), read) << "an unchanged file is not read again: " << name;
        }
        std::vector<ResourceRef<IResource>> held;
        for (const std::string& name : names)
            held.emplace_back(c.get(name));
        const int destroyed = CTestResource::msDestroyed;

        WriteOutside(c.file, c.second);
        for (const std::string& name : names)
        {
            SCOPED_TRACE(name);
            IResource* read = c.get(name);
            ASSERT_NE(read, nullptr);
            EXPECT_NE(read, held.front().Get());
            EXPECT_NE(read, held.back().Get());
            EXPECT_NE(c.form(*read), firstForm[name]);
            EXPECT_EQ(c.get(name), read) << "read once";
        }
        EXPECT_EQ(c.form(*held.front()), firstForm[c.file]) << "the held copy is whole";
        EXPECT_EQ(CTestResource::msDestroyed, destroyed);
    }
}

// A step and a drawing ask for the same pictures and templates by name many
// times a frame: inside a steady scope they are served as read, without a
// look at their files, and looked at again once it ends. A map, asked for
// once per load, is read anew inside one too.
TEST_F(CResourceManagerTest, ASteadyScopeServesWhatWasReadExceptMaps)
{
    const std::string image = "data/GUI/steady.png";
    const std::string map = "data/maps/steady.xml";
    WriteOutside(image, ReadWholeFile("data/GUI/cur-0.png"));
    WriteOutside(map, MapTest::SmallMap(""));
    const ResourceRef<CImage> before(mManager->GetImage(image));
    const ResourceRef<Map::CMap> mapBefore(mManager->GetMap(map));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(mapBefore, nullptr);
    WriteOutside(image, ReadWholeFile("data/maps/doodahs/tree.png"));
    WriteOutside(map, MapTest::SmallMap("").replace(MapTest::SmallMap("").find("<width>2"), 8, "<width>1"));
    {
        const CResourceManager::CSteadyScope step;
        const CResourceManager::CSteadyScope drawing;
        EXPECT_EQ(mManager->GetImage(image), before);
        EXPECT_EQ(mManager->LoadImage(image), SuperFastHash64(image));
        EXPECT_EQ(mManager->GetImage(image), before);
        const Map::CMap* mapInStep = mManager->GetMap(map);
        ASSERT_NE(mapInStep, nullptr);
        EXPECT_NE(mapInStep, mapBefore);
        EXPECT_EQ(mapInStep->GetWidth(), 1);
    }
    CImage* after = mManager->GetImage(image);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetTexture().getSize(), sf::Vector2u(128, 128));
}

// A map's load asks for its tiles' pictures hundreds of thousands of times:
// inside a burst each file is looked at once, so a change made after that
// look is read by the next burst, not by the rest of this one. A burst
// inside a step (a map loaded by a region) looks as a burst does.
TEST_F(CResourceManagerTest, ABurstLooksAtEachFileOnce)
{
    const std::string image = "data/GUI/burst.png";
    for (const bool inStep : {false, true})
    {
        SCOPED_TRACE(inStep ? "inside a step" : "alone");
        WriteOutside(image, ReadWholeFile("data/GUI/cur-0.png"));
        mManager->UnloadResource(image);
        const ResourceRef<CImage> before(mManager->GetImage(image));
        ASSERT_NE(before, nullptr);
        WriteOutside(image, ReadWholeFile("data/maps/doodahs/tree.png"));
        ResourceRef<CImage> read;
        {
            std::optional<CResourceManager::CSteadyScope> step;
            if (inStep)
                step.emplace();
            const CResourceManager::CBurstScope burst;
            read = mManager->GetImage(image);
            ASSERT_NE(read, nullptr);
            EXPECT_NE(read, before) << "looked at once";
            EXPECT_EQ(read->GetTexture().getSize(), sf::Vector2u(128, 128));
            WriteOutside(image, ReadWholeFile("data/GUI/cur-0.png"));
            const CResourceManager::CBurstScope nested;
            EXPECT_EQ(mManager->GetImage(image), read) << "not looked at again in the same burst";
            EXPECT_EQ(mManager->LoadImage(image), SuperFastHash64(image));
            EXPECT_EQ(mManager->GetImage(image), read);
        }
        CImage* after = mManager->GetImage(image);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(read, after) << "the next request looks again";
    }
}

// A map holds the templates and pictures it resolved when it was read: it is
// served from memory only while each of those files is as it was read, by
// the manager's name and by the map manager's load of it after another map.
TEST_F(CResourceManagerTest, AMapIsBuiltAgainWhenAFileItWasBuiltFromChanged)
{
    MapTest::Start();
    const std::string crate = "data/physicals/obstacles/crate.xml";
    const std::string tile = "data/maps/themes/test/rgrass.png";
    const std::string crateText = ReadWholeFile(crate);
    const std::string tileBytes = ReadWholeFile(tile);
    WriteOutside("data/maps/built.xml", MapTest::SmallMap("\t<objtype code=\"aa\" file=\"" + crate +
                                                          "\"/>\n\t<obj code=\"aa\" x=\"1\" y=\"0.5\"/>\n"));
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(2, 2, "data/maps/other.xml"));
    struct Case
    {
        const char* file;
        std::string changed;
        std::string restored;
    };
    std::string bigger = crateText;
    bigger.replace(bigger.find("<scale min=\"0.8\" max=\"1\" />"), 30, "<scale min=\"2.5\" max=\"2.5\" />");
    const Case cases[] = {
        {"data/physicals/obstacles/crate.xml", bigger, crateText},
        {"data/maps/themes/test/rgrass.png", ReadWholeFile("data/maps/doodahs/tree.png"), tileBytes},
    };
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(maps->LoadMap("data/maps/built.xml", Map::EObjectSpawn::All, ""));
        const ResourceRef<Map::CMap> before(MapTest::Current());
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(maps->LoadMap("data/maps/other.xml", Map::EObjectSpawn::All, ""));
        ASSERT_EQ(mManager->GetMap("data/maps/built.xml"), before) << "nothing changed: served from memory";

        WriteOutside(c.file, c.changed);
        ASSERT_TRUE(maps->LoadMap("data/maps/built.xml", Map::EObjectSpawn::All, ""));
        const Map::CMap* after = MapTest::Current();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(before, after) << "built again";
        const CPhysicalTemplate* crateRead = after->GetObjectTypes().at(0)->mTemplate.Get();
        if (std::string(c.file) == crate)
        {
            EXPECT_FLOAT_EQ(crateRead->mScaleMin, 2.5f);
        }
        EXPECT_EQ(mManager->GetMap("data/maps/built.xml"), after) << "read once";

        WriteOutside(c.file, c.restored);
        ASSERT_TRUE(maps->LoadMap("data/maps/other.xml", Map::EObjectSpawn::All, ""));
    }
}

// A map stands for the templates it found read before as for those it read
// itself, and for the files those were built from in turn (a monster's
// sound): one of them changed on disk, the next load of the map builds it
// again, with the template read anew.
TEST_F(CResourceManagerTest, AMapStandsForItsTemplatesHoweverTheyWereFirstRead)
{
    MapTest::Start();
    const std::string crate = "data/physicals/obstacles/crate.xml";
    const std::string walker = "data/physicals/monsters/walker.xml";
    const std::string sound = "data/sounds/click.wav";
    const std::string scale = "<scale min=\"0.8\" max=\"1\" />";
    std::string bigger = ReadWholeFile(crate);
    bigger.replace(bigger.find(scale), scale.size(), "<scale min=\"2.5\" max=\"2.5\" />");
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(2, 2, "data/maps/other.xml"));
    struct Case
    {
        const char* what;
        std::string templateFile;
        // Read before the map, or by the map's own read.
        bool readBefore;
        std::string changedFile;
        std::string changed;
        // The smallest scale of the template the map holds afterwards.
        float scaleAfter;
    };
    const Case cases[] = {
        {"the template, read before the map", crate, true, crate, bigger, 2.5f},
        {"the template's sound, read with the map", walker, false, sound,
         ReadWholeFile("data/music/tune.wav"), 0.8f},
        {"the template's sound, read before the map", walker, true, sound,
         ReadWholeFile("data/music/tune.wav"), 0.8f},
    };
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string original = ReadWholeFile(c.changedFile);
        const std::string map = "data/maps/built" + std::to_string(++made) + ".xml";
        WriteOutside(map, MapTest::SmallMap("\t<objtype code=\"aa\" file=\"" + c.templateFile +
                                            "\"/>\n\t<obj code=\"aa\" x=\"1\" y=\"0.5\"/>\n"));
        mManager->UnloadResource(c.templateFile);
        const ResourceRef<CPhysicalTemplate> readBefore(c.readBefore ? mManager->GetTemplate(c.templateFile)
                                                                     : nullptr);
        ASSERT_TRUE(maps->LoadMap(map, Map::EObjectSpawn::All, ""));
        const ResourceRef<Map::CMap> before(MapTest::Current());
        ASSERT_NE(before.Get(), nullptr);
        const ResourceRef<CPhysicalTemplate> templateBefore(before->GetObjectTypes().at(0)->mTemplate);
        if (c.readBefore)
        {
            ASSERT_EQ(templateBefore.Get(), readBefore.Get()) << "the map took the template read before";
        }
        ASSERT_TRUE(maps->LoadMap("data/maps/other.xml", Map::EObjectSpawn::All, ""));
        ASSERT_EQ(mManager->GetMap(map), before.Get()) << "nothing changed: served from memory";

        WriteOutside(c.changedFile, c.changed);
        ASSERT_TRUE(maps->LoadMap(map, Map::EObjectSpawn::All, ""));
        const Map::CMap* after = MapTest::Current();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before.Get()) << "built again";
        const CPhysicalTemplate* templateAfter = after->GetObjectTypes().at(0)->mTemplate.Get();
        EXPECT_NE(templateAfter, templateBefore.Get()) << "with the template read anew";
        EXPECT_FLOAT_EQ(templateAfter->mScaleMin, c.scaleAfter);

        WriteOutside(c.changedFile, original);
        ASSERT_TRUE(maps->LoadMap("data/maps/other.xml", Map::EObjectSpawn::All, ""));
    }
}

// A template keeps the names of its pictures: the picture of a wall changed
// on disk is the one the next load of a map with the wall draws.
TEST_F(CResourceManagerTest, ATemplatesPictureChangedOnDiskIsDrawnByTheNextLoad)
{
    MapTest::Start();
    const std::string picture = "data/physicals/walls/wall.png";
    WriteOutside("data/maps/walled.xml",
                 MapTest::SmallMap("\t<objtype code=\"aa\" file=\"data/physicals/walls/wall.xml\"/>\n"
                                   "\t<obj code=\"aa\" x=\"1\" y=\"0.5\"/>\n"));
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(2, 2, "data/maps/other.xml"));
    const auto drawnWidth = []
    {
        for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (dynamic_cast<const CWall*>(physical) && physical->mDisplayable &&
                physical->mDisplayable->mSprite.GetImage())
                return physical->mDisplayable->mSprite.GetImage()->GetTexture().getSize().x;
        return 0u;
    };
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(maps->LoadMap("data/maps/walled.xml", Map::EObjectSpawn::All, ""));
    ASSERT_EQ(drawnWidth(), 64u);
    ASSERT_TRUE(maps->LoadMap("data/maps/other.xml", Map::EObjectSpawn::All, ""));

    WriteOutside(picture, ReadWholeFile("data/maps/doodahs/tree.png"));
    ASSERT_TRUE(maps->LoadMap("data/maps/walled.xml", Map::EObjectSpawn::All, ""));
    EXPECT_EQ(drawnWidth(), 128u);
}

// A copy stands for its file as it was before the read: a change made while
// the file is being read is read by the next request, through a kind's
// loader and through the template factory alike.
TEST_F(CResourceManagerTest, AChangeMadeWhileAFileIsReadIsReadNext)
{
    mManager->RegisterKind("rewritten", CResourceManager::Kind::Of<CRewrittenTemplate>());
    mManager->RegisterTemplateClass("rewritten", []() -> IResource* { return new CRewrittenTemplate(); });
    struct Road
    {
        const char* file;
        std::function<uint64_t(const std::string& name)> load;
    };
    const Road roads[] = {
        {"kind.xml",
         [&](const std::string& name)
         {
             ParamMap params{{"name", name}};
             return mManager->LoadFromParams("rewritten", params);
         }},
        {"template.xml", [&](const std::string& name) { return mManager->LoadTemplateByName(name); }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.file);
        const std::string file = mFolder.Write(road.file, CRewrittenTemplate::kFirst);
        const auto read = [&]()
        { return dynamic_cast<const CTestTemplate*>(mManager->GetResource(road.load(file))); };
        const CTestTemplate* first = read();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->mText, CRewrittenTemplate::kFirst);
        ASSERT_EQ(ReadWholeFile(file), CRewrittenTemplate::kSecond) << "changed while it was read";
        const CTestTemplate* second = read();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mText, CRewrittenTemplate::kSecond) << "read again";
        EXPECT_EQ(read(), second) << "and served from then on";
    }
}

// A file that is gone keeps the copy read from it (a checkout deletes and
// writes files anew), and the file written there again is read again. A file
// replaced by another of the same size and modification time (copied with
// its time kept, then renamed over it, or written in place by a tool that
// puts its time back) is another file all the same.
TEST_F(CResourceManagerTest, AFileGoneKeepsItsCopyAndAReplacedOneIsReadAgain)
{
    const std::string image = "data/GUI/gone.png";
    WriteOutside(image, ReadWholeFile("data/GUI/cur-0.png"));
    const ResourceRef<CImage> read(mManager->GetImage(image));
    ASSERT_NE(read, nullptr);
    fs::remove(image);
    EXPECT_EQ(mManager->GetImage(image), read) << "gone: the copy stays";
    WriteOutside(image, ReadWholeFile("data/maps/doodahs/tree.png"));
    CImage* again = mManager->GetImage(image);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(read, again);

    // Changes that keep the size and the modification time are changes all
    // the same.
    const std::string file = mFolder.Write("same.txt", "aaaa");
    const std::pair<const char*, std::function<void()>> sameSizeAndTime[] = {
        {"a copy with its time kept, renamed over it: another inode",
         [&]
         {
             const std::string copy = mFolder.Write("same.txt.copy", "bbbb");
             fs::last_write_time(copy, fs::last_write_time(file));
             fs::rename(copy, file);
         }},
        {"written in place, its time put back: a later status change",
         [&]
         {
             const auto time = fs::last_write_time(file);
             WriteOutside(file, "cccc");
             fs::last_write_time(file, time);
         }},
    };
    for (const auto& [change, make] : sameSizeAndTime)
    {
        SCOPED_TRACE(change);
        const uint64_t id = LoadTest(file);
        const ResourceRef<IResource> first(mManager->GetResource(id));
        ASSERT_NE(first, nullptr);
        make();
        EXPECT_EQ(LoadTest(file), id);
        EXPECT_NE(first, mManager->GetResource(id)) << "read again";
    }
}

// A map read on trial and taken over afterwards stands for its file as it
// was when the read began: another program's write before the take-over is
// read again.
TEST_F(CResourceManagerTest, AnAdoptedMapStandsForTheFileAsItWasRead)
{
    MapTest::Start();
    const std::string file = "data/maps/adopted.xml";
    WriteOutside(file, MapTest::SmallMap(""));
    const FileVersion version = FileVersion::Of(file);
    OwnedResource<Map::CMap> map(new Map::CMap());
    ASSERT_TRUE(map->LoadFromXml(file).Succeeded());
    WriteOutside(file, MapTest::SmallMap("").replace(MapTest::SmallMap("").find("<width>2"), 8, "<width>1"));
    const ResourceRef<Map::CMap> adopted(map.get());
    ASSERT_TRUE(mManager->AdoptMap(file, std::move(map), version, {}));
    const Map::CMap* served = mManager->GetMap(file);
    ASSERT_NE(served, nullptr);
    EXPECT_NE(adopted, served);
    EXPECT_EQ(served->GetWidth(), 1);
}

TEST_F(CResourceManagerTest, TemplateFactoryChoosesTheClassByTheRootType)
{
    mManager->RegisterTemplateClass("test-template", []() -> IResource* { return new CTestTemplate(); });
    const std::string good = mFolder.Write("good.xml", "<root type=\"test-template\"/>");
    const std::string failing = mFolder.Write("failing.xml", "<root type=\"test-template\"/>");
    const std::string dragon = mFolder.Write("dragon.xml", "<root type=\"dragon\"/>");

    RecordedDiagnostics diagnostics;
    const uint64_t id = mManager->LoadTemplateByName(good);
    EXPECT_EQ(id, SuperFastHash64(good));
    EXPECT_EQ(std::string(mManager->GetResource(id)->GetTypeName()), "CTestTemplate");
    EXPECT_EQ(mManager->LoadTemplateByName(good), id);
    EXPECT_EQ(CTestResource::msCreated, 1);
    for (const char* elsewhere : {"ability-tree", "trigger-effects", "droplist"})
        EXPECT_EQ(mManager->LoadTemplateByName(mFolder.Write(
                      std::string(elsewhere) + ".xml", "<root type=\"" + std::string(elsewhere) + "\"/>")),
                  0u);
    EXPECT_EQ(diagnostics.Take(), "") << "files loaded elsewhere are skipped silently";

    EXPECT_EQ(mManager->LoadTemplateByName(dragon), 0u);
    EXPECT_EQ(diagnostics.Take(), "ERROR: Resource " + dragon + " not found\n");

    EXPECT_EQ(mManager->LoadTemplateByName(mFolder / "missing.xml"), 0u);
    EXPECT_THAT(diagnostics.Take(),
                HasSubstr("ERROR: Resource " + (mFolder / "missing.xml") + " not found\n"));

    ParamMap params{{"name", failing}, {"fail", "yes"}};
    diagnostics.Take();
    EXPECT_EQ(mManager->LoadTemplate(params), 0u);
    EXPECT_EQ(diagnostics.Text(), "ERROR: Resource " + failing + " not found\n");
    EXPECT_EQ(CTestResource::msDestroyed, 1) << "the failed template is dropped";
}

// The walk of "data" runs in a folder of its own making.
class PreloadTest : public CResourceManagerTest
{
protected:
    void SetUp() override
    {
        CResourceManagerTest::SetUp();
        mManager->RegisterKind("map", CResourceManager::Kind::Of<CTestResource>());
        mManager->RegisterKind("ability", CResourceManager::Kind::Of<CTestResource>());
        mManager->RegisterTemplateClass("test-template", []() -> IResource* { return new CTestTemplate(); });

        const std::string png = ReadWholeFile("data/GUI/cur-0.png");
        for (const char* image :
             {"data/b.png", "data/a.png", "data/sub/c.png", "data/old/skipped.png", "data/oldies.png",
              "data/sub/deeper/old-one.png", "data/.svn/hidden.png", "data/z/last.png"})
            mFolder.Write(image, png);
        mFolder.Write("data/maps/m1.xml", "<map/>");
        mFolder.Write("data/maps/toxic/t.xml", "<map/>");
        mFolder.Write("data/physicals/p.xml", "<root type=\"test-template\"/>");
        mFolder.Write("data/player/d.xml", "<root type=\"droplist\"/>");
        mFolder.Write("data/abilities/fire.xml", "<ability/>");
        mFolder.Write("data/config.xml", "<root/>");
        mFolder.Write("data/readme.txt", "not loaded");
        mFolder.Write("elsewhere/outside.png", png);
        std::filesystem::create_directory_symlink(mFolder.Path() / "elsewhere",
                                                  mFolder.Path() / "data/link-out");
        std::filesystem::create_directory_symlink(mFolder.Path() / "data", mFolder.Path() / "data/sub/loop");

        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
    }
    void TearDown() override { std::filesystem::current_path(mOldDir); }

    std::filesystem::path mOldDir;
};

TEST_F(PreloadTest, WalksDataInSortedOrderAndLoadsWhatItRecognises)
{
    RecordedDiagnostics diagnostics;
    mManager->PreloadResources();
    const std::string err = diagnostics.Text();

    // Every file of the walk is counted, skipped ones too; links out of "data"
    // and back into it are not followed.
    EXPECT_THAT(err, HasSubstr("Initiating loading sequence for 14 files...\n"));
    std::string lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind("Image: ", 0) == 0 || line.rfind("Map: ", 0) == 0 ||
            line.rfind("Template: ", 0) == 0 || line.rfind("Ability: ", 0) == 0 ||
            line.rfind("ignored", 0) == 0 || line.rfind("Loading", 0) == 0)
            lines += line + "\n";
    EXPECT_EQ(lines, "Image: data/a.png\n"
                     "Image: data/b.png\n"
                     "ignored .xml file: data/config.xml\n"
                     "Ability: data/abilities/fire.xml\n"
                     "Map: data/maps/m1.xml\n"
                     "Template: data/physicals/p.xml\n"
                     "Template: data/player/d.xml\n"
                     "Image: data/sub/c.png\n"
                     "Image: data/z/last.png\n"
                     "Loading sequence complete\n");
    EXPECT_EQ(
        CTestResource::msLoaded,
        (std::vector<std::string>{"data/abilities/fire.xml", "data/maps/m1.xml", "data/physicals/p.xml"}));
    EXPECT_NE(mManager->GetResource(SuperFastHash64("data/a.png")), nullptr);
    EXPECT_NE(mManager->GetResource(SuperFastHash64("data/z/last.png")), nullptr);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64("data/oldies.png")), nullptr);
    EXPECT_EQ(mManager->GetResource(SuperFastHash64("data/player/d.xml")), nullptr);
}
} // namespace

// Source records and look scopes end in the order they began; one ending
// while another begun after it lives is a programming error, which stops
// the program instead of handing one reader's files to another or leaving
// the wrong look in force.
TEST_F(CResourceManagerTest, ARecordOrAScopeEndingBeforeOneInsideItStopsTheProgram)
{
    EXPECT_DEATH(
        {
            auto outer = std::make_unique<CResourceManager::CSourceRecord>();
            const CResourceManager::CSourceRecord inner;
            outer->Take();
        },
        "mRecords.back\\(\\).serial == mSerial");
    EXPECT_DEATH(
        {
            auto outer = std::make_unique<CResourceManager::CBurstScope>();
            const CResourceManager::CSteadyScope inner;
            outer.reset();
        },
        "mLooks.size\\(\\) == depth");
    // In order, both end quietly.
    auto outer = std::make_unique<CResourceManager::CSourceRecord>();
    {
        const CResourceManager::CSteadyScope step;
        const CResourceManager::CBurstScope burst;
        CResourceManager::CSourceRecord inner;
        inner.Take();
    }
    EXPECT_TRUE(outer->Take().empty());
}
