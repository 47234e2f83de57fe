#include "CameraMenu.h"

#include "CaptureEngine.h"
#include "DialogBase.h"
#include "Menu.h"
#include "MenuTemplate.h"
#include "Resource.h"
#include "SkinLibrary.h"

#include <QStringList>

namespace {

// The popup opens above the button: this much for each item and for its frame.
constexpr int kItemHeight = 17;
constexpr int kFrameHeight = 26;

} // namespace

int TrackCameraMenu(CCaptureEngine& engine, CDialogBase& panel, int nButtonId, const CCameraMenuStyle& style)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return -1;
    CMenu* pPopup = menu.GetSubMenu(0);
    QWidget* pButton = panel.GetDlgItem(nButtonId);
    if (!pPopup || !pButton)
        return -1;

    const int nCount = engine.EnumVideoDevices();
    QStringList listedPaths;
    int nListed = 0;
    for (int i = 0; i < nCount; ++i) {
        QString strDisplayName;
        QString strFriendlyName;
        engine.GetVideoDeviceName(i, strDisplayName, strFriendlyName);
        listedPaths.append(strDisplayName);
        if (style.isListed && !style.isListed(i))
            continue;
        ++nListed;
        const bool bCurrent = i == engine.GetCurrentVideoDevice();
        pPopup->AppendMenu(MF_STRING | (bCurrent ? MF_CHECKED : 0u), i + 1, strFriendlyName);
    }
    // The resource's placeholder item.
    pPopup->RemoveMenu(0);

    const QPoint buttonTopLeft = pButton->mapToGlobal(QPoint(0, 0));
    const int nListedHeight = kItemHeight * nListed;
    if (style.bAttachToPanel)
        SkinAttachMenu(&panel, pPopup);
    const int nChosen = SkinTrackPopupMenu(pPopup, QStringLiteral("PopupMenuDev"), style.nTrackFlags,
                                           buttonTopLeft.x(), buttonTopLeft.y() - nListedHeight - kFrameHeight,
                                           &panel);

    // The device list is read again: a camera pulled out while the menu was open is gone, and
    // the cameras behind it have moved up a place, so the chosen place must still hold the
    // chosen camera.
    const int nIndex = nChosen - 1;
    if (nChosen <= 0 || nIndex >= engine.EnumVideoDevices() || nIndex == engine.GetCurrentVideoDevice())
        return -1;
    QString strDisplayName;
    QString strFriendlyName;
    engine.GetVideoDeviceName(nIndex, strDisplayName, strFriendlyName);
    if (nIndex >= listedPaths.size() || strDisplayName != listedPaths.at(nIndex))
        return -1;
    return nIndex;
}
