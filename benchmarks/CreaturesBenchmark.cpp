// The world with its creatures acting: physics steps through the real
// updates and collision sweep of monsters, bullets and detectors.
//   step   a 64 x 64 map with 500 walkers, 2,000 bullets (spinning,
//          accelerating, a tenth homing on a chooser that names a walker)
//          and 200 area detectors of one step made anew each step, each
//          healing what it touches; reports microseconds per step
// Positions and velocities come from a fixed generator, so every run steps
// the same world. Run from the repository root, with a display:
//   ./scripts/with-display.sh ./build/benchmarks/creatures_benchmarks
#include "CGameOptions.h"
#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/XmlDocument.h"

#include "BenchmarkEngine.h"
#include "FixedRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kSide = 64;
constexpr int kWalkers = 500;
constexpr int kBullets = 2000;
constexpr int kDetectors = 200;
constexpr float kStep = 0.025f;

fs::path gFolder;
std::string gMap;
std::string gEffect;

// Always names the same walker.
class FixedChooser : public CTargetChooser
{
public:
    CPhysical* ChooseAroundBullet(const RefCntPtr<CExecutionContext>&, CBullet*) override { return target; }
    CPhysical* target = nullptr;
};

void BM_CreaturesStep(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gMap, true, "");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    XmlDocument document(gEffect, "effect");
    std::unique_ptr<CEffectHandle> heal(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    FixedRandom random;
    std::vector<CEnemy*> walkers;
    for (int i = 0; i < kWalkers; ++i)
    {
        CEnemy* walker = physicals->Create<CEnemy>(L"");
        walker->mCategory = PHYSICAL_MONSTER;
        walker->mHasDisplayable = false;
        walker->SetRadius(0.4f);
        walker->SetPosition({random.Range(1.0f, kSide - 1.0f), random.Range(1.0f, kSide - 1.0f)}, true);
        walker->mVelocity = sf::Vector2f(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        walkers.push_back(walker);
    }
    FixedChooser chooser;
    chooser.target = walkers[0];
    for (int i = 0; i < kBullets; ++i)
    {
        CBullet* bullet = physicals->Create<CBullet>(L"");
        bullet->mCategory = PHYSICAL_BULLET;
        bullet->mHasDisplayable = false;
        bullet->SetRadius(0.1f);
        bullet->SetPosition({random.Range(16.0f, 48.0f), random.Range(16.0f, 48.0f)}, true);
        bullet->mVelocity = sf::Vector2f(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f));
        bullet->mSpin = 90;
        bullet->mAcceleration = 0.01f;
        // Touches pass through: the bullets stay for the whole run.
        bullet->mHitFilter = 0;
        if (i % 10 == 0)
        {
            bullet->mTargetChooser = &chooser;
            bullet->mTrackingTime = 1e9f;
            bullet->mTurningSpeed = 90.0f;
        }
    }
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CLogic* logic = CLogic::GetSingleton();
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kDetectors; ++i)
        {
            CDetector* detector = physicals->Create<CDetector>(L"");
            detector->SetPosition({random.Range(1.0f, kSide - 1.0f), random.Range(1.0f, kSide - 1.0f)}, true);
            detector->SetRadius(1.5f);
            detector->mFilter = PHYSICAL_MONSTER;
            detector->mFlags = CDetector::kApplyEffect;
            detector->mEffect = heal->mFirstCell;
            detector->mFramesLeft = 1;
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        logic->StepPhysics(kStep);
        physicals->FrameStarted(kStep);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["us_per_step"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    physicals->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
}
// A fixed count: the world changes as it steps, so runs compare only over
// the same steps.
BENCHMARK(BM_CreaturesStep)->Unit(benchmark::kMicrosecond)->Iterations(300);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("creatures");
    gFolder = engine.Folder();
    gMap = (gFolder / "world.xml").string();
    gEffect = (gFolder / "heal.xml").string();
    if (!Map::CMapManager::BuildEmptyMapXml(kSide, kSide, gMap) ||
        !BenchmarkEngine::WriteFile(gEffect, "<effect type=\"heal\"><amount value=\"1\"/></effect>"))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
