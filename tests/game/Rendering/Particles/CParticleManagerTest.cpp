/*
 * Feeds small XML texts to the particle manager and checks what it registers, what it prints and
 * how the systems made from the templates live and end. The fixture's Load writes a body to a
 * file, has the manager read it and returns the printed text, after which templates are looked up
 * by name or by hash. Definitions refer to earlier ones, so a system needs its emitter and
 * affector defined before it. Later tests create systems, step the manager and compare the shared
 * pool's counters with values taken beforehand. The manager, the pool, the random generator and
 * the physicals' registry are singletons, so a test has to restore or measure against their state.
 */
#include "Rendering/Particles/CParticleManager.h"

#include "CRand.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "Rendering/Particles/affectors/CRandom.h"
#include "Rendering/Particles/affectors/CSprayAffector.h"
#include "Utils/Hash.h"
#include "support/ParticleTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using testing::HasSubstr;

namespace
{
// A particle template file read by the manager in a folder of its own,
// over a renderer of three rectangles.
class ParticleTemplatesTest : public testing::Test
{
protected:
    // The renderer gets its three rectangles before a template is read, because texture ranges are
    // checked against that number.
    ParticleTemplatesTest()
    {
        EXPECT_TRUE(ParticleTest::LoadRenderer(folder, 3));
        manager = part::CParticleManager::GetSingleton();
        part::CParticlePool::GetSingleton();
    }

    // Reads a template file with that body; what it printed.
    std::string Load(const std::string& body)
    {
        // The same file is overwritten by each call, but the manager keeps what it read earlier,
        // so several calls in one test add up. The root type "particles" is the one the manager
        // accepts.
        folder.Write("particles.xml", "<root type=\"particles\">" + body + "</root>");
        RecordedDiagnostics recorded;
        // The result goes into a member because the return value is taken by the printed text; it
        // holds the outcome of the latest Load only.
        loaded = manager->LoadTemplates("particles.xml");
        return recorded.Text();
    }

    // Systems are found by the hash of their name, unlike emitters and affectors, which are looked
    // up by the name itself. The result is null when the system was not registered.
    const part::ParticleSystemTemplate* System(const std::string& name) const
    {
        return manager->FindSystemTemplate(SuperFastHash64(name));
    }

    // The folder must stay declared before cwd, which is built from its path.
    TempFolder folder;
    ScopedWorkingDir cwd{folder.Path()};
    part::CParticleManager* manager = nullptr;
    bool loaded = false;
};

// An emitter that lives long and brings one slot into use per step.
const char* kSteadyEmiter = "<emiter name=\"steady\"><speed value=\"0.02\"/><life min=\"1\" max=\"1\"/>"
                            "<textures start=\"0\" end=\"1\"/><size min=\"1\" max=\"1\"/></emiter>";
} // namespace

TEST_F(ParticleTemplatesTest, EmittersWithTextureRangesOrIntervalsTheRendererCannotUseAreRejected)
{
    struct Case
    {
        const char* name;
        const char* elements;
        const char* message; // empty: accepted without a word
    };
    // With three rectangles a range must start at 0 to 2, end at 3 at most and not run backwards.
    // So 0 to 3 and 2 to 2 pass, while 3 to 3 fails by its start and 0 to 4 by its end. A speed
    // element without a value reads as 0 and is rejected, whereas leaving the element out keeps a
    // valid default.
    const Case cases[] = {
        {"whole", "<textures start=\"0\" end=\"3\"/>", ""},
        {"fixed-last", "<textures start=\"2\" end=\"2\"/>", ""},
        {"no-textures", "", ""},
        {"past-end", "<textures start=\"3\" end=\"3\"/>",
         "ERROR: Invalid textures range in emiter past-end ( range starts at 3 and end at 3 )\n"},
        {"negative", "<textures start=\"-1\" end=\"2\"/>",
         "ERROR: Invalid textures range in emiter negative ( range starts at -1 and end at 2 )\n"},
        {"too-far", "<textures start=\"0\" end=\"4\"/>",
         "ERROR: Invalid textures range in emiter too-far ( range starts at 0 and end at 4 )\n"},
        {"reversed", "<textures start=\"2\" end=\"1\"/>",
         "ERROR: Invalid textures range in emiter reversed ( range starts at 2 and end at 1 )\n"},
        {"no-interval", "<speed/>",
         "ERROR: Invalid speed in emiter no-interval ( 0.000000, it must be above 0 )\n"},
        {"zero-interval", "<speed value=\"0\"/>",
         "ERROR: Invalid speed in emiter zero-interval ( 0.000000, it must be above 0 )\n"},
        {"negative-interval", "<speed value=\"-0.5\"/>",
         "ERROR: Invalid speed in emiter negative-interval ( -0.500000, it must be above 0 )\n"},
    };
    for (const Case& c : cases)
    {
        const std::string printed =
            Load(std::string("<emiter name=\"") + c.name + "\">" + c.elements + "</emiter>");
        // A rejected emitter does not fail the file: loading still reports success, and only the
        // printed message and the missing template show the error.
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_EQ(printed, c.message) << c.name;
        EXPECT_EQ(manager->FindEmiterTemplate(c.name) != nullptr, std::string(c.message).empty()) << c.name;
    }
}

TEST_F(ParticleTemplatesTest, EmitterElementsFillTheirFieldsAndColoursKeepTheLowByte)
{
    // Life, rotation and size appear twice on purpose: directly in the emitter they are starting
    // values, inside mods they are rates of change and fill other fields.
    Load("<emiter name=\"full\"><speed value=\"0.5\"/><life min=\"0.2\" max=\"0.9\"/>"
         "<textures start=\"1\" end=\"3\"/><rotation min=\"10\" max=\"20\"/><size min=\"0.5\" max=\"2\"/>"
         "<color r=\"300\" g=\"7\"/><circle ang-min=\"1\" ang-max=\"2\" radius-min=\"3\" radius-max=\"4\"/>"
         "<mods><life min=\"0.1\" max=\"0.3\"/><rotation min=\"-5\" max=\"5\"/><size max=\"1.5\"/>"
         "<force x-min=\"-1\" y-min=\"-2\" x-max=\"3\" y-max=\"4\"/></mods></emiter>"
         "<emiter name=\"plain\"/>");
    const part::EmiterTemplate* t = manager->FindEmiterTemplate("full");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->interval, 0.5f);
    EXPECT_EQ(t->lifeMin, 0.2f);
    EXPECT_EQ(t->lifeMax, 0.9f);
    EXPECT_EQ(t->textureStart, 1);
    EXPECT_EQ(t->textureEnd, 3);
    EXPECT_EQ(t->rotationMax, 20.0f);
    EXPECT_EQ(t->sizeMax, 2.0f);
    // Only the low byte of a colour part is kept: 300 - 256 = 44. A missing blue reads as 0 but a
    // missing alpha as 255, and the single element sets both ends of the colour range.
    EXPECT_EQ(t->colorMin, sf::Color(44, 7, 0, 255));
    EXPECT_EQ(t->colorMax, sf::Color(44, 7, 0, 255));
    // The flag follows from the circle element being there; the plain emitter below has none and
    // stays false.
    EXPECT_TRUE(t->circle);
    EXPECT_EQ(t->angleMax, 2.0f);
    EXPECT_EQ(t->radiusMin, 3.0f);
    EXPECT_EQ(t->fadeMin, 0.1f);
    EXPECT_EQ(t->rotationSpeedMin, -5.0f);
    EXPECT_EQ(t->scaleSpeedMin, 0.0f); // present element, missing attribute
    EXPECT_EQ(t->scaleSpeedMax, 1.5f);
    EXPECT_EQ(t->velocityXMin, -1.0f);
    EXPECT_EQ(t->velocityYMin, -2.0f);
    EXPECT_EQ(t->velocityXMax, 3.0f);
    EXPECT_EQ(t->velocityYMax, 4.0f);

    const part::EmiterTemplate* plain = manager->FindEmiterTemplate("plain");
    ASSERT_NE(plain, nullptr);
    // An emitter without elements is valid and gets an interval of 0.01 and white, so a colour
    // that is left out differs from a colour element with missing parts.
    EXPECT_EQ(plain->interval, 0.01f);
    EXPECT_FALSE(plain->circle);
    EXPECT_EQ(plain->colorMin, sf::Color::White);
}

TEST_F(ParticleTemplatesTest, AffectorsAreReadWithTheirDefaultsAndMergesOnlyOfEarlierOnes)
{
    // The order of the elements is part of the test: "early" merges two affectors that are defined
    // only after it, while "two" names the same pair once both exist. A third part, c, selects the
    // other merge kind.
    const std::string printed = Load(
        "<affector type=\"merge\" name=\"early\" a=\"rnd\" b=\"spr\"/>"
        "<affector type=\"random\" name=\"rnd\"/>"
        "<affector type=\"spray\" name=\"spr\"/>"
        "<affector type=\"spray\" name=\"aimed\"><random value=\"0\"/>"
        "<radius min-x=\"2\" max-x=\"3\" min-y=\"4\" max-y=\"5\"/></affector>"
        "<affector type=\"pointmass\" name=\"unset\"/>"
        "<affector type=\"pointmass\" name=\"pm\"><mass value=\"7\"/><field min=\"1\" max=\"4\"/></affector>"
        "<affector type=\"wobble\" name=\"odd\"/>"
        "<affector type=\"merge\" name=\"two\" a=\"rnd\" b=\"spr\"/>"
        "<affector type=\"merge\" name=\"three\" a=\"rnd\" b=\"spr\" c=\"pm\"/>"
        "<affector type=\"merge\" name=\"broken\" a=\"rnd\" b=\"nothing\"/>");
    // The messages come in file order: first "early", then the unknown type, then "broken", whose
    // second part does not exist. None of them stops the elements that follow from being read.
    EXPECT_EQ(printed, "Error at affector merge - not found affectors to merge!\n"
                       "Not known affector type - wobble\n"
                       "Error at affector merge - not found affectors to merge!\n");
    EXPECT_EQ(manager->FindAffector("early"), nullptr);
    EXPECT_EQ(manager->FindAffector("odd"), nullptr);
    EXPECT_EQ(manager->FindAffector("broken"), nullptr);
    // "foo" is not in the file; the manager provides it itself, and it serves as the fallback for
    // systems whose affector is missing.
    EXPECT_EQ(manager->FindAffector("foo")->GetName(), "Foo");
    EXPECT_EQ(manager->FindAffector("two")->GetName(), "Merge");
    EXPECT_EQ(manager->FindAffector("three")->GetName(), "Merge3");

    // The cast gives null for an affector of another type, so the assertion checks both that it
    // was registered and that it has the right class.
    auto* random = dynamic_cast<part::affector::CRandom*>(manager->FindAffector("rnd"));
    ASSERT_NE(random, nullptr);
    // A random affector without child elements still has a small life change of 0.001, while its
    // size change is 0.
    EXPECT_EQ(random->mLifeMin, 0.001f);
    EXPECT_EQ(random->mLifeMax, 0.001f);
    EXPECT_EQ(random->mSizeMax, 0.0f);
    auto* spray = dynamic_cast<part::affector::CSprayAffector*>(manager->FindAffector("spr"));
    ASSERT_NE(spray, nullptr);
    // Without elements a spray is random and its bounds are 1; "aimed" turns the randomness off
    // with value 0 and sets bounds of its own.
    EXPECT_TRUE(spray->mRandom);
    EXPECT_EQ(spray->mXMin, 1.0f);
    EXPECT_EQ(spray->mYMax, 1.0f);
    auto* aimed = dynamic_cast<part::affector::CSprayAffector*>(manager->FindAffector("aimed"));
    ASSERT_NE(aimed, nullptr);
    EXPECT_FALSE(aimed->mRandom);
    EXPECT_EQ(aimed->mXMax, 3.0f);
    EXPECT_EQ(aimed->mYMin, 4.0f);
    auto* unset = dynamic_cast<part::affector::CPointMass*>(manager->FindAffector("unset"));
    ASSERT_NE(unset, nullptr);
    // -666 marks a value that was not given. It is stored as it is, also in the squared field,
    // where a real square could not be negative.
    EXPECT_EQ(unset->mMass, -666.0f);
    EXPECT_EQ(unset->mFieldMaxSquared, -666.0f);
    auto* pm = dynamic_cast<part::affector::CPointMass*>(manager->FindAffector("pm"));
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->mMass, 7.0f);
    // The field limits are stored squared: 1 stays 1 and 4 becomes 16. Code that reads them has to
    // compare them with squared distances.
    EXPECT_EQ(pm->mFieldMinSquared, 1.0f);
    EXPECT_EQ(pm->mFieldMaxSquared, 16.0f);
}

TEST_F(ParticleTemplatesTest, ParticleSystemsAreSkippedWithoutEmitterOrCountAndFallBackToFoo)
{
    // The last two columns matter only for registered systems; the loop leaves a rejected case
    // before it reads them.
    struct Case
    {
        const char* name;
        const char* attributes;
        const char* message;
        bool registered;
        const char* affector;
        int blendMode;
    };
    // An unknown blend mode or affector is replaced, by normal blending or by foo, and the system
    // is kept. A missing emitter or a count outside 1 to 1000000 drops it. A count that is left
    // out reads as 0 and is rejected like a written 0.
    const Case cases[] = {
        {"plain", "affector=\"foo\" emiter=\"steady\" count=\"5\"", "", true, "Foo", 0},
        {"normal", "affector=\"foo\" emiter=\"steady\" count=\"5\" blendmode=\"normal\"", "", true, "Foo", 0},
        {"added", "affector=\"foo\" emiter=\"steady\" count=\"5\" blendmode=\"add\"", "", true, "Foo", 1},
        {"multiplied", "affector=\"foo\" emiter=\"steady\" count=\"5\" blendmode=\"multiply\"", "", true,
         "Foo", 2},
        {"unblended", "affector=\"foo\" emiter=\"steady\" count=\"5\" blendmode=\"none\"", "", true, "Foo",
         3},
        {"odd-blend", "affector=\"foo\" emiter=\"steady\" count=\"5\" blendmode=\"screen\"",
         "WARNING: incorrect blend mode (particle system - odd-blend, assuming normal blend mode.", true,
         "Foo", 0},
        {"lost-affector", "affector=\"nope\" emiter=\"steady\" count=\"5\"",
         "ERROR: Affector nope doesn't exist (particle system - lost-affector)\nSetting foo affector "
         "instead.\n",
         true, "Foo", 0},
        {"lost-emiter", "affector=\"foo\" emiter=\"nope\" count=\"5\"",
         "ERROR: Emiter nope doesn't exist (particle system - lost-emiter)\nCritical error - skiping this "
         "particle system\n",
         false, "", 0},
        {"empty", "affector=\"foo\" emiter=\"steady\" count=\"0\"",
         "ERROR: Invalid particle count 0 (particle system - empty), it must be 1 to 1000000; the particle "
         "system is skipped\n",
         false, "", 0},
        {"negative", "affector=\"foo\" emiter=\"steady\" count=\"-50\"",
         "ERROR: Invalid particle count -50 (particle system - negative), it must be 1 to 1000000; the "
         "particle system is skipped\n",
         false, "", 0},
        {"no-count", "affector=\"foo\" emiter=\"steady\"",
         "ERROR: Invalid particle count 0 (particle system - no-count), it must be 1 to 1000000; the "
         "particle "
         "system is skipped\n",
         false, "", 0},
    };
    for (const Case& c : cases)
    {
        // The steady emitter is defined anew in each round. Repeating a known name prints nothing,
        // so the expected message is the system's alone.
        const std::string printed = Load(std::string(kSteadyEmiter) + "<particlesystem name=\"" + c.name +
                                         "\" " + c.attributes + "/>");
        EXPECT_EQ(printed, c.message) << c.name;
        const part::ParticleSystemTemplate* t = System(c.name);
        // The assertion compares presence with the expectation, so after it a null template can
        // only mean a case that was meant to be rejected.
        ASSERT_EQ(t != nullptr, c.registered) << c.name;
        if (!t)
            continue;
        EXPECT_EQ(t->mAffector->GetName(), c.affector) << c.name;
        EXPECT_EQ(t->blendMode, c.blendMode) << c.name;
        EXPECT_EQ(t->count, 5) << c.name;
        // No case gives a lifetime, so all the registered ones carry the default range of 10 to 15
        // seconds.
        EXPECT_EQ(t->lifetimeMin, 10.0f) << c.name;
        EXPECT_EQ(t->lifetimeMax, 15.0f) << c.name;
        // The handle is the hash of the name, the same value System uses for the look-up and
        // CreateSystem takes.
        EXPECT_EQ(t->handle, SuperFastHash64(c.name)) << c.name;
    }
}

TEST_F(ParticleTemplatesTest, TheFirstDefinitionOfANameWins)
{
    // Each kind of definition is repeated with a different value, so the value found shows which
    // one was kept. The spray named "foo" tries to replace the manager's own affector and must
    // lose as well.
    Load(
        "<emiter name=\"e\"><speed value=\"0.1\"/></emiter><emiter name=\"e\"><speed value=\"0.2\"/></emiter>"
        "<affector type=\"random\" name=\"a\"/><affector type=\"spray\" name=\"a\"/>"
        "<affector type=\"spray\" name=\"foo\"/>"
        "<particlesystem name=\"s\" affector=\"a\" emiter=\"e\" count=\"3\"/>"
        "<particlesystem name=\"s\" affector=\"a\" emiter=\"e\" count=\"9\"/>");
    EXPECT_EQ(manager->FindEmiterTemplate("e")->interval, 0.1f);
    EXPECT_EQ(manager->FindAffector("a")->GetName(), "Random");
    EXPECT_EQ(manager->FindAffector("foo")->GetName(), "Foo");
    EXPECT_EQ(System("s")->count, 3);

    // A second file adds to the first and keeps what it defined.
    Load("<emiter name=\"e\"><speed value=\"0.3\"/></emiter><emiter name=\"f\"/>"
         "<particlesystem name=\"t\" affector=\"a\" emiter=\"f\" count=\"4\"/>");
    EXPECT_EQ(manager->FindEmiterTemplate("e")->interval, 0.1f);
    EXPECT_NE(System("t"), nullptr);
    EXPECT_NE(System("s"), nullptr);
}

TEST_F(ParticleTemplatesTest, AFileOfAnotherTypeOrNoFileIsRefused)
{
    // The root type lacks the final s. The emitter inside is well formed, so finding it later
    // would show that the body was read despite the wrong type.
    folder.Write("other.xml", "<root type=\"particle\"><emiter name=\"x\"/></root>");
    {
        // The block ends this recorder before Load starts one of its own.
        RecordedDiagnostics quiet;
        EXPECT_FALSE(manager->LoadTemplates("other.xml"));
        EXPECT_FALSE(manager->LoadTemplates("missing.xml"));
    }
    EXPECT_EQ(manager->FindEmiterTemplate("x"), nullptr);
    // An empty root of the right type is a valid file, so refusal depends on the type and not on
    // the content.
    Load("");
    EXPECT_TRUE(loaded);
}

TEST_F(ParticleTemplatesTest, SystemsLiveTenToFifteenSecondsUnlessGivenALifetime)
{
    Load(std::string(kSteadyEmiter) +
         "<particlesystem name=\"s\" affector=\"foo\" emiter=\"steady\" count=\"4\"/>");
    {
        RecordedDiagnostics recorded;
        // An unknown handle makes the call return false with a message, and no half-made system is
        // left in the list.
        EXPECT_FALSE(manager->CreateSystem(SuperFastHash64("nothing"), 0.0f));
        EXPECT_EQ(recorded.Text(), "ERROR: CParticleManager - invalid particle system template handle\n");
    }
    EXPECT_TRUE(manager->GetSystems().empty());

    // A lifetime of 0 means none was given, so one is drawn from the template's range. The 40
    // seeds sample that range, and new systems are appended, so back() is the one just created.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        CRand::GetSingleton()->Seed(seed);
        ASSERT_TRUE(manager->CreateSystem(SuperFastHash64("s"), 0.0f));
        const float lifetime = manager->GetSystems().back()->GetLifetime();
        EXPECT_GE(lifetime, 10.0f);
        EXPECT_LE(lifetime, 15.0f);
    }
    // A lifetime above 0 is taken as it is, even below the template's minimum of 10. Creating at a
    // position also fixes the emitter's placement there.
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(2.0f, 3.0f), SuperFastHash64("s"), 0.5f));
    const part::CParticleSystem& at = *manager->GetSystems().back();
    EXPECT_EQ(at.GetLifetime(), 0.5f);
    EXPECT_EQ(at.GetEmiter()->GetPlacement(), part::emiter::CEmiter::PlacementFixed);
    EXPECT_EQ(at.GetEmiter()->GetPosition(), sf::Vector2f(2.0f, 3.0f));
    // Clearing destroys the systems, so the reference taken above must not be used after this
    // call.
    manager->ClearAll();
    EXPECT_TRUE(manager->GetSystems().empty());
}

namespace
{
// Counts its own destruction.
class CountingAffector : public part::affector::IAffector
{
public:
    // The counter is held by reference, so the caller's variable has to outlive the affector; a
    // copy would lose the count with the object.
    explicit CountingAffector(int& deleted) : mDeleted(deleted) {}
    ~CountingAffector() override { ++mDeleted; }
    // Particles are left untouched, so the emitter's own values alone decide how long they live.
    void Apply(part::Particle&, float) override {}
    std::string GetName() const override { return "Counting"; }

private:
    int& mDeleted;
};
} // namespace

// Retiring a system gives its particles back and deletes its own affector
// exactly once, whether it finished or was cleared.
TEST_F(ParticleTemplatesTest, RetiredSystemsBalanceThePoolAndReleaseTheirAffectorOnce)
{
    // An interval of 0.001 s brings the 50 particles into use quickly, and a life of 0.05 falling
    // by 1 per second is used up after 0.05 s.
    Load("<emiter name=\"brief\"><speed value=\"0.001\"/><life min=\"0.05\" max=\"0.05\"/>"
         "<mods><life min=\"1\" max=\"1\"/></mods></emiter>"
         "<particlesystem name=\"fifty\" affector=\"foo\" emiter=\"brief\" count=\"50\"/>");
    part::CParticlePool* pool = part::CParticlePool::GetSingleton();
    // The pool is shared and keeps counting, so its numbers are noted first and only the
    // differences are checked.
    const uint32_t allocations = pool->GetAllocations();
    const uint32_t releases = pool->GetReleases();
    const uint32_t inUse = pool->GetInUse();

    int deleted = 0;
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(1.0f, 1.0f), SuperFastHash64("fifty"), 0.1f));
    // The system takes ownership through the unique_ptr, so the destructor count shows whether the
    // affector is released once, twice or not at all.
    manager->GetSystems().back()->SetAffector(std::make_unique<CountingAffector>(deleted));
    // All 50 slots are taken in a single allocation when the system is created, before the first
    // Update, not one by one as particles appear.
    EXPECT_EQ(pool->GetInUse(), inUse + 50);
    // The peak may already have been higher from earlier use, so only a lower bound holds.
    EXPECT_GE(pool->GetLargestInUse(), inUse + 50);
    EXPECT_EQ(pool->GetAllocations(), allocations + 1);

    // Lifetime 0.1 s, particles fade within 0.05 s: gone within a second.
    for (int step = 0; step < 40 && !manager->GetSystems().empty(); ++step)
        manager->Update(0.025f);
    EXPECT_TRUE(manager->GetSystems().empty());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(pool->GetInUse(), inUse);
    EXPECT_EQ(pool->GetReleases(), releases + 1);

    // Lifetime 0 draws at least 10 seconds, so this system is still alive when ClearAll ends it.
    // That covers the second way of retiring, which must release the same things.
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(1.0f, 1.0f), SuperFastHash64("fifty"), 0.0f));
    manager->GetSystems().back()->SetAffector(std::make_unique<CountingAffector>(deleted));
    manager->ClearAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(pool->GetInUse(), inUse);
    // Totals for both systems: allocations and releases each grew by two, so the pool is balanced
    // again.
    EXPECT_EQ(pool->GetAllocations(), allocations + 2);
    EXPECT_EQ(pool->GetReleases(), releases + 2);
}

// A system on a physical that is destroyed stops emitting, lets its
// particles live out their lives and is then retired.
TEST_F(ParticleTemplatesTest, ASystemOnADestroyedPhysicalFinishesWhenItsParticlesDie)
{
    // The particles start with life 1 and lose 4 per second, so each lasts 0.25 s or 10 steps. The
    // x force moves them 64 pixels per second; y has none.
    Load("<emiter name=\"slow\"><speed value=\"0.01\"/><life min=\"1\" max=\"1\"/>"
         "<mods><life min=\"4\" max=\"4\"/><force x-min=\"64\" x-max=\"64\"/></mods></emiter>"
         "<particlesystem name=\"s\" affector=\"foo\" emiter=\"slow\" count=\"20\"/>");
    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    CPhysical* physical = registry->Create<CPhysical>(L"");
    physical->SetPosition(sf::Vector2f(3.0f, 2.0f), true);
    // The lifetime of 100 s is far longer than the test, so the system cannot end by its own age;
    // only the loss of its physical can retire it.
    ASSERT_TRUE(manager->CreateSystemOn(physical, SuperFastHash64("s"), 100.0f));
    // A borrowed pointer: the manager owns the system, so it is not used again once the final loop
    // may have retired it.
    const part::CParticleSystem* system = manager->GetSystems().back().get();
    // Four steps are 0.1 s, enough for about ten particles at an interval of 0.01. That leaves
    // free slots among the 20, so a count that stays the same later really means emission has
    // stopped.
    for (int step = 0; step < 4; ++step)
        manager->Update(0.025f);
    const int32_t used = system->GetUsedCount();
    ASSERT_GT(used, 0);
    // The physical stands at tile (3, 2) and a tile is 64 pixels, so the particle's y is 128.
    // Without a y force it stays there.
    EXPECT_EQ(system->GetParticles()[0].y, 2.0f * 64.0f);

    // Unregistering destroys the physical, so its pointer is dead from here on. The emitter must
    // have dropped its link already, which the placement shows.
    registry->UnregisterPhysical(physical);
    EXPECT_EQ(system->GetEmiter()->GetPlacement(), part::emiter::CEmiter::PlacementNone);
    const float x = system->GetParticles()[0].x;
    manager->Update(0.025f);
    EXPECT_EQ(system->GetUsedCount(), used);
    // Particles already in use keep moving: 64 pixels per second over 0.025 s is 1.6 pixels.
    EXPECT_FLOAT_EQ(system->GetParticles()[0].x, x + 64.0f * 0.025f);
    // With the step above, 13 steps pass after the physical is gone, more than the 10 that the
    // youngest particle can live.
    for (int step = 0; step < 12 && !manager->GetSystems().empty(); ++step)
        manager->Update(0.025f);
    EXPECT_TRUE(manager->GetSystems().empty());
}

TEST_F(ParticleTemplatesTest, TheManagerDrawsInLayerFortyAndStepsOnlyInNormalPlay)
{
    const std::vector<IDrawable*>& layer =
        CDrawableManager::GetSingleton()->GetLayer(part::CParticleManager::kLayer);
    // The layer holds plain IDrawable pointers, so the search compares addresses and finds the
    // manager itself, not merely something of its kind.
    EXPECT_NE(std::find(layer.begin(), layer.end(), manager), layer.end());
    // The manager must refuse to run in each of the states 0 to 3, so that particles stand still
    // there; the state number is printed on failure.
    for (int state = 0; state <= 3; ++state)
        EXPECT_FALSE(manager->RunsInState(state)) << state;
}
