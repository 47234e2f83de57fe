/*
 * Works the capture engine's modal dialogs over virtual cameras and checks what they leave behind
 * in the pipeline. The engine's calls block while a dialog is open, so OnModalDialog has to be
 * queued before them; its action then handles the open dialog and closes it. CameraSource and
 * IntProperty look past the engine at the GStreamer element itself, to see whether a setting
 * really arrived there.
 */
#include "CaptureTestSupport.h"
#include "DevicePropertyDialog.h"
#include "ElementCameraControls.h"
#include "FormatPropertyDialog.h"
#include "VirtualDevices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Runs action on the modal dialog once it is open, then closes it with bAccept.
template <typename TDialog>
void OnModalDialog(std::function<void(TDialog&)> action, bool bAccept)
{
    // The zero timer waits for an event loop, which has to be the dialog's own for the dialog to
    // be up by then. The lambda owns action because this function has returned long before; what
    // action captures by reference must live until the blocking call ends.
    QTimer::singleShot(0, [action = std::move(action), bAccept] {
        auto* pDialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        // An ASSERT that fails inside action leaves only action, so the dialog is still closed and
        // the blocked call can return.
        action(*pDialog);
        bAccept ? pDialog->accept() : pDialog->reject();
    });
}

int IntProperty(GstElement* pElement, const char* name)
{
    int nValue = 0;
    // g_object_get writes through the pointer by the property's own type, so name must be an int
    // property; nullptr ends the list.
    g_object_get(pElement, name, &nValue, nullptr);
    return nValue;
}

// The camera source of the "Video Capture" bin.
CGstElementPtr CameraSource(CCaptureEngine& engine)
{
    CGstElementPtr pCapture(gst_bin_get_by_name(GST_BIN(engine.GetGraph()), "Video Capture"));
    GstIterator* pSources = gst_bin_iterate_sources(GST_BIN(pCapture.get()));
    GValue item = G_VALUE_INIT;
    CGstElementPtr pSource;
    if (gst_iterator_next(pSources, &item) == GST_ITERATOR_OK)
    {
        // The value's reference goes with g_value_unset, so the pointer takes one of its own
        // first. With no source in the bin it stays null.
        pSource.reset(GST_ELEMENT(g_value_dup_object(&item)));
        g_value_unset(&item);
    }
    gst_iterator_free(pSources);
    return pSource;
}
}

TEST(CaptureDialogs, ElementControlsListTheCamerasOwnSettings)
{
    UseVirtualDevicesOnly(true);
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    const CGstElementPtr pSource = CameraSource(fixture.m_engine);
    ASSERT_TRUE(pSource);
    CElementCameraControls controls(pSource.get());
    const std::vector<CCameraControl> list = controls.List();
    // Settings every source has (name, block size, …) and text settings are left out.
    ASSERT_EQ(list.size(), 2u);
    // Names are compared with the nicks the element itself declares, so the test does not depend
    // on their wording.
    const auto nickOf = [&](const char* property) {
        return QString::fromUtf8(
            g_param_spec_get_nick(g_object_class_find_property(G_OBJECT_GET_CLASS(pSource.get()), property)));
    };
    EXPECT_EQ(list[0].strName, nickOf("brightness"));
    EXPECT_EQ(list[1].strName, nickOf("contrast"));
    const CCameraControl& brightness = list[0];
    EXPECT_EQ(brightness.kind, CCameraControl::EKind::Integer);
    EXPECT_LT(brightness.nMinimum, brightness.nMaximum);
    EXPECT_EQ(brightness.nValue, IntProperty(pSource.get(), "brightness"));
    EXPECT_TRUE(controls.Set(brightness.nId, brightness.nMinimum));
    EXPECT_EQ(IntProperty(pSource.get(), "brightness"), brightness.nMinimum);
    // One past the maximum must be refused, not clamped: the property still has the minimum set
    // just before.
    EXPECT_FALSE(controls.Set(brightness.nId, brightness.nMaximum + 1)) << "out of range is refused";
    EXPECT_EQ(IntProperty(pSource.get(), "brightness"), brightness.nMinimum);
    EXPECT_FALSE(controls.Set(99, 0));
}

TEST(CaptureDialogs, DevicePropertyPagesChangeTheCameraLive)
{
    CPreviewFixture fixture;
    // No OnModalDialog is queued here: the call has to fail before it opens a dialog, or it would
    // wait for one to be closed.
    EXPECT_EQ(fixture.m_engine.ShowDevicePropertyPages(&fixture.m_host), CaptureFailed) << "no camera yet";
    ASSERT_TRUE(fixture.Start());
    const CGstElementPtr pSource = CameraSource(fixture.m_engine);
    const int nBefore = IntProperty(pSource.get(), "brightness");
    QPoint dialogPlace;
    int nPointSize = 0;
    OnModalDialog<CDevicePropertyDialog>(
        [&](CDevicePropertyDialog& dialog) {
            dialogPlace = dialog.pos() - fixture.m_host.mapToGlobal(QPoint(0, 0));
            nPointSize = dialog.font().pointSize();
            auto* pSlider = qobject_cast<QSlider*>(dialog.GetControlWidget(0));
            ASSERT_NE(pSlider, nullptr);
            EXPECT_EQ(pSlider->value(), nBefore);
            pSlider->setFocus();
            pSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        },
        false);
    EXPECT_EQ(fixture.m_engine.ShowDevicePropertyPages(&fixture.m_host), CaptureOk);
    EXPECT_GT(IntProperty(pSource.get(), "brightness"), nBefore) << "changes apply at once, also on Close";
    EXPECT_EQ(dialogPlace, QPoint(30, 30));
    EXPECT_GE(nPointSize, CCaptureDialog::MinimumPointSize);
}

TEST(CaptureDialogs, FormatPropertyPagesOfferTheCamerasFormats)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CCaptureEngine& engine = fixture.m_engine;
    QStringList entries;
    int nSelected = -1;
    OnModalDialog<CFormatPropertyDialog>(
        [&](CFormatPropertyDialog& dialog) {
            for (int nRow = 0; nRow < dialog.GetList()->count(); ++nRow)
                entries << dialog.GetList()->item(nRow)->text();
            // Read before the row is changed; the move to row 1 is then rejected, so the format
            // must stay 640 wide.
            nSelected = dialog.GetList()->currentRow();
            dialog.GetList()->setCurrentRow(1);
        },
        false);
    EXPECT_EQ(engine.ShowFormatPropertyPages(&fixture.m_host), CaptureOk);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].startsWith("1920 × 1080")) << entries[0].toStdString();
    EXPECT_TRUE(entries[2].startsWith("640 × 480")) << entries[2].toStdString();
    EXPECT_EQ(nSelected, 2) << "the current format is selected";
    int nWidth = 0, nHeight = 0;
    std::int32_t nFrameTime = 0;
    engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
    EXPECT_EQ(nWidth, 640) << "Cancel keeps the format";

    // The same row again, now accepted: only the way of closing decides between 640 x 480 and 1280
    // x 720.
    OnModalDialog<CFormatPropertyDialog>([](CFormatPropertyDialog& dialog) { dialog.GetList()->setCurrentRow(1); },
                                         true);
    EXPECT_EQ(engine.ShowFormatPropertyPages(&fixture.m_host), CaptureOk);
    engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
    EXPECT_EQ(std::tuple(nWidth, nHeight, nFrameTime), std::tuple(1280, 720, 333333));
}

// The resolution buttons' path: stop, choose, rebuild, place in the same host, run.
TEST(CaptureDialogs, ReconfigureFormatRestartsThePreviewAtTheChosenSize)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CCaptureEngine& engine = fixture.m_engine;
    OnModalDialog<CFormatPropertyDialog>([](CFormatPropertyDialog& dialog) { dialog.GetList()->setCurrentRow(1); },
                                         true);
    ASSERT_EQ(engine.ReconfigureFormat(&fixture.m_host), CaptureOk);
    CVideoWindow* pWindow = engine.GetVideoWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->parentWidget(), &fixture.m_host);
    // 1280 x 720 fitted into the 640 x 480 host.
    EXPECT_EQ(pWindow->geometry(), QRect(0, 60, 640, 359));
    int nWidth = 0, nHeight = 0;
    BitmapInfoHeader header;
    // Frames of the rebuilt graph may arrive only some time after the call, so the format and a
    // copied frame are both waited for before the size is compared.
    ASSERT_TRUE(WaitFor([&] {
        return engine.GetFrameFormat(nWidth, nHeight, header) == CaptureOk && engine.CopyCurrentFrame();
    }));
    EXPECT_EQ(std::pair(nWidth, nHeight), std::pair(1280, 720));

    ASSERT_EQ(engine.ReleaseGraph(), 1);
    // Without a graph there is nothing to reconfigure; no dialog is queued, so the call must
    // return before opening one.
    EXPECT_EQ(engine.ReconfigureFormat(&fixture.m_host), CaptureNoObject);
}

// A camera at a V4L2 node is steered through V4L2 whatever element streams it; a node that
// cannot be opened offers no controls.
TEST(CaptureDialogs, CamerasAtAV4l2NodeUseV4l2Controls)
{
    CPreviewFixture fixture;
    const std::string node = "/dev/video-talwick-test-missing";
    ASSERT_TRUE(CVirtualDevices::AddCamera(node, "USB camera"));
    CCaptureEngine& engine = fixture.m_engine;
    engine.EnumVideoDevices();
    const int nIndex = engine.FindVideoDevice(QString::fromStdString(node));
    ASSERT_GE(nIndex, 0) << "a /dev path without a by-id link is its own identity";
    engine.CreateGraph();
    ASSERT_EQ(engine.SelectVideoDevice(nIndex), CaptureOk);
    // The node does not exist, so V4L2 cannot open it and no dialog may appear. The document
    // camera below does get its dialog, which is why one is queued there.
    EXPECT_EQ(engine.ShowDevicePropertyPages(&fixture.m_host), CaptureNoControls);
    ASSERT_EQ(engine.SelectVideoDevice(engine.FindVideoDevice(kDocumentCameraPath)), CaptureOk);
    OnModalDialog<CDevicePropertyDialog>([](CDevicePropertyDialog&) {}, false);
    EXPECT_EQ(engine.ShowDevicePropertyPages(&fixture.m_host), CaptureOk);
    // The camera was added through a static call, not in the fixture, so it has to be taken out
    // again or tests later in the same run could find it.
    CVirtualDevices::RemoveCamera(node);
}
