/*
 * Sets up the engine's services around a benchmark run and takes them down again, with every file
 * kept in a temporary folder named after the benchmark and the process id, such as
 * hv-ai-benchmark-4711.
 */
#include "BenchmarkEngine.h"

#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Diagnostics.h"

#include <unistd.h>

BenchmarkEngine::BenchmarkEngine(const std::string& name)
    : mCleaner(new CSingletonCleaner()), mFolder(std::filesystem::temp_directory_path() /
                                                 ("hv-" + name + "-benchmark-" + std::to_string(getpid())))
{
    std::filesystem::create_directories(mFolder);
    CGameOptions::GetSingleton()->SetUserFolder(mFolder.string());
    CLogic::GetSingleton()->SetState(L"editor", L"the benchmark");
}

BenchmarkEngine::~BenchmarkEngine()
{
    // The services go first, while their user folder still exists. The error code keeps a failed
    // removal from throwing out of the destructor.
    delete mCleaner;
    std::error_code ec;
    std::filesystem::remove_all(mFolder, ec);
}

bool BenchmarkEngine::WriteFile(const std::string& path, const std::string& text)
{
    std::string cause;
    if (AtomicWriteFile(path, text, cause))
        return true;
    Diagnostics::Printf("benchmarks: %s\n", cause.c_str());
    return false;
}

CPlayer* BenchmarkEngine::AddPlayer(int number, const sf::Vector2f& at)
{
    // Gives player0, player1 and so on, the names by which path fields find their player.
    std::wstring name = L"player";
    name += std::to_wstring(number);
    CPlayer* player = CPhysicalManager::GetSingleton()->Create<CPlayer>(name);
    player->mCategory = PHYSICAL_PLAYER;
    player->mHasDisplayable = false;
    player->SetRadius(0.4f);
    player->SetPosition(at, true);
    CPlayerManager::GetSingleton()->RegisterPlayer(player, number);
    return player;
}
