// Recording in 3D mode with the stereo camera: a file of the recorded length, and a file
// kept whole when the camera is pulled out in the middle of a recording.

#include "CaptureSession.h"
#include "Dialog3D.h"
#include "EndToEndTest.h"
#include "MainWindowControls.h"
#include "MediaProbe.h"
#include "VirtualDevices.h"

#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <string>

namespace {

// The recording is kept whole and readable: a video stream, as long as the recording ran: at
// least the time between the start and the stop commands, at most the time from the start
// command's beginning to the moment the recording surely ended (a busy machine may take a while
// to carry out a command, and the sound records on meanwhile).
void ExpectPlayable(const QString& path, double dShortest, double dLongest)
{
    const CMediaInfo info = ProbeMediaFile(path.toStdString());
    ASSERT_TRUE(info.bRead) << path.toStdString();
    EXPECT_EQ(info.CountStreams("video"), 1);
    EXPECT_GT(info.Stream("video").nFrames, 0);
    EXPECT_GE(info.dDuration, dShortest - 0.75) << path.toStdString();
    EXPECT_LE(info.dDuration, dLongest + 0.75) << path.toStdString();
    std::string errors;
    EXPECT_TRUE(DecodesCleanly(path.toStdString(), errors)) << errors;
}

// What is left of nMilliseconds since the timer started.
int RemainingMs(const QElapsedTimer& timer, int nMilliseconds)
{
    return static_cast<int>(std::max<qint64>(0, nMilliseconds - timer.elapsed()));
}

class RecordingTest : public EndToEndTest
{
protected:
    // 3D mode through its button, with the stereo camera's picture running.
    void Enter3D()
    {
        ASSERT_TRUE(WaitForFrame());
        Click(Control(IDC_MODE3D));
        ASSERT_TRUE(WaitFor([&] { return Is3DReady(); }));
        ASSERT_EQ(CurrentCamera().toStdString(), kStereoCameraPath);
        ASSERT_TRUE(WaitForFrame());
    }

    QString Recording() const
    {
        // The 3D panel names it ….asf, and the recording adds ".wmv" to whatever it is given.
        const QStringList recordings = FilesIn(m_captureFolder, ".asf.wmv");
        return recordings.size() == 1 ? m_captureFolder + "/" + recordings[0] : QString();
    }
};

TEST_F(RecordingTest, ThreeSecondsIn3DMode)
{
    double dRecorded = 0.0;
    double dAtMost = 0.0;
    Run([&] {
        Enter3D();
        QWidget* pRecord = Control3D(CDialog3D::IDC_RECORD);
        QElapsedTimer command;
        command.start();
        Click(pRecord);
        QElapsedTimer recording;
        recording.start();
        EXPECT_TRUE(WaitForFrame()) << "the picture runs on while recording";
        EXPECT_FALSE(Control3D(CDialog3D::IDC_DEVICE)->isEnabled()) << "no camera change while recording";
        ProcessEventsFor(RemainingMs(recording, 3000));
        EXPECT_NE(Dlg().m_p3DPanel->GetDlgItemText(CDialog3D::IDC_RECORDCLOCK).toStdString(), "00 : 00 : 00")
            << "the record clock counts";
        // The file ends where the stop command begins.
        dRecorded = static_cast<double>(recording.elapsed()) / 1000.0;
        Click(pRecord);
        dAtMost = static_cast<double>(command.elapsed()) / 1000.0;

        // The stop does not wait for the file; the button comes back once it is complete.
        ASSERT_TRUE(WaitFor([&] { return pRecord->isEnabled() && !Dlg().m_engine.GetSession().IsRecording(); }));
        const QStringList files = FilesIn(m_captureFolder, "");
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].endsWith(".asf.wmv")) << files[0].toStdString();
        ASSERT_TRUE(WaitForListing(1)) << "the media list shows the recording";
        EXPECT_EQ(ListedNames(), files);
        EXPECT_TRUE(WaitForFrame()) << "the preview runs again";
        EXPECT_TRUE(Is3DReady());
    });
    const QString path = Recording();
    ASSERT_FALSE(path.isEmpty());
    ExpectPlayable(path, dRecorded, dAtMost);
}

TEST_F(RecordingTest, ACameraPulledOutKeepsTheRecordingSoFar)
{
    double dRecorded = 0.0;
    double dAtMost = 0.0;
    Run([&] {
        Enter3D();
        QElapsedTimer command;
        command.start();
        Click(Control3D(CDialog3D::IDC_RECORD));
        QElapsedTimer recording;
        recording.start();
        ASSERT_TRUE(WaitForFrame());
        ProcessEventsFor(RemainingMs(recording, 2000));
        ASSERT_TRUE(CVirtualDevices::RemoveStereoCamera(kStereoCameraPath));
        dRecorded = static_cast<double>(recording.elapsed()) / 1000.0;

        // The program notices, ends the file and waits for a stereo camera.
        ASSERT_TRUE(WaitFor([&] { return Dlg().m_engine.HasVideoDevice() == 0; }));
        dAtMost = static_cast<double>(command.elapsed()) / 1000.0;
        EXPECT_EQ(Dlg().GetModes().GetMode(), 1);
        EXPECT_FALSE(Control3D(CDialog3D::IDC_CAPTURE)->isEnabled());
        EXPECT_FALSE(Recording().isEmpty()) << "the file stays";

        PlugStereoCamera(kStereoCameraPath, true);
        EXPECT_TRUE(WaitFor([&] { return Is3DReady(); })) << "the program recovers";
        EXPECT_TRUE(WaitForFrame()) << "the picture runs again";

        Press(List(), Qt::Key_F5);
        ASSERT_TRUE(WaitForListing(1));
        EXPECT_EQ(ListedNames(), FilesIn(m_captureFolder, ".asf.wmv"));
    });
    const QString path = Recording();
    ASSERT_FALSE(path.isEmpty());
    ExpectPlayable(path, dRecorded, dAtMost);
}

} // namespace
