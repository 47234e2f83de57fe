/*
 * Keeps one unowned pointer through which panels reach the main window.
 */
#include "MainWindowLink.h"

namespace {

CMainWindowLink* g_pMainWindow = nullptr;

} // namespace

CMainWindowLink* GetMainWindow()
{
    return g_pMainWindow;
}

void SetMainWindow(CMainWindowLink* pMainWindow)
{
    g_pMainWindow = pMainWindow;
}
