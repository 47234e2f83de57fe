/*
 * Asks the engine for the selected camera's format and prints width and height; the frame time
 * that comes along is not shown.
 */
#include "CaptureStatusText.h"

#include "CaptureEngine.h"
#include "Resource.h"
#include "StringTable.h"

QString CaptureStatusText(const CCaptureEngine* pEngine)
{
    if (!pEngine || !pEngine->HasVideoDevice())
        return LoadString(IDS_NODEVICE);
    int nWidth = 0;
    int nHeight = 0;
    std::int32_t nFrameTime = 0;
    pEngine->GetCaptureFormat(nWidth, nHeight, nFrameTime);
    return QString::asprintf("%d * %d  JPG / ASF", nWidth, nHeight);
}
