#ifndef CANIMATIONPICTURES_H
#define CANIMATIONPICTURES_H

#include <string>
#include <unordered_set>
#include <vector>

struct AnimSet;
struct SAnimation;

// The picture files a set of animations shows, each once. A displayable asks
// for its frame's picture only while it is drawn, in a steady scope, which
// looks at no file: a map's load gathers the pictures of the animations its
// world shows and looks at them in its burst, so that one changed on disk
// since it was read is read again before the next frame draws it.
class CAnimationPictures
{
public:
    void AddAnimation(const SAnimation* animation);
    // The animation of that name; nothing for a name the animations file
    // lacks (what shows it says so).
    void AddAnimationNamed(const std::string& name);
    // The animation of every slot.
    void AddAnimSet(const AnimSet* set);

    // The picture files, in the order first added.
    const std::vector<std::string>& GetPictures() const { return mPictures; }
    // Asks the resource manager again for each picture it holds, quietly:
    // inside a burst each file is looked at once and read again when it
    // changed. One nobody asked for yet is read as it is when first drawn.
    void LookAt() const;

private:
    std::unordered_set<const SAnimation*> mAnimations;
    std::unordered_set<std::string> mKnown;
    std::vector<std::string> mPictures;
};

#endif
