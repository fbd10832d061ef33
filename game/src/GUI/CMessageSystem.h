#ifndef CMESSAGESYSTEM_H
#define CMESSAGESYSTEM_H

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

class CPhysical;

// Short texts over the game. So far it keeps the floating texts it is given
// (the damage and healing numbers over actors); showing them as rising,
// fading texts comes with the on-screen messages; until then the newest
// few hundred are kept, and so are the newest message lines.
class CMessageSystem : public CSingleton<CMessageSystem>
{
    friend class CSingleton<CMessageSystem>;

public:
    struct FloatingText
    {
        CSafePtrNode<CPhysical> physical;
        sf::Color color;
        std::wstring text;
    };

    // A text above the physical.
    void AddFloatingText(CPhysical* physical, const sf::Color& color, const std::wstring& text);
    // The same, formatted printf-style (at most 254 characters); a null or
    // empty format adds nothing.
    void AddFloatingTextF(CPhysical* physical, const sf::Color& color, const wchar_t* format, ...);

    const std::vector<FloatingText>& GetFloatingTexts() const { return mFloatingTexts; }

    // A message line for the players (a level gained, a quest done).
    void AddMessage(const std::wstring& text);
    const std::vector<std::wstring>& GetMessages() const { return mMessages; }

    // Forgets every message and floating text; a new or loaded game starts
    // without the last one's.
    void Clear();

private:
    CMessageSystem();
    ~CMessageSystem() override;

    std::vector<FloatingText> mFloatingTexts;
    std::vector<std::wstring> mMessages;
};

#endif
