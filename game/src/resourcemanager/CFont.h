#ifndef CFONT_H
#define CFONT_H

#include "resourcemanager/IResource.h"

#include <SFML/Graphics/Font.hpp>

namespace System
{
namespace Resource
{
// A font at one character size. The resource name is the font file, a colon
// and the size ("data/fonts/DejaVuSans.ttf:18"), so the same file at another
// size is another resource; without a size the "charsize" parameter or 30.
class CFont : public IResource
{
public:
    static constexpr unsigned kDefaultCharacterSize = 30;

    const char* GetTypeName() const override { return "sf::Font"; }
    bool Load(ParamMap& params) override;

    const sf::Font& GetFont() const { return mFont; }
    unsigned GetCharacterSize() const { return mCharacterSize; }

private:
    sf::Font mFont;
    unsigned mCharacterSize = kDefaultCharacterSize;
};
} // namespace Resource
} // namespace System

#endif
