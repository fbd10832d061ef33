// The game logic's costs on the sample map with a crowd.
//   logic_step   one CLogic::FrameStarted while playing: every physical's
//                update (the monsters' AI controllers inside), one collision
//                sweep, the two HUDs; 1,000 walkers spawned over the map
//                under their AI, two immortal players; reports microseconds
//                per step (the AI schemes' own frame runs untimed beside it)
//   save_game    CLogic::SaveGame of that world (script built and written
//                through its temporary file, no thumbnail); milliseconds
// Monster positions come from a fixed generator. Run from the repository
// root, with a display:
//   ./scripts/with-display.sh ./build/benchmarks/game_logic_benchmarks
#include "CGame.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"

#include "BenchmarkEngine.h"
#include "FixedRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using Clock = std::chrono::steady_clock;

namespace
{
constexpr float kStep = 0.025f;
constexpr int kMonsters = 1000;
// The sample map's inside, within its border walls.
constexpr float kLeft = 2.0f;
constexpr float kRight = 31.0f;
constexpr float kTop = 2.0f;
constexpr float kBottom = 30.0f;

std::string gFolder;

bool BuildWorld()
{
    Map::CMapManager::GetSingleton()->LoadMap("data/maps/sample.xml", true, "entry");
    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int number : {0, 1})
    {
        CPlayer* player = players->CreatePlayer(number);
        if (!player)
            return false;
        // The crowd must not end the game under way.
        player->mImmortal = true;
    }
    players->MovePlayersToRegion("entry");
    CPhysicalTemplate* walker =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/monsters/walker.xml");
    if (!walker)
        return false;
    FixedRandom random;
    for (int i = 0; i < kMonsters; ++i)
    {
        std::wstring name = L"crowd";
        name += std::to_wstring(i);
        CPhysical* monster = walker->CreatePhysical(name);
        if (!monster)
            return false;
        monster->SetPosition(sf::Vector2f(random.Range(kLeft, kRight), random.Range(kTop, kBottom)), true);
    }
    CLogic* logic = CLogic::GetSingleton();
    logic->SetState(L"playing", L"the benchmark");
    CGame::GetSingleton()->mFrozen = false;
    // A few steps first: the walkability grid, the AI's first orders.
    for (int i = 0; i < 4; ++i)
        logic->FrameStarted(kStep);
    return true;
}

void Finish()
{
    CGame::GetSingleton()->mFrozen = true;
    CPhysicalManager::GetSingleton()->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
    // With the game's world gone, the editor's state may come back.
    CLogic::GetSingleton()->SetState(L"editor", L"the benchmark");
}

void BM_LogicStep(benchmark::State& state)
{
    if (!BuildWorld())
    {
        state.SkipWithError("the sample world could not be built");
        return;
    }
    CLogic* logic = CLogic::GetSingleton();
    CAISchemeManager* schemes = CAISchemeManager::GetSingleton();
    double seconds = 0.0;
    for (auto _ : state)
    {
        schemes->FrameStarted(kStep);
        const Clock::time_point start = Clock::now();
        logic->FrameStarted(kStep);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["us_per_step"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["physicals"] =
        static_cast<double>(CPhysicalManager::GetSingleton()->GetPhysicals().size());
    Finish();
}
// A fixed count: the world changes as it steps, so runs compare only over
// the same steps.
BENCHMARK(BM_LogicStep)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_SaveGame(benchmark::State& state)
{
    if (!BuildWorld())
    {
        state.SkipWithError("the sample world could not be built");
        return;
    }
    CLogic* logic = CLogic::GetSingleton();
    const std::string file = gFolder + "/bench.save";
    double seconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const bool saved = logic->SaveGame(file, false, true);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!saved)
        {
            state.SkipWithError("the save was not written");
            break;
        }
    }
    state.counters["ms_per_save"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bytes"] = static_cast<double>(logic->GetSaveText().size());
    Finish();
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("game-logic");
    gFolder = engine.Folder().string();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
