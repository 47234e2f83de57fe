/*
 * Runs the real program once per Run and gives the scenario its means to act on it and wait. The
 * constructor turns the environment, the saved settings and the virtual cameras to the test's own
 * state before any Run. Run then polls with a timer from inside the program's event loop, lends
 * the window to the scenario through m_pDlg and closes it afterwards. Helpers that read m_pDlg
 * work only during a scenario, since it is null before and after.
 */
#include "EndToEndTest.h"

#include "AppSettings.h"
#include "MainWindowControls.h"
#include "MainWindowLink.h"
#include "MediaLibrary.h"
#include "TalwickApplication.h"
#include "VideoWindow.h"
#include "VirtualDevices.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace {

CTalwickApplication& Application()
{
    // main makes the application object of the tests' process a CTalwickApplication.
    return *static_cast<CTalwickApplication*>(QCoreApplication::instance());
}

// The time a dialog has to close after the test answered it.
constexpr int kAnswerTimeoutMs = 10000;

// True for an empty list. Each id must exist in the panel, because the item is used without a null
// check.
bool AllEnabled(const CDialogBase& panel, std::initializer_list<int> ids)
{
    for (const int nId : ids) {
        if (!panel.GetDlgItem(nId)->isEnabled())
            return false;
    }
    return true;
}

} // namespace

// The paths build on m_files, which the class declares before them, and the previous environment
// is read here before the body overwrites it.
EndToEndTest::EndToEndTest()
    : m_captureFolder(m_files.path() + "/Captures")
    , m_dataHome(m_files.path() + "/data")
    , m_previousHome(qgetenv("HOME"))
    , m_previousDataHome(qgetenv("XDG_DATA_HOME"))
{
    // The trash of a file goes to the data home only when the file lies on the home's file
    // system: both are in the test's own folder.
    QDir().mkpath(m_captureFolder);
    QDir().mkpath(m_files.path() + "/home");
    QDir().mkpath(m_dataHome);
    qputenv("HOME", QFile::encodeName(m_files.path() + "/home"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));

    CAppSettings settings;
    settings.folder = QFile::encodeName(m_captureFolder).toStdString();
    settings.SaveSettings();

    // The cameras in a known order, whatever the test before did to them.
    PlugCamera(kDocumentCameraPath, false);
    PlugStereoCamera(kStereoCameraPath, false);
    // Plugged only after both are out, so that a camera left in by an earlier test cannot keep its
    // old place.
    PlugCamera(kDocumentCameraPath, true);
    PlugStereoCamera(kStereoCameraPath, true);
}

EndToEndTest::~EndToEndTest()
{
    m_pDialogWatch.reset();
    qputenv("HOME", m_previousHome);
    // An empty value stands for unset as well, so the variable is removed rather than set to
    // nothing.
    if (m_previousDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previousDataHome);
}

CDialogBase* ShownWindow(int nTemplateId)
{
    // Qt also returns hidden windows and widgets of other classes, hence the cast and the
    // visibility check; the first match wins.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pDialog = qobject_cast<CDialogBase*>(pWidget);
        if (pDialog && pDialog->GetTemplateId() == nTemplateId && pDialog->IsCreated() && pDialog->isVisible())
            return pDialog;
    }
    return nullptr;
}

void EndToEndTest::Run(const std::function<void()>& scenario)
{
    bool bScenarioRan = false;
    // The scenario starts from the main window's modal run, once the window is up.
    QTimer start;
    start.setInterval(20);
    QObject::connect(&start, &QTimer::timeout, [&] {
        auto* pDlg = dynamic_cast<CMainWindow*>(GetMainWindow());
        if (!pDlg || !pDlg->IsCreated() || !pDlg->isVisible())
            return;
        // Stopped before the scenario, whose waits run the event loop: another tick would start
        // the scenario again inside itself.
        start.stop();
        m_pDlg = pDlg;
        bScenarioRan = true;
        if (QTest::qWaitForWindowExposed(pDlg))
            scenario();
        else
            ADD_FAILURE() << "the main window was not shown";
        // Reached even when an ASSERT in the scenario fails, since that leaves only the scenario's
        // lambda; InitInstance can then return.
        Quit();
    });
    start.start();
    // Blocks until the program's window is done; the scenario runs inside this call.
    Application().InitInstance();
    start.stop();
    m_pDlg = nullptr;
    m_pDialogWatch.reset();
    EXPECT_TRUE(bScenarioRan) << "the main window never ran";
    EXPECT_EQ(GetMainWindow(), nullptr);
    EXPECT_EQ(g_pSettings, nullptr) << "the settings were saved and deleted";
}

void EndToEndTest::Quit()
{
    // Through the window system, as the close button's request comes.
    if (m_pDlg && m_pDlg->IsCreated() && m_pDlg->windowHandle())
        m_pDlg->windowHandle()->close();
}

// A failed ASSERT leaves only this function: the test is marked failed, but the caller goes on
// without the click.
void EndToEndTest::Click(QWidget* pControl)
{
    ASSERT_NE(pControl, nullptr);
    ASSERT_TRUE(pControl->isVisible() && pControl->isEnabled()) << pControl->metaObject()->className();
    ClickAt(pControl, pControl->rect().center());
}

void EndToEndTest::ClickAt(QWidget* pWidget, QPoint position, Qt::KeyboardModifiers modifiers)
{
    QWidget* pWindow = pWidget->window();
    // The event goes to the window, so the point is mapped from the widget: (5, 5) in a control
    // placed at (10, 20) of its window becomes (15, 25).
    QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, modifiers, pWidget->mapTo(pWindow, position));
}

void EndToEndTest::Press(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers)
{
    pTarget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(pTarget->window()->windowHandle(), static_cast<Qt::Key>(nKey), modifiers);
}

bool EndToEndTest::WaitForFrame(int nMilliseconds)
{
    return WaitForVideoFrame(m_pDlg->m_engine, nullptr, nMilliseconds);
}

QImage EndToEndTest::GrabPicture() const
{
    CVideoWindow* pWindow = m_pDlg->m_engine.GetVideoWindow();
    if (!pWindow || !pWindow->isVisible())
        return {};
    return pWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage EndToEndTest::WaitForPicture(const std::function<bool(const QImage&)>& condition, bool& bSatisfied,
                                    int nMilliseconds)
{
    QImage picture;
    bSatisfied = WaitFor(
        [&] {
            picture = GrabPicture();
            // The condition never gets a null picture, which is what GrabPicture gives while no
            // video window is visible.
            return !picture.isNull() && condition(picture);
        },
        nMilliseconds);
    return picture;
}

QString EndToEndTest::CurrentCamera() const
{
    QString strDisplay;
    QString strFriendly;
    m_pDlg->m_engine.GetVideoDeviceName(m_pDlg->m_engine.GetCurrentVideoDevice(), strDisplay, strFriendly);
    return strDisplay;
}

bool EndToEndTest::Is2DReady() const
{
    return m_pDlg->GetModes().GetMode() == 0 && m_pDlg->m_p2DPanel->isVisible() && AllEnabled(*m_pDlg->m_p2DPanel, k2DButtons);
}

bool EndToEndTest::Is3DReady() const
{
    return m_pDlg->GetModes().GetMode() == 1 && m_pDlg->m_p3DPanel->isVisible() && AllEnabled(*m_pDlg->m_p3DPanel, k3DButtons);
}

QListWidget* EndToEndTest::List() const
{
    return m_pDlg->GetDlgItemAs<QListWidget>(IDC_FILELIST);
}

bool EndToEndTest::WaitForListing(int nCount)
{
    return WaitFor([&] {
        // The list passes through smaller counts while it fills, so a wait for 1 could end on the
        // way to 3 if the worker were not asked too. Names are not compared: a finished listing
        // that already has nCount entries satisfies this at once.
        return !Library().IsWorkerRunning() && List()->count() == nCount
            && Library().GetFileNames().size() == static_cast<size_t>(nCount);
    });
}

QStringList EndToEndTest::ListedNames() const
{
    QStringList names;
    for (int i = 0; i < List()->count(); ++i)
        names.append(List()->item(i)->toolTip());
    return names;
}

QStringList EndToEndTest::FilesIn(const QString& folder, const QString& strSuffix)
{
    return QDir(folder).entryList({"*" + strSuffix}, QDir::Files, QDir::Name);
}

// Returns at once, so call it before the action that opens the dialog. A second call replaces a
// watch still waiting.
void EndToEndTest::AnswerNextDialog(const std::function<void(QWidget*)>& answer, int nMilliseconds)
{
    m_pDialogWatch = std::make_unique<QTimer>();
    m_pDialogWatch->setInterval(50);
    const QDeadlineTimer deadline(nMilliseconds);
    QObject::connect(m_pDialogWatch.get(), &QTimer::timeout, [this, answer, deadline] {
        QWidget* pDialog = QApplication::activeModalWidget();
        // The main window is itself run modally, so it is the active modal widget while nothing
        // lies over it.
        if (pDialog && pDialog != m_pDlg && pDialog->isVisible()) {
            // Stopped first, so that an answer that runs the event loop is not given twice.
            m_pDialogWatch->stop();
            // A dialog that is not run modally may be gone once answered.
            const QPointer<QWidget> pAnswered(pDialog);
            answer(pDialog);
            if (!pAnswered)
                return;
            // An answer that did not close the dialog must not leave the test waiting.
            QTimer::singleShot(kAnswerTimeoutMs, pDialog, [pDialog] {
                // The dialog is also the context of this single shot, so Qt drops the call if the
                // dialog is destroyed earlier.
                if (pDialog->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open after the answer";
                    pDialog->close();
                }
            });
        } else if (deadline.hasExpired()) {
            // Running out of time records no failure here; the scenario's own checks have to
            // notice that no dialog came.
            m_pDialogWatch->stop();
        }
    });
    m_pDialogWatch->start();
}
