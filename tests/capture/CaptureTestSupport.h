#pragma once

#include "CaptureEngine.h"
#include "TestWait.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <functional>
#include <string>

// Leaves only the virtual devices visible to device monitors, whatever the machine has
// plugged in: the other providers drop below the rank monitors use. With bRegisterVirtual
// false no device at all is visible.
void UseVirtualDevicesOnly(bool bRegisterVirtual);

// The event window of the tests: counts the engine's events by type and runs the engine's
// handling as the main window does.
class CEventReceiver : public QObject
{
public:
    explicit CEventReceiver(CCaptureEngine& engine) : m_engine(engine) {}

    int m_nGraphNotify = 0;
    int m_nDeviceLost = 0;
    std::function<void()> m_onDeviceLost;    // what the receiver does with a lost camera

protected:
    bool event(QEvent* pEvent) override;

private:
    CCaptureEngine& m_engine;
};

// A started preview of one virtual camera at 640 x 480 in a shown host window.
class CPreviewFixture
{
public:
    CPreviewFixture();
    ~CPreviewFixture();

    // Creates, selects camera nIndex at the size, builds, places (mode 0) and runs.
    // True when frames reach the grabber.
    bool Start(int nIndex = 0, int nWidth = 640, int nHeight = 480);

    // Waits until the window painted a frame captured after the last one it painted;
    // false when none came.
    bool WaitForNewFrame();

    // What the video window shows now, painted afresh from the newest frame (RGB888).
    QImage Shown() const;

    CCaptureEngine m_engine;
    QWidget m_host;
    GstClockTime m_newestPainted = GST_CLOCK_TIME_NONE;    // time stamp of the newest frame painted
    int m_nPainted = 0;
};

// Mean absolute difference per channel of two images of the same size (RGB888); a large
// number when the sizes differ.
double MeanDifference(const QImage& a, const QImage& b);

// Share of pixels (RGB888) whose channels are all within nTolerance of black or of white.
double BlackOrWhiteShare(const QImage& image, int nTolerance = 48);

// The centre half of an image, enlarged twice: what a 2x zoom of it shows.
QImage CentreEnlarged(const QImage& image);

// A unique path in a fresh temporary folder that lives as long as the test process.
std::string TemporaryPath(const char* fileName);
