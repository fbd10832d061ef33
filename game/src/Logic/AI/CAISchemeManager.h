#ifndef CAISCHEMEMANAGER_H
#define CAISCHEMEMANAGER_H

#include "Utils/CSingleton.h"

#include <string>

class CAIScheme;

// The named AI schemes monsters act by.
class CAISchemeManager : public CSingleton<CAISchemeManager>
{
    friend class CSingleton<CAISchemeManager>;

public:
    // The scheme of that name, or null. No scheme is registered yet, so every
    // name gives null.
    CAIScheme* GetScheme(const std::wstring& name) const { return nullptr; }

private:
    CAISchemeManager();
    ~CAISchemeManager() override;
};

#endif
