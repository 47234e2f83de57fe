/*
 * Keeps the registered dialogs in one atomic pointer, so registering and reading need no lock.
 */
#include "CameraDialogs.h"

#include <atomic>

namespace
{
std::atomic<const ICameraDialogs*> g_pCameraDialogs{nullptr};
}

void RegisterCameraDialogs(const ICameraDialogs* pDialogs)
{
    g_pCameraDialogs.store(pDialogs);
}

const ICameraDialogs* GetCameraDialogs()
{
    return g_pCameraDialogs.load();
}
