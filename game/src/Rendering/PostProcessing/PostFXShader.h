#ifndef POSTFXSHADER_H
#define POSTFXSHADER_H

#include <SFML/Graphics/Shader.hpp>

#include <memory>
#include <string>

namespace sf
{
class RenderWindow;
}

namespace pfx
{
// The fragment shader of one effect, loaded at most once. An effect draws
// through it only when it did load.
class PostFXShader
{
public:
    // Loads the file the first time; later calls change nothing. True when
    // the shader is usable. `frameUniform` gets the texture drawn, which is
    // the copy of the window.
    bool Load(const std::string& fileName, const char* frameUniform);
    bool IsLoaded() const { return mLoaded; }
    bool WasCreated() const { return mShader != nullptr; }
    sf::Shader& Get() { return *mShader; }

    // Draws a copy of the window over it through the shader.
    void DrawScreen(sf::RenderWindow& window);

private:
    std::unique_ptr<sf::Shader> mShader;
    bool mLoaded = false;
};
} // namespace pfx

#endif
