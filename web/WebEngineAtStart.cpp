/*
 * Reads the web panel's setting only when no banner address is found.
 */
#include "WebEngineAtStart.h"

#include "AppSettings.h"
#include "BannerList.h"

bool WebEngineNeededAtStart()
{
    return !ReadBannerListAddress("./adaddr.xml").empty() || !CAppSettings::ReadWebPage().empty();
}
