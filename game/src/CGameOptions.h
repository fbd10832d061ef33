#ifndef CGAMEOPTIONS_H
#define CGAMEOPTIONS_H

#include "Utils/CSingleton.h"

#include <cstdint>
#include <string>

// The engine's store of user settings.
class CGameOptions : public CSingleton<CGameOptions>
{
    friend class CSingleton<CGameOptions>;

public:
    // Reads the configuration; false when there is none.
    bool Load();
    // Copies the render window's size into the video size.
    void UpdateResolution();
    void SetVideoSize(uint32_t width, uint32_t height)
    {
        mWidth = width;
        mHeight = height;
    }

    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    const std::string& GetUserFolder() const { return mUserFolder; }

    uint32_t mVersion = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::string mUserFolder;
    // The language folder under "data/locale/".
    std::string mLang = "en";

private:
    CGameOptions();

    void LoadLocales();
};

#endif
