/*
 * Loads animation definitions from a text file into a map keyed by name, and owns the set of
 * states playing them. A caller looks a definition up with CreateAnimationState, passes it to
 * NewAnimationState and gives the result back through DestroyAnimationState; in between,
 * FrameStarted advances it. States point at definitions without owning them, which works because a
 * stored definition stays in the map until the manager goes. While loading, ReadFromFile tracks
 * which block a line belongs to and ParseFrameLine reads a single frame.
 */
#include "Rendering/animations/CAnimationManager.h"

#include "CGame.h"
#include "Utils/Diagnostics.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "commands/DisplayableCommands.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <vector>

CAnimationManager::CAnimationManager()
{
    Diagnostics::Line("CAnimationManager::CAnimationsManager()");
    CGame::GetSingleton()->AddFrameListener(this);
    // A failed read is only logged: the map stays empty and later lookups return null.
    if (!ReadFromFile(kAnimationsFile))
        Diagnostics::Line("error: CAnimationManager::CAnimationManager() - unable to open animations file");
    CCommands::GetSingleton()->RegisterCommands(gDisplayableCommands);
}

CAnimationManager::~CAnimationManager()
{
    Diagnostics::Line("CAnimationManager::~CAnimationManager()");
    // States still live are freed here, so pointers to them held elsewhere end with the manager.
    for (AnimationState* state : mStates)
        delete state;
    mStates.clear();
}

SAnimation* CAnimationManager::CreateAnimationState(const std::string& name)
{
    const auto found = mAnimations.find(name);
    if (found != mAnimations.end())
        return found->second.get();
    if (!name.empty())
        Diagnostics::Printf(
            "warning: CAnimationManager::CreateAnimationState - unable to find `%s' animation in "
            "mAnimations map\n",
            name.c_str());
    return nullptr;
}

AnimationState* CAnimationManager::NewAnimationState(const SAnimation* animation)
{
    if (!animation)
        return nullptr;
    AnimationState* state = new AnimationState(animation);
    mStates.insert(state);
    return state;
}

void CAnimationManager::DestroyAnimationState(AnimationState* state)
{
    if (!state)
    {
        Diagnostics::Line("warning: CAnimationManager::DestroyAnimationState - animationState was NULL");
        return;
    }
    const auto found = mStates.find(state);
    // The set is searched by pointer value alone, so a state not made here is reported instead of
    // deleted.
    if (found == mStates.end())
    {
        Diagnostics::Line(
            "error: CAnimationManager::DestroyAnimationState - animationState was not found in set");
        return;
    }
    mStates.erase(found);
    delete state;
}

bool CAnimationManager::IsLive(const AnimationState* state) const
{
    // The cast only matches the set's key type. The pointer is compared and not followed, so it
    // may belong to a state already freed.
    return mStates.count(const_cast<AnimationState*>(state)) != 0;
}

bool CAnimationManager::HasRunningStates() const
{
    return std::any_of(mStates.begin(), mStates.end(),
                       [](const AnimationState* state) { return !state->stopped; });
}

void CAnimationManager::FrameStarted(float secondsElapsed)
{
    // A stopped state keeps its time and goes on from there once the flag is cleared.
    for (AnimationState* state : mStates)
        if (!state->stopped)
            state->Update(secondsElapsed);
}

bool CAnimationManager::ParseFrameLine(const std::string& line, float& duration, AnimationFrame& frame,
                                       std::string& problem)
{
    // Read like the format "%f %*s %d %d %d %d %f %f %d %d %d": fields stop at
    // the first one that does not read, and the rest count as 0.
    std::istringstream in(line);
    // The classic locale keeps the decimal point a dot whatever the program's global locale is.
    in.imbue(std::locale::classic());
    if (!(in >> duration))
    {
        problem = "has no readable duration";
        return false;
    }
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos)
    {
        problem = "has no image name in double quotes";
        return false;
    }

    // Clears what the caller passed in, so that fields missing from the line are 0. A rejected
    // line returns before this and leaves the frame as it was.
    frame = AnimationFrame();
    frame.imageName = line.substr(open + 1, close - open - 1);
    // Skips one word, the quoted name, to reach the numbers; they line up only when the name holds
    // no spaces.
    std::string imageToken;
    in >> imageToken;
    auto read = [&in](auto& field)
    {
        // A failed extraction may overwrite its variable, so the field is set only on success. The
        // stream then stays failed, which makes the later reads do nothing too.
        auto value = field;
        if (in >> value)
            field = value;
    };
    int32_t flip = 0;
    read(frame.left);
    read(frame.top);
    read(frame.right);
    read(frame.bottom);
    read(frame.centerX);
    read(frame.centerY);
    read(flip);
    read(frame.scaleWidth);
    read(frame.scaleHeight);
    frame.flip = flip != 0;

    // A centre given in image pixels becomes one relative to the rectangle
    // (measured from its right edge when the frame is mirrored).
    if (frame.centerX != 0.0f && frame.centerY != 0.0f)
    {
        // With left 10, right 42 and centre x 20, the result is 10, or 42 - 20 = 22 when mirrored.
        // A centre with either coordinate 0 is kept as read, since (0, 0) stands for the middle.
        frame.centerX = frame.flip ? static_cast<float>(frame.right) - frame.centerX
                                   : frame.centerX - static_cast<float>(frame.left);
        frame.centerY = frame.centerY - static_cast<float>(frame.top);
    }
    return true;
}

// Outside a block a line is a name, inside it a frame. A malformed line costs a warning and is
// skipped; only an unreadable file makes the result false.
bool CAnimationManager::ReadFromFile(const std::string& path)
{
    std::vector<char> buffer;
    std::string error;
    if (!ReadFileToBuffer(path, buffer, error))
        return false;

    // The buffer ends with an added zero, which is not part of the text.
    std::istringstream file(std::string(buffer.data(), buffer.size() - 1));
    std::string rawLine;
    std::string currentName;
    std::unique_ptr<SAnimation> open;
    float timeSum = 0.0f;
    int lineNumber = 0;
    while (std::getline(file, rawLine))
    {
        ++lineNumber;
        const std::string line = TrimString(rawLine);
        if (line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0)
            continue;
        // Only the first character counts: the rest of a brace line is ignored, and "walk {" on
        // one line would be taken as a name.
        if (line[0] == '{')
        {
            if (open)
                Diagnostics::Printf("warning: CAnimationManager::ReadFromFile found double { at line %d\n",
                                    lineNumber);
            else
            {
                open = std::make_unique<SAnimation>();
                timeSum = 0.0f;
            }
            continue;
        }
        if (line[0] == '}')
        {
            if (!open)
                Diagnostics::Printf(
                    "warning: CAnimationManager::ReadFromFile found closing } outside block at line %d\n",
                    lineNumber);
            else if (mAnimations.count(currentName))
            {
                Diagnostics::Printf(
                    "warning: CAnimationManager::ReadFromFile - tried to assign existing SAnimation of "
                    "name %s, discarding\n",
                    currentName.c_str());
                // Emptying the pointer marks the block as closed; otherwise the next { would count
                // as a double one and its frames would join this block.
                open.reset();
            }
            else
            {
                open->name = currentName;
                // The move leaves the pointer null, which also closes the block. The name is kept,
                // so a second block without a new name line is discarded as a duplicate.
                mAnimations[currentName] = std::move(open);
            }
            continue;
        }
        if (!open)
        {
            currentName = line;
            continue;
        }

        float duration = 0.0f;
        AnimationFrame frame;
        std::string problem;
        if (!ParseFrameLine(line, duration, frame, problem))
        {
            Diagnostics::Printf(
                "warning: CAnimationManager::ReadFromFile - frame line %d of %s %s, skipped\n", lineNumber,
                path.c_str(), problem.c_str());
            continue;
        }
        // Durations 0.1, 0.2 and 0.3 become end times 0.1, 0.3 and 0.6. A skipped line adds
        // nothing to the sum.
        timeSum += duration;
        open->frames.push_back(SAnimation::Entry{timeSum, frame});
        open->name = currentName;
    }
    return true;
}
