#include "WebEngineAtStart.h"

#include "BannerList.h"
#include "XmlDocument.h"

namespace {

// The settings' web panel page; empty when the file is missing or unreadable.
std::string ReadWebPanelPage()
{
    CXmlDocument document;
    if (!document.LoadFile("config.xml") || !document.FindNextElement("orvanta"))
        return std::string();
    document.EnterElement();
    return document.FindNextElement("web") ? document.GetElementText() : std::string();
}

} // namespace

bool WebEngineNeededAtStart()
{
    return !ReadBannerListAddress("./adaddr.xml").empty() || !ReadWebPanelPage().empty();
}
