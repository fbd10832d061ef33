/*
 * Releases monsters in waves from a spawn point and keeps track of those still alive. While no
 * wave runs, Update advances the timer; when the detector reports the point free, it lets out at
 * most one monster a frame through Spawn and then Adopt. Spawn uses up the wave and the monster
 * count, while Adopt does the counting of the living that OnMonsterGone undoes. Lair, monsters and
 * detector hold plain pointers to each other, which the destruction callbacks and the lair's
 * destructor clear.
 */
#include "Logic/CLair.h"

#include "Logic/CActorTemplate.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/SAnimation.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

CLair::CLair(const std::wstring& name) : CActor(name)
{
    SetLayer(kLayer);
    mSpawnDetector = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
    // Without a detector the lair still exists, but Update skips its whole spawning part.
    if (!mSpawnDetector)
        return;
    mSpawnDetector->mFilter = PHYSICAL_PLAYER | PHYSICAL_MONSTER;
    mSpawnDetector->mFlags = CDetector::kMarkTriggered;
    AddDestructionCallback(this, &CLair::OnDetectorGone, mSpawnDetector->mDestructionCallbacks);
}

CLair::~CLair()
{
    // A monster can outlive its lair: a callback left in place would hand OnMonsterGone a
    // destroyed lair.
    for (CActor* monster : mSpawned)
    {
        RemoveDestructionCallbacks(monster->mDestructionCallbacks, this);
        monster->mSpawner = nullptr;
    }
    mSpawned.clear();
    if (mSpawnDetector)
    {
        // Only marked dead, the detector can still exist after the lair, so its callback has to go
        // as well.
        mSpawnDetector->mDead = true;
        RemoveDestructionCallbacks(mSpawnDetector->mDestructionCallbacks, this);
        mSpawnDetector = nullptr;
    }
}

void CLair::OnDetectorGone(CPhysical* /*detector*/, void* lair, void* /*data*/)
{
    static_cast<CLair*>(lair)->mSpawnDetector = nullptr;
}

void CLair::OnMonsterGone(CPhysical* monster, void* object, void* /*data*/)
{
    CLair* lair = static_cast<CLair*>(object);
    const auto found = std::find(lair->mSpawned.begin(), lair->mSpawned.end(), monster);
    if (found != lair->mSpawned.end())
        lair->mSpawned.erase(found);
    // Compared before the decrement: with a limit of 15, the loss that leaves 14 restarts the
    // timer, so a full lair waits a whole wave length. The next loss, from 14 to 13, leaves the
    // timer alone.
    if (lair->mAlive == lair->mSpawnLimit)
        lair->mSpawnTimer = 0.0f;
    --lair->mAlive;
    lair->mFull = false;
}

void CLair::AddMonsterTemplate(const std::string& file)
{
    CPhysicalTemplate* monster = System::Resource::CResourceManager::GetSingleton()->GetTemplate(file);
    // A lair makes actors only: anything else would be made and dropped
    // every frame without ever counting.
    if (!dynamic_cast<CActorTemplate*>(monster))
    {
        Diagnostics::Printf("warning: lair %s: %s is not a monster template; it is skipped\n",
                            WStringToUtf8(mName).c_str(), file.c_str());
        return;
    }
    // Duplicates are kept: a file added twice fills two places in the draw made by Spawn.
    mTemplates.emplace_back(monster);
    // Spawn picks the template only after the point was found free, so the detector has to allow
    // for the largest one.
    mLargestRadius = std::max(mLargestRadius, monster->mRadiusMax);
}

bool CLair::IsWaveDue() const
{
    // With 3 monsters a wave and a rate of 0.2, a wave is due once the timer has passed 15
    // seconds.
    return mSpawnRate > 0.0f && static_cast<float>(mGroupingHint) / mSpawnRate < mSpawnTimer;
}

void CLair::SetNewWaveDelay()
{
    // A lair that never spawns has no interval at all.
    if (!(mSpawnRate > 0.0f))
    {
        mSpawnTimer = 0.0f;
        return;
    }
    const float interval = 1.0f / mSpawnRate;
    // At a rate of 0.2 the interval is 5 seconds and the timer starts between -2.5 and 2.5, so
    // waves of 3 follow after 12.5 to 17.5 seconds.
    mSpawnTimer = 0.5f * interval - RandomFloat() * interval;
}

sf::Vector2f CLair::GetSpawnPoint() const
{
    return mPosition + RotateVector(mRotation, mSpawnOffset);
}

void CLair::Update(float secondsElapsed)
{
    mPrevPosition = mPosition;
    if (mWaveLeft == 0)
    {
        // Without a rate the wave's length means nothing; the timer still
        // runs but no wave ever becomes due.
        const float waveLength = mSpawnRate > 0.0f ? static_cast<float>(mGroupingHint) / mSpawnRate : 0.0f;
        // For a wave length of 15 seconds, the timer of a full lair stops once it is past 14.5.
        mFull = mAlive >= mSpawnLimit && mSpawnTimer > waveLength - 0.5f;
        if (!mFull)
            mSpawnTimer += secondsElapsed;
    }
    if (mSpawnDetector && mMotionState == msFree)
    {
        mSpawnDetector->SetPosition(GetSpawnPoint());
        mSpawnDetector->SetRadius(mLargestRadius);
        if (!mSpawnDetector->mTriggeredBefore)
        {
            if (mWaveLeft == 0 && IsWaveDue())
            {
                mWaveLeft = mGroupingHint;
                mFull = false;
            }
            // The count is compared with 0 because -1, no limit, must pass. A wave held up by the
            // limit or the map's cap keeps its mWaveLeft and goes on later.
            if (mWaveLeft > 0 && mMonsterCount != 0 && mAlive < mSpawnLimit)
            {
                const Map::CMapManager* maps = Map::CMapManager::GetSingleton();
                const CPhysicalQuadTree* tree = maps->GetQuadTree();
                const int living = tree ? tree->GetFiledCount(PHYSICAL_MONSTER) : 0;
                if (living < maps->GetMaxLivingMonsters())
                {
                    if (CActor* monster = Spawn())
                        Adopt(monster);
                    // Spawn has lowered mWaveLeft, so 0 means the wave's last monster is out. A
                    // failed Spawn leaves it unchanged and is tried again in a later frame.
                    if (mWaveLeft == 0)
                        SetNewWaveDelay();
                }
            }
        }
    }
    CActor::Update(secondsElapsed);
}

void CLair::Adopt(CActor* monster)
{
    ++mAlive;
    mSpawned.push_back(monster);
    monster->mSpawner = this;
    AddDestructionCallback(this, &CLair::OnMonsterGone, monster->mDestructionCallbacks);
}

// The caller must hand the result to Adopt: Spawn sets mSpawner but neither raises mAlive nor
// registers the callback that lowers it.
CActor* CLair::Spawn()
{
    if (mTemplates.empty())
    {
        // Counting the attempt would fill the lair with monsters that never
        // were; it just has nothing to give.
        if (!mToldNoTemplates)
        {
            mToldNoTemplates = true;
            std::string line = "warning: CLair::Spawn: lair ";
            line += WStringToUtf8(mName);
            line += " has no monster templates";
            Diagnostics::Line(line);
        }
        return nullptr;
    }
    CPhysicalTemplate* chosen = mTemplates[static_cast<size_t>(EngineRand()) % mTemplates.size()].Get();
    CActor* monster = dynamic_cast<CActor*>(chosen->CreatePhysical(L""));
    if (!monster)
        return nullptr;
    // Both counters drop only once a monster exists; a count of -1 stays as it is.
    if (mMonsterCount > 0)
        --mMonsterCount;
    if (mWaveLeft > 0)
        --mWaveLeft;
    monster->SetPosition(GetSpawnPoint(), true);
    monster->mSpawner = this;
    // Counted by the map's monster cap from now on, not from the next frame.
    if (CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree())
        tree->RefileNow(monster->mSceneNode.get());
    if (const SAnimation* attack = GetAnimSetAnimation(mAnimationSet, kSlotAttack))
    {
        SetAnimation(attack);
        mOneShotAnimation = attack;
        mAnimationLength = attack->GetLength();
        mAnimationTimer = mAnimationLength;
    }
    Audio::CSoundPlayer* player = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    if (!mSpawnSound.empty())
        player->PlaySound(System::Resource::CResourceManager::GetSingleton()->GetSound(mSpawnSound),
                          mPosition.x, mPosition.y);
    const std::vector<System::Resource::ResourceRef<System::Resource::CSound>>& sounds =
        monster->GetSounds("spawn");
    if (!sounds.empty())
        player->PlaySound(sounds[static_cast<size_t>(EngineRand()) % sounds.size()].Get(), mPosition.x,
                          mPosition.y);
    return monster;
}
