/*
 * Plays sounds placed relative to the listener and caps how many run at once per group. The
 * constructor fills the groups and the table from sound name to group indices; PlaySound looks a
 * sound up there, refuses it when one of its groups is full, and otherwise starts it and counts it
 * in its groups. FrameStarted drops sounds that have finished and gives their places back, so the
 * list of playing sounds and the group counts must change together.
 */
#include "audio/CSoundPlayer.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/Units.h"
#include "Utils/XmlDocument.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cmath>

namespace Audio
{
namespace
{
const char* const kDescriptionFile = "data/sounds/sounds-desc.xml";
// Positional sound: tiles to the audio library's distance units.
constexpr float kStereoScale = 0.2f;
// Without positional sound: how fast the volume falls off with distance, so
// a sound 1000 tiles away plays at half volume.
constexpr float kFalloffScale = 0.001f;
} // namespace

CSoundPlayer::CSoundPlayer()
{
    Diagnostics::Line("CSoundPlayer::CSoundPlayer()");
    CGame::GetSingleton()->AddFrameListener(this);
    ReadDescription();
}

CSoundPlayer::~CSoundPlayer()
{
    Diagnostics::Line("~CSoundPlayer::CSoundPlayer()");
}

void CSoundPlayer::ReadDescription()
{
    XmlDocument doc(kDescriptionFile, "root");
    // Added before the root is checked, so index 0 exists even without a readable file and
    // FindGroup's fallback is a valid index. Sounds that name an unknown group share these 10
    // places.
    mGroups.push_back(SoundGroup{"empty", 0, 10});
    xml_node* root = doc.GetRoot();
    if (!root)
        return;
    // A group without playedSoundsLimit gets limit 0; a count of 0 already reaches it, so its
    // sounds never play.
    for (xml_node* group = root->first_node("group"); group; group = group->next_sibling("group"))
        mGroups.push_back(
            SoundGroup{doc.GetString("name", group), 0, doc.GetInt("playedSoundsLimit", group, 0)});
    for (xml_node* sound = root->first_node("sound"); sound; sound = sound->next_sibling("sound"))
    {
        std::vector<std::string> names;
        SplitByChar(doc.GetString("groups", sound), ' ', names);
        std::vector<int> groups;
        for (const std::string& name : names)
            groups.push_back(FindGroup(name));
        mSounds[doc.GetString("path", sound)] = groups;
    }
}

void CSoundPlayer::StopAll()
{
    mPlaying.clear();
    // Cleared sounds never reach FrameStarted, which would have lowered these counts.
    for (SoundGroup& group : mGroups)
        group.count = 0;
}

int CSoundPlayer::FindGroup(const std::string& name) const
{
    for (size_t i = 0; i < mGroups.size(); ++i)
        if (mGroups[i].name == name)
            return static_cast<int>(i);
    return 0;
}

sf::Vector2f CSoundPlayer::GetListenerPosition()
{
    const CGame* game = CGame::GetSingletonIfExists();
    if (!game || !game->mWindow)
        return sf::Vector2f(0.0f, 0.0f);
    return game->mWindow->getView().getCenter();
}

void CSoundPlayer::PlaySound(System::Resource::CSound* sound, float x, float y)
{
    // Sounds have their buffers exactly when there is a device.
    if (!mDeviceAvailable || !sound)
        return;
    const auto entry = mSounds.find(sound->mSoundName);
    if (entry == mSounds.end())
        return;
    // Every group is checked before anything is counted, so a refused sound leaves the counts
    // untouched.
    for (int group : entry->second)
        if (mGroups[group].count >= mGroups[group].limit)
            return;

    PlayingSound playing;
    playing.resource.Reset(sound);
    playing.sound = std::make_unique<sf::Sound>(*sound->GetBuffer());
    playing.sound->setPitch(1.0f);

    const sf::Vector2f listener = GetListenerPosition() / kTileSize;
    const float dx = x - listener.x;
    const float dy = y - listener.y;
    // The options exist whenever the engine runs; on their own the players
    // keep the options' default, positional sound.
    const CGameOptions* options = CGameOptions::GetSingletonIfExists();
    if (!options || options->IsStereo())
    {
        playing.sound->setVolume(ToSfmlVolume(mVolume));
        playing.sound->setPosition(dx * kStereoScale, dy * kStereoScale, 0.0f);
    }
    else
    {
        // A sound 300 tiles across and 400 down gives 0.3 and 0.4, so distance 0.5 and the volume
        // divided by 1.5.
        const float distance = std::hypot(dx * kFalloffScale, dy * kFalloffScale);
        playing.sound->setVolume(ToSfmlVolume(mVolume) / (distance + 1.0f));
    }

    playing.sound->play();
    sound->mLastPlayed = mTime;
    // Points into the map, whose entries keep their address; only the constructor fills it.
    playing.groups = &entry->second;
    mPlaying.push_back(std::move(playing));
    for (int group : entry->second)
        ++mGroups[group].count;
}

void CSoundPlayer::FrameStarted(float secondsElapsed)
{
    mTime += secondsElapsed;
    size_t i = 0;
    while (i < mPlaying.size())
    {
        PlayingSound& playing = mPlaying[i];
        if (playing.sound->getStatus() == sf::SoundSource::Playing)
        {
            ++i;
            continue;
        }
        for (int group : *playing.groups)
            --mGroups[group].count;
        // The last sound takes the finished one's slot and i stays, so the moved sound is checked
        // next.
        if (i + 1 != mPlaying.size())
            std::swap(playing, mPlaying.back());
        mPlaying.pop_back();
    }
}
} // namespace Audio
