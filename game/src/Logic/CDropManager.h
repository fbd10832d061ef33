#ifndef CDROPMANAGER_H
#define CDROPMANAGER_H

#include "Utils/CSingleton.h"

// Drops items from the drop lists where monsters die.
class CDropManager : public CSingleton<CDropManager>
{
    friend class CSingleton<CDropManager>;

private:
    CDropManager();
    ~CDropManager() override;
};

#endif
