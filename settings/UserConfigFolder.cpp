#include "UserConfigFolder.h"

#include <cstdlib>

std::string GetUserConfigFolder()
{
    // A relative value is to be ignored, as the base directory rules say.
    const char* pConfig = std::getenv("XDG_CONFIG_HOME");
    if (pConfig != nullptr && pConfig[0] == '/')
        return pConfig;
    const char* pHome = std::getenv("HOME");
    return pHome != nullptr && pHome[0] != '\0' ? std::string(pHome) + "/.config" : std::string();
}
