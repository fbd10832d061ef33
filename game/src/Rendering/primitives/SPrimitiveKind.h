#ifndef SPRIMITIVEKIND_H
#define SPRIMITIVEKIND_H

#include <SFML/Graphics/Color.hpp>

#include <string>

// A named kind of debug primitive: its colour and its default lifetime.
struct SPrimitiveKind
{
    std::string name;
    sf::Color color = sf::Color(0, 0, 0, 255);
    float defaultLifetime = 0.5f;
};

#endif
