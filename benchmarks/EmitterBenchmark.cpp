// Bullet emitters, summoners and target choosers on a loaded 64 x 64 map:
//   choose   300 homing bullets each ask a real chooser (monsters within 6
//            tiles and 90 degrees) for their target among 500 walkers;
//            reports microseconds per step (all 300 questions)
//   volley   one emitter fires 100 arrows of the shipped arrow template in
//            an even fan (real bullet creation, sprites and all); reports
//            microseconds per volley
//   summon   a summoner places 20 shipped walkers around an actor standing
//            in a crowd of 60 monsters; reports microseconds per summon
// Positions come from a fixed generator, so every run measures the same
// world. Run from the repository root, with a display:
//   ./scripts/with-display.sh ./build/benchmarks/emitter_benchmarks
#include "CRand.h"
#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/CSummoner.h"
#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include "BenchmarkEngine.h"
#include "FixedRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{
// Shared by the map built in main and the spawn ranges below: positions run from 1 to kSide - 1,
// which leaves a margin of one tile at every edge.
constexpr int kSide = 64;
constexpr int kWalkers = 500;
constexpr int kHomingBullets = 300;
constexpr int kVolley = 100;
constexpr int kSummons = 20;
constexpr int kCrowd = 60;

// Both are set in main before a benchmark runs; the benchmarks only read them.
fs::path gFolder;
std::string gMap;

// Wraps the body in its root element, writes it to the benchmark folder and loads a T from that
// file. Null means the file could not be written. What Load reports is not looked at, so a
// non-null result may still lack the template it names; the callers that need one test for it.
template <typename T>
std::unique_ptr<T> LoadFrom(const std::string& file, const std::string& root, const std::string& body)
{
    const std::string path = (gFolder / file).string();
    if (!BenchmarkEngine::WriteFile(path, "<" + root + ">" + body + "</" + root + ">"))
        return nullptr;
    XmlDocument document(path, root);
    auto loaded = std::make_unique<T>();
    loaded->Load(document, document.GetRoot());
    return loaded;
}

// The physical manager creates the actor and the caller gets a plain pointer to it, which must not
// be used after Finish. Having neither picture nor shadow, the actor adds no sprite work to the
// measures.
CActor* PlainActor(const sf::Vector2f& position, float radius)
{
    CActor* actor = CPhysicalManager::GetSingleton()->Create<CActor>(L"");
    actor->mCategory = PHYSICAL_MONSTER;
    actor->mHasDisplayable = false;
    actor->mHasShadow = false;
    actor->SetRadius(radius);
    actor->SetPosition(position, true);
    return actor;
}

// Every benchmark ends here, early exits included, because the next one loads the same map and
// must not find this one's physicals in it.
void Finish()
{
    CPhysicalManager::GetSingleton()->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
}

void BM_ChooseAroundBullet(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gMap, true, "");
    std::unique_ptr<CTargetChooser> chooser =
        LoadFrom<CTargetChooser>("chooser.xml", "target-chooser",
                                 "<filter value=\"monster\"/><range value=\"6\"/><angle value=\"90\"/>");
    // The library may call this function several times while it looks for an iteration count. The
    // generator is local and starts from the same state, so each call builds the same world,
    // provided the order of the draws below stays as it is.
    FixedRandom random;
    // The braces matter: in a braced list x is drawn before y, whereas the arguments of an
    // ordinary call may be evaluated in either order.
    for (int i = 0; i < kWalkers; ++i)
        PlainActor({random.Range(1.0f, kSide - 1.0f), random.Range(1.0f, kSide - 1.0f)}, 0.4f);
    std::vector<CBullet*> bullets;
    for (int i = 0; i < kHomingBullets; ++i)
    {
        CBullet* bullet = CPhysicalManager::GetSingleton()->Create<CBullet>(L"");
        bullet->mCategory = PHYSICAL_BULLET;
        bullet->mHasDisplayable = false;
        bullet->SetRadius(0.1f);
        // The cast drops the fraction, giving whole degrees from 0 to 359.
        bullet->SetRotation(static_cast<int>(random.Range(0.0f, 360.0f)));
        bullet->SetPosition({random.Range(1.0f, kSide - 1.0f), random.Range(1.0f, kSide - 1.0f)}, true);
        bullets.push_back(bullet);
    }
    // One refiling after everything is placed is enough, since the loop below only asks questions
    // and moves nothing.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    int chosen = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (CBullet* bullet : bullets)
            chosen += chooser->ChooseAroundBullet({}, bullet) ? 1 : 0;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    benchmark::DoNotOptimize(chosen);
    // Seconds over all iterations become microseconds for one: 0.03 s over 100 iterations gives
    // 300.
    state.counters["us_per_step"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["found_per_step"] = static_cast<double>(chosen) / static_cast<double>(state.iterations());
    Finish();
}
BENCHMARK(BM_ChooseAroundBullet)->Unit(benchmark::kMicrosecond);

void BM_Volley(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gMap, true, "");
    std::unique_ptr<CBulletEmitter> emitter =
        LoadFrom<CBulletEmitter>("emitter.xml", "emitter",
                                 "<bullet value=\"data/physicals/bullets/arrow.xml\"/><speed value=\"8\"/>"
                                 "<count value=\"" +
                                     std::to_string(kVolley) +
                                     "\"/><width value=\"90\"/><spread-type value=\"equal\"/>"
                                     "<speed-fuzziness value=\"0.2\"/>");
    // The first test catches a file that was not written, the second an arrow template that was
    // not found. The map is already loaded, so Finish must run before returning.
    if (!emitter || !emitter->mBullet)
    {
        state.SkipWithError("the arrow template did not load (run from the repository root)");
        Finish();
        return;
    }
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // A volley flies in a game's step, where the bullets' pictures are
    // served as read.
    const System::Resource::CResourceManager::CSteadyScope step;
    double seconds = 0.0;
    // The arrows are killed after each volley so that they do not pile up. The kill lies outside
    // both the clock read here and the library's own timing.
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        emitter->FireFrom({32.0f, 32.0f}, 0, 0.5f, {}, {});
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        physicals->KillAll(true);
        state.ResumeTiming();
    }
    state.counters["us_per_volley"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    Finish();
}
BENCHMARK(BM_Volley)->Unit(benchmark::kMicrosecond);

void BM_SummonInACrowd(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gMap, true, "");
    std::unique_ptr<CSummoner> summoner = LoadFrom<CSummoner>(
        "summoner.xml", "summoner",
        "<template value=\"data/physicals/monsters/walker.xml\"/><count value=\"" + std::to_string(kSummons) +
            "\"/><min-radius value=\"0\"/><ttl value=\"30\"/>");
    if (!summoner || !summoner->mTemplate)
    {
        state.SkipWithError("the walker template did not load (run from the repository root)");
        Finish();
        return;
    }
    // The engine's own generator is separate from FixedRandom, so it needs its own fixed seed for
    // its draws to repeat.
    CRand::GetSingleton()->Seed(5);
    const sf::Vector2f centre(32.0f, 32.0f);
    CActor* actor = PlainActor(centre, 0.5f);
    FixedRandom random;
    for (int i = 0; i < kCrowd; ++i)
    {
        // A direction in radians over a full turn and a distance of 1 to 4 tiles: angle 0 at
        // distance 2 lands on (34, 32). The least distance, 1, exceeds the two radii together (0.5
        // + 0.3), so nobody overlaps the actor.
        const float angle = random.Range(0.0f, 6.2831853f);
        const float distance = random.Range(1.0f, 4.0f);
        PlainActor(centre + sf::Vector2f(std::cos(angle), std::sin(angle)) * distance, 0.3f);
    }
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // A summon is a game's step's, where the summoned's pictures are served
    // as read.
    const System::Resource::CResourceManager::CSteadyScope step;
    int summoned = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        summoned += summoner->Summon(actor, {});
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The next summon kills these; the registry removes them.
        state.PauseTiming();
        physicals->FrameStarted(0.0f);
        state.ResumeTiming();
    }
    const double perCall = static_cast<double>(summoned) / static_cast<double>(state.iterations());
    state.counters["summons_per_call"] = perCall;
    // The time is divided by the walkers placed, not by the calls: 0.002 s for 10 calls placing 20
    // each is 10 microseconds. When nothing was placed it reports 0 instead of dividing by zero.
    state.counters["us_per_summon"] = perCall > 0.0 ? seconds / static_cast<double>(summoned) * 1e6 : 0.0;
    Finish();
}
BENCHMARK(BM_SummonInACrowd)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The engine has to outlive the run, since the benchmarks use its singletons and its folder.
    // The empty map is written once here and loaded anew by each benchmark.
    BenchmarkEngine engine("emitters");
    gFolder = engine.Folder();
    gMap = (gFolder / "world.xml").string();
    if (!Map::CMapManager::BuildEmptyMapXml(kSide, kSide, gMap))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
