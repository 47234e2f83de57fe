// The camera dialogs over the virtual cameras: they open without a modal loop of their own,
// the picture runs on behind them, and only an accepted new format rebuilds the picture.

#include "AppSettings.h"
#include "CameraSettings.h"
#include "CaptureEngine.h"
#include "CaptureSession.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "DevicePropertyDialog.h"
#include "ElementCameraControls.h"
#include "FormatPropertyDialog.h"
#include "UiTestSupport.h"
#include "UserNotice.h"
#include "VideoWindow.h"
#include "VirtualDevices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The shown dialog of that class, or null.
template <typename TDialog>
TDialog* FindOpenDialog()
{
    // A dialog with a parent is still a top-level widget, so it is found here. The visibility test
    // matters because a closed dialog stays in this list until its deferred deletion has run.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<TDialog*>(pWidget); pDialog && pDialog->isVisible())
            return pDialog;
    }
    return nullptr;
}

// True when the closed dialog deleted itself. Its deletion waits for the program's event
// loop, which a test does not run: the test hands it over here.
bool IsDeleted(const QPointer<QDialog>& pDialog)
{
    // Delivers the pending deferred deletions of all objects, not just this dialog's, and leaves
    // other kinds of posted events queued. The QPointer turns null once the dialog is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pDialog.isNull();
}

// The property must be a plain int, because g_object_get writes through the pointer by the
// property's own type. For an unknown name GLib logs a warning and the result stays 0.
int IntProperty(GstElement* pElement, const char* name)
{
    int nValue = 0;
    g_object_get(pElement, name, &nValue, nullptr);
    return nValue;
}

// The camera source of the "Video Capture" bin.
CGstElementPtr CameraSource(CCaptureEngine& engine)
{
    // gst_bin_get_by_name hands its caller a reference, which goes to the smart pointer.
    CGstElementPtr pCapture(gst_bin_get_by_name(GST_BIN(engine.GetPipeline()), "Video Capture"));
    GstIterator* pSources = gst_bin_iterate_sources(GST_BIN(pCapture.get()));
    GValue item = G_VALUE_INIT;
    CGstElementPtr pSource;
    if (gst_iterator_next(pSources, &item) == GST_ITERATOR_OK) {
        // The duplicate is a reference of its own, so the element outlives both the unset of item
        // and the teardown of the pipeline. DevicePropertyPagesChangeTheCameraLive relies on that
        // when it reads the brightness after ReleasePipeline. If the iterator yields nothing, the
        // returned pointer is empty.
        pSource.reset(GST_ELEMENT(g_value_dup_object(&item)));
        g_value_unset(&item);
    }
    gst_iterator_free(pSources);
    return pSource;
}

GstState PipelineState(CCaptureEngine& engine)
{
    GstState state = GST_STATE_NULL;
    // A timeout of 0 does not wait for a state change in progress: the result is the state at this
    // moment.
    gst_element_get_state(engine.GetPipeline(), &state, nullptr, 0);
    return state;
}

CCaptureFormat CurrentFormat(const CCaptureEngine& engine)
{
    CCaptureFormat format;
    engine.GetCaptureFormat(format.nWidth, format.nHeight, format.nFrameTime);
    return format;
}

// The size of the frames the picture is connected for, once a frame has arrived at it.
std::pair<int, int> WaitForFrameSize(CCaptureEngine& engine)
{
    int nWidth = 0;
    int nHeight = 0;
    BitmapInfoHeader header;
    // The copy is tried once the format is known, and it must succeed too: a connected format
    // alone does not prove that a frame has come through. If GetFrameFormat never fills the sizes,
    // the result stays 0 x 0 and the caller's comparison fails.
    WaitFor([&] { return engine.GetFrameFormat(nWidth, nHeight, header) == CaptureOk && engine.GetFrames().CopyCurrentFrame(); });
    return {nWidth, nHeight};
}

// Runs the dialogs against an engine whose picture sits in m_host, a plain shown widget. Tests
// call Start() when they need a running picture and then open a dialog; FormatChanged signals are
// counted in m_nRestarts, which tells a rebuilt picture from an untouched one.
class CaptureDialogs : public testing::Test
{
protected:
    CaptureDialogs()
    {
        PlugCamera(kDocumentCameraPath, true);
        m_host.resize(640, 480);
        m_host.show();
    }
    // Runs before the members are destroyed, so the pipeline goes while the host widget still
    // exists.
    ~CaptureDialogs() override { m_engine.ReleasePipeline(); }

    void SetUp() override
    {
        QObject::connect(&m_engine.GetSession(), &CCaptureSession::FormatChanged, &m_host, [this] { ++m_nRestarts; });
    }

    // The document camera at 640 x 480, running in the shown host.
    bool Start()
    {
        // The steps depend on each other and stop at the first failure: the host must be on the
        // screen before the preview starts in it, and a frame must have arrived before a test may
        // claim that the picture runs.
        return QTest::qWaitForWindowExposed(&m_host)
            && StartTestPreview(m_engine, kDocumentCameraName, &m_host) == CaptureOk
            && WaitForVideoFrame(m_engine, &m_host);
    }

    // Opens the format dialog as the resolution buttons do; the call must return with the
    // dialog shown: the program's own code goes on while the user looks at it.
    CFormatPropertyDialog* OpenFormatDialog()
    {
        // Counts from here, so a test that opens several dialogs checks the restarts of the latest
        // one.
        m_nRestarts = 0;
        ChooseCameraFormat(m_engine, &m_host);
        // Can be null after the failed expectation, so callers assert on the result before using
        // it.
        auto* pDialog = FindOpenDialog<CFormatPropertyDialog>();
        EXPECT_NE(pDialog, nullptr) << "the call returned while the dialog is open";
        return pDialog;
    }

    // The notice belongs to a program-wide instance and outlasts a test. A test that expects no
    // new notice therefore compares with the text read beforehand.
    std::string LastNotice() const { return CUserNotice::Instance().GetLastText().toStdString(); }

    // Declared before the engine and so destroyed after it: the widget that holds the picture
    // outlives the engine that draws there.
    QWidget m_host;
    CCaptureEngine m_engine;
    int m_nRestarts = 0;    // pictures restarted at a new format
};

TEST_F(CaptureDialogs, ElementControlsListTheCamerasOwnSettings)
{
    ASSERT_TRUE(Start());
    const CGstElementPtr pSource = CameraSource(m_engine);
    ASSERT_TRUE(pSource);
    // Built on the raw pointer; pSource holds a reference for the whole test.
    CElementCameraControls controls(pSource.get());
    const std::vector<CCameraControl> list = controls.List();
    // Settings every source has (name, block size, …) and text settings are left out.
    ASSERT_EQ(list.size(), 2u);
    // The label shown to the user is the nick from the element's property description, not the
    // property name. Reading it from the element's class keeps the expected text tied to the
    // element.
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
    // The id comes from the list entry, which ties List() and Set() together. The value is read
    // back from the element itself, not from the controls object.
    EXPECT_TRUE(controls.Set(brightness.nId, brightness.nMinimum));
    EXPECT_EQ(IntProperty(pSource.get(), "brightness"), brightness.nMinimum);
    EXPECT_FALSE(controls.Set(brightness.nId, brightness.nMaximum + 1)) << "out of range is refused";
    EXPECT_EQ(IntProperty(pSource.get(), "brightness"), brightness.nMinimum);
    // An id that was not listed is refused.
    EXPECT_FALSE(controls.Set(99, 0));
}

TEST_F(CaptureDialogs, DevicePropertyPagesChangeTheCameraLive)
{
    // Asked before Start(), so the engine has no camera yet: a notice takes the place of the
    // dialog.
    ShowCameraSettings(m_engine, &m_host);
    EXPECT_EQ(FindOpenDialog<CDevicePropertyDialog>(), nullptr) << "no camera yet";
    EXPECT_EQ(LastNotice(), "Camera settings: no camera is in use");
    ASSERT_TRUE(Start());
    const CGstElementPtr pSource = CameraSource(m_engine);
    // Read before the dialog opens, as the reference for the slider's first value and for the step
    // up and back below.
    const int nBefore = IntProperty(pSource.get(), "brightness");
    ShowCameraSettings(m_engine, &m_host);
    QPointer<QDialog> pDialog = FindOpenDialog<CDevicePropertyDialog>();
    ASSERT_TRUE(pDialog) << "the call returned while the dialog is open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDialog));
    // The dialog opens 30 pixels right of and below the host's top left corner, measured in screen
    // coordinates.
    EXPECT_EQ(pDialog->pos() - m_host.mapToGlobal(QPoint(0, 0)), QPoint(30, 30));
    EXPECT_GE(pDialog->font().pointSize(), CCaptureDialog::MinimumPointSize);
    EXPECT_EQ(pDialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_host)) << "the picture runs behind the dialog";

    // Control 0 is expected to be the brightness, the first entry of the list; the comparison with
    // nBefore below would expose another order.
    auto* pSlider = qobject_cast<QSlider*>(static_cast<CDevicePropertyDialog*>(pDialog.data())->GetControlWidget(0));
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSlider->value(), nBefore);
    pSlider->setFocus();
    // triggerAction moves the slider as a user's page step does, through its signals, so this
    // covers the path from the widget to the camera.
    pSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(IntProperty(pSource.get(), "brightness"), nBefore) << "changes apply at once";

    // A pipeline torn down behind the open dialog leaves its controls usable.
    m_engine.ReleasePipeline();
    // One page step down undoes the step up, which holds as long as the first step was not cut off
    // at the maximum. pSource still holds the element, so its value can be read without a
    // pipeline.
    pSlider->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(IntProperty(pSource.get(), "brightness"), nBefore);
    pDialog->reject();
    EXPECT_TRUE(IsDeleted(pDialog));
}

TEST_F(CaptureDialogs, FormatPropertyPagesOfferTheCamerasFormats)
{
    ASSERT_TRUE(Start());
    ChooseCameraFormat(m_engine, &m_host);
    QPointer<QDialog> pDialog = FindOpenDialog<CFormatPropertyDialog>();
    ASSERT_TRUE(pDialog);
    QListWidget* pList = static_cast<CFormatPropertyDialog*>(pDialog.data())->GetList();
    QStringList entries;
    for (int nRow = 0; nRow < pList->count(); ++nRow)
        entries << pList->item(nRow)->text();
    // The rows run from the largest size down, with the running 640 x 480 in the last one. Other
    // tests pick formats by these row numbers: row 1 is 1920 x 1080 and row 2 is 1280 x 720.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].startsWith("3840 × 2160")) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith("1920 × 1080")) << entries[1].toStdString();
    EXPECT_TRUE(entries[3].startsWith("640 × 480")) << entries[3].toStdString();
    EXPECT_EQ(pList->currentRow(), 3) << "the current format is selected";
    // Selects another format before rejecting, which shows that a changed selection has no effect
    // by itself.
    pList->setCurrentRow(2);
    pDialog->reject();
    EXPECT_EQ(CurrentFormat(m_engine).nWidth, 640) << "Cancel keeps the format";
    EXPECT_TRUE(IsDeleted(pDialog));

    // The first dialog has been deleted by now, so the search below can find just the new one.
    ChooseCameraFormat(m_engine, &m_host);
    auto* pSecond = FindOpenDialog<CFormatPropertyDialog>();
    ASSERT_NE(pSecond, nullptr);
    pSecond->GetList()->setCurrentRow(2);
    pSecond->accept();
    // Read straight after accept() with no wait: the new format is in force by the time the call
    // returns.
    const CCaptureFormat format = CurrentFormat(m_engine);
    EXPECT_EQ(std::tuple(format.nWidth, format.nHeight, format.nFrameTime), std::tuple(1280, 720, 333333));
}

// Nothing but an accepted new format touches the picture: it runs on, in the same window and
// pipeline, while the dialog is shown and after it is cancelled or confirmed unchanged.
TEST_F(CaptureDialogs, TheFormatDialogLeavesThePictureRunningUnlessANewFormatIsAccepted)
{
    ASSERT_TRUE(Start());
    const struct
    {
        const char* pszName;
        bool bAccept;
    } cases[] = {{"cancel", false}, {"the current format confirmed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A QPointer turns null when the window is destroyed, so a replacement that happened to
        // get the same address would still be noticed. The pipeline is held as a bare pointer and
        // serves for comparison alone.
        const QPointer<CVideoWindow> pWindow = m_engine.GetVideoWindow();
        GstElement* pGraph = m_engine.GetPipeline();
        const QPointer<QDialog> pDialog = OpenFormatDialog();
        ASSERT_TRUE(pDialog);
        // Several frames in a row, since a single one could have been under way already when the
        // dialog opened.
        for (int nFrame = 0; nFrame < 3; ++nFrame)
            EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_host)) << "frame " << nFrame << " behind the open dialog";
        EXPECT_EQ(PipelineState(m_engine), GST_STATE_PLAYING);
        EXPECT_EQ(m_engine.GetVideoWindow(), pWindow.data());

        // The selection is left alone, so accepting confirms the running 640 x 480 format, which
        // must count as no change.
        c.bAccept ? pDialog->accept() : pDialog->reject();
        EXPECT_TRUE(IsDeleted(pDialog));
        EXPECT_EQ(m_nRestarts, 0) << "nothing was restarted";
        ASSERT_FALSE(pWindow.isNull()) << "the same video window";
        EXPECT_EQ(m_engine.GetVideoWindow(), pWindow.data());
        EXPECT_EQ(m_engine.GetPipeline(), pGraph);
        EXPECT_EQ(PipelineState(m_engine), GST_STATE_PLAYING);
        EXPECT_EQ(CurrentFormat(m_engine).nWidth, 640);
        EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_host));
    }
}

// The resolution buttons' path: choose while the picture runs, then rebuild, place in the
// same host, run.
TEST_F(CaptureDialogs, AcceptedFormatRestartsThePreviewAtTheChosenSize)
{
    ASSERT_TRUE(Start());
    CFormatPropertyDialog* pDialog = OpenFormatDialog();
    ASSERT_NE(pDialog, nullptr);
    pDialog->GetList()->setCurrentRow(2);
    pDialog->accept();
    // Exactly one restart: the change must neither be missed nor rebuild the picture twice.
    ASSERT_EQ(m_nRestarts, 1);
    EXPECT_EQ(LastNotice().find("did not restart"), std::string::npos) << LastNotice();
    CVideoWindow* pWindow = m_engine.GetVideoWindow();
    ASSERT_NE(pWindow, nullptr);
    // The new window goes into the old host. The width sets the scale, 640 / 1280 = 0.5, which
    // makes the picture 360 high and puts its top at (480 - 360) / 2 = 60.
    EXPECT_EQ(pWindow->parentWidget(), &m_host);
    // 1280 x 720 fitted into the 640 x 480 host.
    EXPECT_EQ(pWindow->geometry(), QRect(0, 60, 640, 359));
    // Compares the frames that actually arrive, which a correct window size alone would not prove.
    EXPECT_EQ(WaitForFrameSize(m_engine), std::pair(1280, 720));
    EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_host));

    // With the pipeline gone there is no format to choose from: the same call opens no dialog and
    // leaves a notice.
    ASSERT_EQ(m_engine.ReleasePipeline(), 1);
    ChooseCameraFormat(m_engine, &m_host);
    EXPECT_EQ(FindOpenDialog<CFormatPropertyDialog>(), nullptr);
    EXPECT_NE(LastNotice().find("no picture is running"), std::string::npos) << LastNotice();
}

// A dialog outlives what it was opened for: a camera closed meanwhile is reported and not
// rebuilt, an engine gone meanwhile is not called at all.
TEST_F(CaptureDialogs, AFormatAcceptedAfterItsCameraOrEngineWentIsNotApplied)
{
    ASSERT_TRUE(Start());
    CFormatPropertyDialog* pDialog = OpenFormatDialog();
    ASSERT_NE(pDialog, nullptr);
    // Takes the camera away while the dialog is open, as closing the picture would.
    m_engine.ReleasePipeline();
    // A format other than the running one, so accepting asks for a real change and cannot pass as
    // unchanged.
    pDialog->GetList()->setCurrentRow(1);
    pDialog->accept();
    EXPECT_EQ(m_nRestarts, 0);
    EXPECT_NE(LastNotice().find("the camera was closed or changed"), std::string::npos) << LastNotice();
    EXPECT_EQ(m_engine.GetPipeline(), nullptr) << "nothing was rebuilt";

    // A separate engine on the heap, so that it can be destroyed while its dialog stays open. Its
    // session is not connected to m_nRestarts.
    auto pEngine = std::make_unique<CCaptureEngine>();
    ASSERT_EQ(StartTestPreview(*pEngine, kDocumentCameraName, &m_host), CaptureOk);
    ChooseCameraFormat(*pEngine, &m_host);
    const QPointer<CFormatPropertyDialog> pOrphan = FindOpenDialog<CFormatPropertyDialog>();
    ASSERT_TRUE(pOrphan);
    // The dialog must survive this: it is used again below, and the host is still there.
    pEngine.reset();
    // Read after the engine is gone, so a notice from its destruction would not be mistaken for
    // one caused by accept().
    const std::string strBefore = LastNotice();
    pOrphan->GetList()->setCurrentRow(1);
    pOrphan->accept();
    EXPECT_EQ(LastNotice(), strBefore) << "nothing is left to hear it";
    EXPECT_TRUE(IsDeleted(pOrphan.data()));
}

// A camera at a V4L2 node is steered through V4L2 whatever element streams it; a node that
// cannot be opened offers no controls.
TEST_F(CaptureDialogs, CamerasAtAV4l2NodeUseV4l2Controls)
{
    // No such device node is expected to exist, so opening it fails and the camera has no controls
    // to offer.
    const std::string node = "/dev/video-talwick-test-missing";
    ASSERT_TRUE(CVirtualDevices::AddCamera(node, "USB camera"));
    // The camera was added after the engine was created, so the devices are listed anew before the
    // search by path.
    m_engine.EnumVideoDevices();
    const int nIndex = m_engine.FindVideoDevice(QString::fromStdString(node));
    ASSERT_GE(nIndex, 0) << "a /dev path without a by-id link is its own identity";
    m_engine.CreatePipeline();
    // Selecting the camera is enough here: the settings are asked for without a preview being
    // built.
    ASSERT_EQ(m_engine.SelectVideoDevice(nIndex), CaptureOk);
    ShowCameraSettings(m_engine, &m_host);
    EXPECT_EQ(FindOpenDialog<CDevicePropertyDialog>(), nullptr);
    EXPECT_EQ(LastNotice(), "The camera USB camera has no settings to change");
    // The same engine with the document camera opens the dialog, which shows that the refusal
    // above came from the node and not from the missing preview.
    ASSERT_EQ(m_engine.SelectVideoDevice(m_engine.FindVideoDevice(kDocumentCameraPath)), CaptureOk);
    ShowCameraSettings(m_engine, &m_host);
    const QPointer<QDialog> pDialog = FindOpenDialog<CDevicePropertyDialog>();
    ASSERT_TRUE(pDialog);
    pDialog->reject();
    EXPECT_TRUE(IsDeleted(pDialog));
    // The virtual cameras are shared by the whole program; left in place, this one would turn up
    // in the lists of later tests.
    CVirtualDevices::RemoveCamera(node);
}

// The panels' format buttons: the new size runs in the picture area and the status says so;
// a change that cannot be made is told.
class PanelFormatButtons : public testing::Test
{
protected:
    PanelFormatButtons()
    {
        // The global points into this fixture: it is set before a test creates a panel and cleared
        // in the destructor, because m_settings ends with the fixture.
        g_pSettings = &m_settings;
        m_settings.m_nDefault3DMode = 3;
        PlugCamera(kDocumentCameraPath, true);
        PlugStereoCamera(kStereoCameraPath, true);
        m_picture.resize(640, 480);
        m_picture.show();
    }
    ~PanelFormatButtons() override
    {
        // Panels first, then the pipeline, then the settings, so what a panel was given is still
        // there while its window closes. A test may have opened one panel, none, or closed it
        // already, hence the check. The casts give the list one common type.
        for (CDialogBase* pPanel : {static_cast<CDialogBase*>(&m_panel2D), static_cast<CDialogBase*>(&m_panel3D)}) {
            if (pPanel->IsCreated())
                pPanel->DestroyWindow();
        }
        m_engine.ReleasePipeline();
        g_pSettings = nullptr;
    }

    // Creates the panel's window under m_owner before handing it the engine. The returned base
    // reference lets a test drive both panels with the same code.
    CDialogBase& Open(bool b3D)
    {
        CDialogBase& panel = b3D ? static_cast<CDialogBase&>(m_panel3D) : static_cast<CDialogBase&>(m_panel2D);
        EXPECT_TRUE(panel.Create(&m_owner));
        b3D ? m_panel3D.SetEngine(&m_engine) : m_panel2D.SetEngine(&m_engine);
        return panel;
    }

    // Declared first, so it is set up before the other members and removed after them.
    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    QWidget m_owner;
    QWidget m_picture;
    CCaptureEngine m_engine;
    CDialog2D m_panel2D;
    CDialog3D m_panel3D;
};

TEST_F(PanelFormatButtons, ANewSizeRestartsThePictureAndTheStatusShowsIt)
{
    const struct
    {
        const char* pszCamera;
        bool b3D;
        int nFormatButton;
        int nStatus;
        const char* pszEntry;    // the new format's entry in the dialog
        const char* pszStatus;   // the status at the new format
    } cases[] = {
        {kDocumentCameraName, false, CDialog2D::IDC_FORMAT, CDialog2D::IDC_STATUS, "1280 × 720", "1280 * 720  JPG / ASF"},
        // A stereo camera's format is that of one eye.
        {kStereoCameraName, true, CDialog3D::IDC_FORMAT, CDialog3D::IDC_STATUS, "1280 × 960", "1280 * 960  JPG / ASF"},
    };
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCamera);
        CDialogBase& panel = Open(c.b3D);
        ASSERT_EQ(StartTestPreview(m_engine, c.pszCamera, &m_picture), CaptureOk);
        ASSERT_TRUE(WaitForVideoFrame(m_engine, &m_picture));
        // The panel was opened before the preview started, so the text is refreshed by hand to get
        // a known starting point.
        c.b3D ? m_panel3D.UpdateStatusText() : m_panel2D.UpdateStatusText();
        ASSERT_EQ(panel.GetDlgItemText(c.nStatus).toStdString(), "640 * 480  JPG / ASF");

        // Sends the button's command directly to the panel, without a mouse click.
        panel.OnCommand(c.nFormatButton);
        const QPointer<CFormatPropertyDialog> pDialog = FindOpenDialog<CFormatPropertyDialog>();
        ASSERT_TRUE(pDialog) << "the button returned with the dialog open";
        EXPECT_EQ(pDialog->parentWidget(), &m_owner) << "owned by the panel's parent";
        EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_picture)) << "the picture runs behind the dialog";
        QListWidget* pList = pDialog->GetList();
        // Matches the beginning, because an entry's text may go on after the size. Exactly one hit
        // is required, so the choice is unambiguous.
        const QList<QListWidgetItem*> found = pList->findItems(QString::fromUtf8(c.pszEntry), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        pList->setCurrentItem(found[0]);
        pDialog->accept();

        // UpdateStatusText is not called again here: the panel must have refreshed its status by
        // itself while accept() ran.
        EXPECT_EQ(panel.GetDlgItemText(c.nStatus).toStdString(), c.pszStatus);
        EXPECT_TRUE(WaitForVideoFrame(m_engine, &m_picture)) << "the picture runs at the new size";
        EXPECT_TRUE(IsDeleted(pDialog.data()));
        // Closes the panel before its engine loses the pipeline and leaves both ready for the next
        // case, which uses the other panel with the same engine.
        panel.DestroyWindow();
        m_engine.ReleasePipeline();
    }
}

TEST_F(PanelFormatButtons, AChangeThatCannotBeMadeIsTold)
{
    CDialogBase& panel = Open(false);
    // First failure: the button is pressed with no pipeline, so the notice takes the place of the
    // dialog.
    panel.OnCommand(CDialog2D::IDC_FORMAT);
    EXPECT_EQ(FindOpenDialog<CFormatPropertyDialog>(), nullptr);
    QString strText = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(strText.startsWith(QStringLiteral("Format not changed"))) << strText.toStdString();
    EXPECT_TRUE(strText.contains(QStringLiteral("no picture is running"))) << strText.toStdString();

    ASSERT_EQ(StartTestPreview(m_engine, kDocumentCameraName, &m_picture), CaptureOk);
    panel.OnCommand(CDialog2D::IDC_FORMAT);
    CFormatPropertyDialog* pDialog = FindOpenDialog<CFormatPropertyDialog>();
    ASSERT_NE(pDialog, nullptr);
    // Second failure: the dialog opened properly, but the picture is closed before the choice is
    // accepted. The notice begins the same way and gives a different reason.
    m_engine.ReleasePipeline();
    pDialog->GetList()->setCurrentRow(1);
    pDialog->accept();
    strText = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(strText.startsWith(QStringLiteral("Format not changed"))) << strText.toStdString();
    EXPECT_TRUE(strText.contains(QStringLiteral("closed"))) << strText.toStdString();
}

} // namespace
