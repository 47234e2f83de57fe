#include "CaptureFolderRecovery.h"
#include "CaptureTestSupport.h"
#include "MediaProbe.h"
#include "UserNotice.h"
#include "VirtualDeviceRegistry.h"
#include "VirtualDevices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/resource.h>

namespace
{
constexpr double RecordSeconds = 2.0;
constexpr double FramesPerSecond = 30.0;
constexpr std::int32_t FrameTime30 = 333333;

// The recording surfaces' calls around the running preview of the virtual camera, with the
// main window's handling of graph events and of a lost camera (hide, release).
class CRecordingFixture
{
public:
    // Without bMicrophone the virtual microphone is out while the fixture lives.
    explicit CRecordingFixture(bool bMicrophone = true)
        : m_bMicrophoneOut(!bMicrophone
                           && CVirtualDeviceRegistry::Instance().Unplug(kMicrophonePath, EVirtualDeviceKind::Microphone))
    {
        m_receiver.m_onDeviceLost = [this] {
            Engine().SetVideoHidden(true);
            Engine().ReleasePipeline();
        };
    }

    ~CRecordingFixture()
    {
        if (m_bMicrophoneOut)
            CVirtualDeviceRegistry::Instance().Plug(kMicrophonePath, kMicrophoneName, EVirtualDeviceKind::Microphone);
    }

    CCaptureEngine& Engine() { return m_preview.m_engine; }

    std::string PathOf(const char* fileName) const { return m_folder.filePath(fileName).toStdString(); }

    bool StartPreview(int nWidth = 640, int nHeight = 480)
    {
        const bool bStarted = m_preview.Start(0, nWidth, nHeight);
        Engine().SetEventWindow(&m_receiver);
        return bStarted;
    }

    // The 3D panel's record button; the result of BuildRecording.
    int StartRecording(const std::string& basePath)
    {
        CCaptureEngine& engine = Engine();
        engine.SetVideoHidden(true);
        engine.Stop();
        engine.RemoveCaptureChains();
        // A fixture without a microphone records without sound.
        static_cast<void>(engine.SelectAudioDevice(0));
        engine.SetRecordBaseName(QString::fromStdString(basePath));
        const int nResult = engine.BuildRecording();
        engine.PlaceVideoWindow(&m_preview.m_host, 0);
        ExpectNewPictures();
        engine.Run();
        m_recording.start();
        return nResult;
    }

    // Notes the end of the recording: the time it lasted on the clock is the most its file
    // may hold, whatever the machine managed meanwhile.
    void MarkEnd() { m_dRecordedSeconds = static_cast<double>(m_recording.elapsed()) / 1000.0; }
    double RecordedSeconds() const { return m_dRecordedSeconds; }

    // Waits until the picture beside the recording showed dSeconds of camera time.
    bool RecordFor(double dSeconds)
    {
        if (!m_preview.WaitForNewFrame())
            return false;
        const GstClockTime start = m_preview.m_newestPainted;
        const auto span = static_cast<GstClockTime>(dSeconds * GST_SECOND);
        return WaitFor([&] { return m_preview.m_newestPainted >= start + span; },
                       static_cast<int>(dSeconds * 1000) + 10000);
    }

    // The 3D panel's record button again: the pipeline is built afresh for the preview.
    void StopRecording()
    {
        MarkEnd();
        CCaptureEngine& engine = Engine();
        const int nIndex = engine.GetCurrentVideoDevice();
        engine.SetVideoHidden(true);
        int nWidth = 0, nHeight = 0;
        std::int32_t nFrameTime = 0;
        engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
        engine.Stop();
        engine.ReleasePipeline();
        engine.CreatePipeline();
        WatchVideoWindow();
        EXPECT_EQ(engine.SelectVideoDevice(nIndex), CaptureOk);
        engine.SetCaptureFormat(nWidth, nHeight, nFrameTime);
        EXPECT_EQ(engine.BuildPreview(), CaptureOk);
        engine.SetEventWindow(&m_receiver);
        engine.PlaceVideoWindow(&m_preview.m_host, 0);
        ExpectNewPictures();
        engine.Run();
    }

    // The full-screen bar's record button again: the pipeline stays, the chains change.
    void StopRecordingInFullScreen()
    {
        MarkEnd();
        CCaptureEngine& engine = Engine();
        engine.SetVideoHidden(true);
        engine.Stop();
        engine.RemoveCaptureChains();
        EXPECT_EQ(engine.BuildPreview(), CaptureOk);
        engine.SetEventWindow(&m_receiver);
        engine.PlaceVideoWindow(&m_preview.m_host, 0);
        ExpectNewPictures();
        engine.Run();
    }

    // The resolution button's work without its dialog: the next format chosen.
    void ChangeFormat(int nWidth, int nHeight)
    {
        CCaptureEngine& engine = Engine();
        engine.Stop();
        engine.RemoveCaptureChains();
        engine.SetCaptureFormat(nWidth, nHeight, FrameTime30);
        EXPECT_EQ(engine.BuildPreview(), CaptureOk);
        engine.PlaceVideoWindow(&m_preview.m_host, -1);
        ExpectNewPictures();
        engine.Run();
    }

    // The video window keeps painting frames that are new.
    bool PictureRuns() { return m_preview.WaitForNewFrame() && m_preview.WaitForNewFrame(); }

    CPreviewFixture m_preview;
    CEventReceiver m_receiver{m_preview.m_engine};

private:
    // A pipeline that starts to run again starts its time stamps afresh.
    void ExpectNewPictures() { m_preview.m_newestPainted = GST_CLOCK_TIME_NONE; }

    void WatchVideoWindow()
    {
        QObject::connect(Engine().GetVideoWindow(), &CVideoWindow::FramePainted, &m_preview.m_host,
                         [this](GstClockTime pts) {
                             if (!GST_CLOCK_TIME_IS_VALID(m_preview.m_newestPainted) || pts > m_preview.m_newestPainted)
                                 m_preview.m_newestPainted = pts;
                         });
    }

    const bool m_bMicrophoneOut;
    QTemporaryDir m_folder;
    QElapsedTimer m_recording;
    double m_dRecordedSeconds = 0.0;
};

bool Exists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

// A finished recording as a player reads it: an ASF file with one WMV video stream of the
// size, sound only when asked for, a duration within the bounds, 30 frames a second that all
// decode, and no part file left beside it.
void ExpectRecording(const std::string& path, int nWidth, int nHeight, bool bSound, double dShortest,
                     double dLongest)
{
    SCOPED_TRACE(path);
    EXPECT_FALSE(Exists(path + ".part"));
    const CMediaInfo info = ProbeMediaFile(path);
    ASSERT_TRUE(info.bRead);
    EXPECT_EQ(info.format, "asf");
    ASSERT_EQ(info.CountStreams("video"), 1);
    EXPECT_EQ(info.CountStreams("audio"), bSound ? 1 : 0);
    const CMediaStream video = info.Stream("video");
    EXPECT_EQ(video.codec, "wmv2");
    EXPECT_EQ(video.nWidth, nWidth);
    EXPECT_EQ(video.nHeight, nHeight);
    EXPECT_GE(info.dDuration, dShortest);
    EXPECT_LE(info.dDuration, dLongest);
    if (bSound)
    {
        const CMediaStream audio = info.Stream("audio");
        EXPECT_EQ(audio.codec, "wmav2");
        EXPECT_GT(audio.nFrames, 0);
        // The sound may start before the camera's first frame: the video alone fills the
        // time recorded.
        EXPECT_GE(video.nFrames, dShortest * FramesPerSecond - 3.0);
        EXPECT_LE(video.nFrames, info.dDuration * FramesPerSecond + 3.0);
    }
    else
    {
        EXPECT_NEAR(video.nFrames, info.dDuration * FramesPerSecond, 3.0);
    }
    std::string errors;
    EXPECT_TRUE(DecodesCleanly(path, errors)) << errors;
}

// At least the camera time waited for; at most the time the recording lasted on the clock
// (the sound may start before the camera's first frame) and a moment beyond, for frames still
// on their way at the stop.
void ExpectRecordingOfTheUsualLength(const std::string& path, int nWidth, int nHeight, bool bSound,
                                     double dRecordedSeconds)
{
    ExpectRecording(path, nWidth, nHeight, bSound, RecordSeconds - 0.1, dRecordedSeconds + 1.0);
}

// A folder on a disk that is full after a few kilobytes: a small tmpfs where mounting is
// allowed, else a file size limit for this process, at which writes fail as on a full disk.
class CSmallDisk
{
public:
    explicit CSmallDisk(const std::string& folder) : m_folder(folder)
    {
        QDir().mkpath(QString::fromStdString(folder));
        const std::string options = "size=" + std::to_string(SizeKilobytes) + "k";
        m_bMounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (m_bMounted)
            return;
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit small{SizeKilobytes * 1024, m_limit.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }

    ~CSmallDisk()
    {
        if (m_bMounted)
            umount2(m_folder.c_str(), MNT_DETACH);
        else
            setrlimit(RLIMIT_FSIZE, &m_limit);
    }

private:
    static constexpr rlim_t SizeKilobytes = 32;
    std::string m_folder;
    bool m_bMounted = false;
    rlimit m_limit{};
};
}

// The camera alone, recorded at its format; the next recording follows a format chosen in
// between. The panel's ".asf" stays in the name. Recording names repeat: an older file of the
// name stays as it was and the new one gets the first free numbered name.
TEST(Recording, VideoOnlyFileFollowsTheCaptureFormat)
{
    CRecordingFixture fixture(false);
    ASSERT_EQ(fixture.Engine().EnumAudioDevices(), 0);
    ASSERT_TRUE(fixture.StartPreview(640, 480));
    const std::string first = fixture.PathOf("first.asf");
    EXPECT_EQ(fixture.StartRecording(first), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    fixture.StopRecording();
    EXPECT_TRUE(fixture.PictureRuns());
    ExpectRecordingOfTheUsualLength(first + ".wmv", 640, 480, false, fixture.RecordedSeconds());

    fixture.ChangeFormat(1280, 720);
    ASSERT_TRUE(fixture.PictureRuns());
    const std::string second = fixture.PathOf("second.asf");
    const QByteArray older = "an older file of the same name";
    {
        QFile file(QString::fromStdString(second + ".wmv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    EXPECT_EQ(fixture.StartRecording(second), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    fixture.StopRecording();
    EXPECT_TRUE(fixture.PictureRuns());
    ExpectRecordingOfTheUsualLength(second + "-2.wmv", 1280, 720, false, fixture.RecordedSeconds());
    QFile file(QString::fromStdString(second + ".wmv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), older);
    EXPECT_EQ(fixture.m_receiver.m_nDeviceLost, 0);
}

TEST(Recording, WithTheMicrophoneTheFileCarriesItsSound)
{
    CRecordingFixture fixture;
    ASSERT_TRUE(fixture.StartPreview());
    const std::string base = fixture.PathOf("with-sound.asf");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    fixture.StopRecording();
    EXPECT_TRUE(fixture.PictureRuns());
    ExpectRecordingOfTheUsualLength(base + ".wmv", 640, 480, true, fixture.RecordedSeconds());
    EXPECT_EQ(fixture.m_receiver.m_nGraphNotify, 0) << "no error on the way";
}

// Black-and-white and zoom belong to the preview: while recording, the picture and the file
// show the camera's own picture.
TEST(Recording, PictureAndFileAreUnprocessed)
{
    CRecordingFixture fixture(false);
    ASSERT_EQ(fixture.Engine().EnumAudioDevices(), 0);
    ASSERT_TRUE(fixture.StartPreview());
    CCaptureEngine& engine = fixture.Engine();
    const QImage plain = fixture.m_preview.Shown();
    engine.GetPicture().StepContrast();
    for (int nStep = 0; nStep < 4; ++nStep)
        engine.GetPicture().ZoomIn();
    ASSERT_TRUE(fixture.PictureRuns());
    const double dProcessed = MeanDifference(fixture.m_preview.Shown(), plain);

    const std::string base = fixture.PathOf("unprocessed.asf");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    ASSERT_TRUE(engine.GetVideoWindow()->isVisible());
    const double dWhileRecording = MeanDifference(fixture.m_preview.Shown(), plain);
    EXPECT_LT(dWhileRecording, 3.0);
    EXPECT_GT(dProcessed, 10 * dWhileRecording);
    fixture.StopRecording();

    const CMediaInfo info = ProbeMediaFile(base + ".wmv");
    ASSERT_TRUE(info.bRead);
    ASSERT_EQ(info.CountStreams("video"), 1);
    std::string errors;
    const QImage recorded = DecodeFrameAt(base + ".wmv", info.dDuration / 2, errors);
    ASSERT_EQ(recorded.size(), plain.size()) << "duration " << info.dDuration << ", frames "
                                             << info.Stream("video").nFrames << ", " << errors;
    EXPECT_LT(MeanDifference(recorded, plain), 0.3 * dProcessed);
}

// The full-screen bar can freeze the picture while it records and stops without rebuilding
// the pipeline: the file is still complete, and the microphone rests unconnected without
// a complaint.
// A turned camera is recorded as it is shown: a quarter turn makes the file portrait, with
// the turned picture in it. While it records, a turn that would change the frame's sides is
// refused; mirroring is not.
TEST(Recording, TheFileIsTurnedAsThePictureIs)
{
    CRecordingFixture fixture(false);
    ASSERT_EQ(fixture.Engine().EnumAudioDevices(), 0);
    ASSERT_TRUE(fixture.StartPreview());
    CCaptureEngine& engine = fixture.Engine();
    const QImage upright = fixture.m_preview.Shown();
    ASSERT_TRUE(engine.GetPicture().SetTurn({1, false}));

    const std::string base = fixture.PathOf("turned.asf");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    EXPECT_FALSE(engine.GetPicture().SetTurn({2, false}));
    EXPECT_EQ(engine.GetPicture().GetTurn(), (CCameraTurn{1, false}));
    EXPECT_TRUE(engine.GetPicture().SetTurn({1, true}));
    EXPECT_TRUE(engine.GetPicture().SetTurn({1, false}));
    fixture.StopRecording();
    EXPECT_TRUE(fixture.PictureRuns());
    ExpectRecordingOfTheUsualLength(base + ".wmv", 480, 640, false, fixture.RecordedSeconds());

    const CMediaInfo info = ProbeMediaFile(base + ".wmv");
    ASSERT_TRUE(info.bRead);
    std::string errors;
    const QImage recorded = DecodeFrameAt(base + ".wmv", info.dDuration / 4, errors);
    ASSERT_EQ(recorded.size(), QSize(480, 640)) << errors;
    const QImage turned = upright.scaled(640, 480).transformed(QTransform().rotate(90));
    const QImage wrongWay = upright.scaled(640, 480).transformed(QTransform().rotate(270));
    EXPECT_LT(MeanDifference(recorded, turned) * 2, MeanDifference(recorded, wrongWay));
}

TEST(Recording, FrozenRecordingStoppedFromFullScreenIsComplete)
{
    CRecordingFixture fixture;
    ASSERT_TRUE(fixture.StartPreview());
    const std::string base = fixture.PathOf("frozen.avi");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    ASSERT_EQ(fixture.Engine().Pause(), CaptureOk);
    fixture.StopRecordingInFullScreen();
    EXPECT_TRUE(fixture.PictureRuns());
    ExpectRecordingOfTheUsualLength(base + ".wmv", 640, 480, true, fixture.RecordedSeconds());
    EXPECT_TRUE(fixture.PictureRuns());
    EXPECT_EQ(fixture.m_receiver.m_nGraphNotify, 0);
}

// A camera pulled out or failing while it records: the device-lost path runs once and the
// file holds what was recorded until then.
TEST(Recording, LostCameraLeavesAPlayableFileOfWhatWasRecorded)
{
    const struct
    {
        const char* name;
        bool (*lose)(const std::string&);
        bool bSound;
    } cases[] = {
        {"unplugged, with sound", &CVirtualDevices::RemoveCamera, true},
        {"failed, without sound", &CVirtualDevices::FailCamera, false},
    };
    for (const auto& lost : cases)
    {
        SCOPED_TRACE(lost.name);
        CRecordingFixture fixture(lost.bSound);
        ASSERT_EQ(fixture.Engine().EnumAudioDevices(), lost.bSound ? 1 : 0);
        ASSERT_TRUE(fixture.StartPreview());
        const std::string base = fixture.PathOf("lost.asf");
        EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
        ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
        fixture.MarkEnd();
        ASSERT_TRUE(lost.lose(kDocumentCameraPath));
        ASSERT_TRUE(WaitFor([&] { return fixture.m_receiver.m_nDeviceLost > 0; }));
        ProcessEventsFor(300);    // a second report would come now
        EXPECT_EQ(fixture.m_receiver.m_nDeviceLost, 1);
        EXPECT_EQ(fixture.Engine().GetPipeline(), nullptr);
        ExpectRecordingOfTheUsualLength(base + ".wmv", 640, 480, lost.bSound, fixture.RecordedSeconds());
        ASSERT_TRUE(CVirtualDevices::AddCamera(kDocumentCameraPath));
    }
}

// Ending a recording does not wait for its file: the call returns at once and the callback
// comes on the UI thread once the file is complete. A stop that comes first finishes the
// file itself and tells the callback so, once.
TEST(Recording, EndingDoesNotWaitAndTellsOnceWhenTheFileIsComplete)
{
    CRecordingFixture fixture(false);
    ASSERT_TRUE(fixture.StartPreview());
    struct CEnd
    {
        int nCalls = 0;
        bool bOk = false;
        bool bTornDown = false;
    };
    const auto Watch = [](CEnd& end) {
        return [&end](bool bOk, bool bTornDown) {
            ++end.nCalls;
            end.bOk = bOk;
            end.bTornDown = bTornDown;
        };
    };

    const std::string base = fixture.PathOf("ended.asf");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    CEnd ended;
    fixture.MarkEnd();
    ASSERT_EQ(fixture.Engine().GetRecorder().End(Watch(ended)), CaptureOk);
    EXPECT_EQ(ended.nCalls, 0) << "the call returns before the file is done";
    EXPECT_EQ(fixture.Engine().GetRecorder().End(Watch(ended)), CaptureNoWriter) << "one end at a time";
    ASSERT_TRUE(WaitFor([&] { return ended.nCalls > 0; }, 20000));
    EXPECT_TRUE(fixture.PictureRuns());
    EXPECT_EQ(ended.nCalls, 1);
    EXPECT_TRUE(ended.bOk);
    EXPECT_FALSE(ended.bTornDown);
    ExpectRecordingOfTheUsualLength(base + ".wmv", 640, 480, false, fixture.RecordedSeconds());

    const std::string stoppedBase = fixture.PathOf("stopped.asf");
    fixture.StopRecordingInFullScreen();
    EXPECT_EQ(fixture.StartRecording(stoppedBase), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds));
    CEnd stopped;
    ASSERT_EQ(fixture.Engine().GetRecorder().End(Watch(stopped)), CaptureOk);
    fixture.Engine().Stop();
    EXPECT_EQ(stopped.nCalls, 1) << "the stop finished the file";
    EXPECT_TRUE(stopped.bTornDown);
    EXPECT_TRUE(stopped.bOk);
    EXPECT_TRUE(Exists(stoppedBase + ".wmv"));
    EXPECT_EQ(fixture.Engine().GetRecorder().End(Watch(stopped)), CaptureNoWriter);
}

// A recording into a folder that cannot take the file fails without a file and without harm;
// the picture is back after the stop.
TEST(Recording, UnwritableFolderLeavesNoFileAndThePictureComesBack)
{
    CRecordingFixture fixture(false);
    ASSERT_EQ(fixture.Engine().EnumAudioDevices(), 0);
    const std::string plainFile = fixture.PathOf("plain-file");
    {
        QFile file(QString::fromStdString(plainFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char* name;
        std::string base;
    } cases[] = {
        {"below a regular file", plainFile + "/name.asf"},
        {"missing folder", fixture.PathOf("missing/name.asf")},
    };
    ASSERT_TRUE(fixture.StartPreview());
    for (const auto& unwritable : cases)
    {
        SCOPED_TRACE(unwritable.name);
        EXPECT_EQ(fixture.StartRecording(unwritable.base), CaptureNoWriter);
        EXPECT_TRUE(fixture.Engine().GetRecorder().GetFailure().contains(QStringLiteral("No such file or directory"))
                    || fixture.Engine().GetRecorder().GetFailure().contains(QStringLiteral("Not a directory")))
            << fixture.Engine().GetRecorder().GetFailure().toStdString();
        fixture.StopRecording();
        EXPECT_TRUE(fixture.PictureRuns());
        EXPECT_FALSE(Exists(unwritable.base + ".wmv"));
        EXPECT_FALSE(Exists(unwritable.base + ".wmv.part"));
    }
    EXPECT_EQ(fixture.m_receiver.m_nDeviceLost, 0);
}


// A disk that fills up while recording fails the recording: the camera and the picture run
// on, the part file goes, and an older file of the recording's name stays as it was.
TEST(Recording, FullDiskLeavesNoFileAndKeepsAnOlderOne)
{
    CRecordingFixture fixture(false);
    ASSERT_EQ(fixture.Engine().EnumAudioDevices(), 0);
    ASSERT_TRUE(fixture.StartPreview());
    const std::string folder = fixture.PathOf("small-disk");
    const std::string base = folder + "/full.asf";
    const QByteArray older = "an older file of the same name";
    {
        const CSmallDisk disk(folder);
        {
            QFile file(QString::fromStdString(base + ".wmv"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(older);
        }
        EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
        ASSERT_TRUE(WaitFor([&] { return fixture.m_receiver.m_nGraphNotify > 0; })) << "the disk never filled";
        EXPECT_TRUE(fixture.PictureRuns());
        fixture.StopRecording();
        EXPECT_TRUE(fixture.PictureRuns());
        EXPECT_FALSE(Exists(base + ".wmv.part"));
        QFile file(QString::fromStdString(base + ".wmv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), older);
    }
    EXPECT_EQ(fixture.m_receiver.m_nDeviceLost, 0);
}

namespace
{
QByteArray ContentOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteContent(const std::string& path, const QByteArray& content)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Runs the start-up recovery of folder as the main window does and waits for its report.
bool RecoverAsAtStartUp(const std::string& folder)
{
    QObject receiver;
    bool bRecovered = false;
    CCaptureFolderRecovery::Start(&receiver, QString::fromStdString(folder), [&bRecovered] { bRecovered = true; });
    return WaitFor([&] { return bRecovered; }, 20000);
}
}

// A program killed while it records leaves the part file as it was at that moment: its header
// still says nothing of its length. Taken here as a copy made while the recording runs. The
// next start turns it into a playable recording of what was recorded, under a name that says
// so and replaces nothing, and tells the user.
TEST(Recording, AnInterruptedRecordingIsRecoveredAtTheNextStart)
{
    constexpr double InterruptAfter = 3.0;
    CRecordingFixture fixture;
    ASSERT_TRUE(fixture.StartPreview());
    const std::string base = fixture.PathOf("interrupted.asf");
    const std::string folder = fixture.PathOf("after-the-crash");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string part = folder + "/interrupted.asf.wmv.part";
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(InterruptAfter));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(base + ".wmv.part"), QString::fromStdString(part)));
    fixture.StopRecording();
    EXPECT_TRUE(fixture.PictureRuns());

    // As left, readers find no length in it.
    EXPECT_LE(ProbeMediaFile(part).dDuration, 0.0);
    const std::string taken = folder + "/interrupted.asf-recovered.wmv";
    const QByteArray older = "a file that has the recovered name already";
    WriteContent(taken, older);

    ASSERT_TRUE(RecoverAsAtStartUp(folder));
    const std::string recovered = folder + "/interrupted.asf-recovered-2.wmv";
    EXPECT_FALSE(Exists(part));
    EXPECT_EQ(ContentOf(taken), older);
    const CMediaInfo info = ProbeMediaFile(recovered);
    ASSERT_TRUE(info.bRead);
    EXPECT_EQ(info.format, "asf");
    ASSERT_EQ(info.CountStreams("video"), 1);
    EXPECT_EQ(info.Stream("video").codec, "wmv2");
    EXPECT_EQ(info.Stream("video").nWidth, 640);
    // What reached the disk by then: the encoder's queue and the file sink's buffer lag
    // behind the picture by up to about a second.
    // The sound may start before the camera's first frame, so the video alone is held to the
    // time that surely reached the disk.
    constexpr double SurelyWritten = InterruptAfter - 2.0;
    EXPECT_GE(info.dDuration, SurelyWritten);
    EXPECT_LE(info.dDuration, InterruptAfter + 0.5);
    EXPECT_GE(info.Stream("video").nFrames, SurelyWritten * FramesPerSecond - 3.0);
    EXPECT_LE(info.Stream("video").nFrames, info.dDuration * FramesPerSecond + 3.0);
    std::string errors;
    EXPECT_TRUE(DecodesCleanly(recovered, errors)) << errors;
    const QString notice = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(notice.contains("interrupted.asf-recovered-2.wmv")) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromStdString(folder))) << notice.toStdString();
}

// The recovery never touches the part file of a recording under way.
TEST(Recording, TheRecoveryLeavesARunningRecordingAlone)
{
    CRecordingFixture fixture(false);
    ASSERT_TRUE(fixture.StartPreview());
    const std::string base = fixture.PathOf("running.asf");
    EXPECT_EQ(fixture.StartRecording(base), CaptureOk);
    ASSERT_TRUE(fixture.RecordFor(1.0));
    const std::atomic<bool> bStop{false};
    EXPECT_EQ(CCaptureFolderRecovery::Sweep(QString::fromStdString(fixture.PathOf("")), bStop), 0);
    EXPECT_TRUE(Exists(base + ".wmv.part"));
    ASSERT_TRUE(fixture.RecordFor(RecordSeconds - 1.0));
    fixture.StopRecording();
    ExpectRecordingOfTheUsualLength(base + ".wmv", 640, 480, false, fixture.RecordedSeconds());
    EXPECT_FALSE(Exists(fixture.PathOf("running.asf-recovered.wmv")));
}

// What holds nothing goes, what cannot be read is told and kept, what is not ours stays; the
// temporaries of killed snapshot saves go too.
TEST(Recording, TheRecoveryKeepsWhatItCannotRecover)
{
    const std::string folder = TemporaryPath("unrecoverable");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const struct
    {
        const char* name;
        QByteArray content;
        bool bKept;
    } cases[] = {
        {"empty.wmv.part", QByteArray(), false},
        {"text.wmv.part", QByteArray(5000, 'x'), true},
        {"picture.jpg.part", QByteArray(), true},
        {"recording.wmv", QByteArray("not ours to touch"), true},
    };
    for (const auto& c : cases)
        WriteContent(folder + "/" + c.name, c.content);
    const std::string staleSave = folder + "/.save-" + std::to_string(ended) + "-Ab3dEf7h.tmp";
    WriteContent(staleSave, "half a snapshot");

    const std::atomic<bool> bStop{false};
    EXPECT_EQ(CCaptureFolderRecovery::Sweep(QString::fromStdString(folder), bStop), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exists(folder + "/" + c.name), c.bKept);
        if (c.bKept)
        {
            EXPECT_EQ(ContentOf(folder + "/" + c.name), c.content);
        }
    }
    EXPECT_FALSE(Exists(staleSave));
    const QString notice = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(notice.contains("text.wmv.part")) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromStdString(folder))) << notice.toStdString();
}
