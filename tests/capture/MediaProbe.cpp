#include "MediaProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace
{
constexpr int ReaderTimeoutMs = 60000;

// Runs a reader to its end; false when it could not run, timed out or failed.
bool RunReader(const QString& program, const QStringList& arguments, QByteArray& output, QByteArray& errors)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(ReaderTimeoutMs))
    {
        process.kill();
        process.waitForFinished();
        return false;
    }
    output = process.readAllStandardOutput();
    errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
}

int CMediaInfo::CountStreams(const std::string& type) const
{
    return static_cast<int>(std::count_if(streams.begin(), streams.end(),
                                          [&type](const CMediaStream& stream) { return stream.type == type; }));
}

CMediaStream CMediaInfo::Stream(const std::string& type) const
{
    const auto found = std::find_if(streams.begin(), streams.end(),
                                    [&type](const CMediaStream& stream) { return stream.type == type; });
    return found == streams.end() ? CMediaStream() : *found;
}

CMediaInfo ProbeMediaFile(const std::string& path)
{
    CMediaInfo info;
    QByteArray output, errors;
    if (!RunReader("ffprobe",
                   {"-v", "error", "-count_frames", "-count_packets", "-show_entries",
                    "format=format_name,duration:stream=codec_type,codec_name,width,height,nb_read_frames,"
                    "nb_read_packets",
                    "-of", "json", QString::fromStdString(path)},
                   output, errors))
        return info;
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    const QJsonObject format = root.value("format").toObject();
    info.format = format.value("format_name").toString().toStdString();
    info.dDuration = format.value("duration").toString().toDouble();
    for (const QJsonValue& value : root.value("streams").toArray())
    {
        const QJsonObject object = value.toObject();
        CMediaStream stream;
        stream.type = object.value("codec_type").toString().toStdString();
        stream.codec = object.value("codec_name").toString().toStdString();
        stream.nWidth = object.value("width").toInt();
        stream.nHeight = object.value("height").toInt();
        const char* counted = stream.type == "video" ? "nb_read_frames" : "nb_read_packets";
        stream.nFrames = object.value(counted).toString().toInt();
        info.streams.push_back(stream);
    }
    info.bRead = !info.format.empty();
    return info;
}

bool DecodesCleanly(const std::string& path, std::string& errors)
{
    QByteArray output, reported;
    // The frames keep their own time stamps in the file's own time base: at a constant output
    // rate or a coarser time base, stamps that fall on one output tick would draw complaints
    // about the output, not the file.
    const bool bExited = RunReader("ffmpeg",
                                   {"-v", "error", "-i", QString::fromStdString(path), "-fps_mode", "passthrough",
                                    "-enc_time_base", "-1", "-f", "null", "-"},
                                   output, reported);
    errors = reported.toStdString();
    return bExited && reported.trimmed().isEmpty();
}

QImage DecodeFrameAt(const std::string& path, double dSeconds, std::string& errors)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("frame.png");
    QByteArray output, reported;
    // Seeking after the input decodes from the start and drops the frames before the time:
    // slower than seeking through the file's index, but it cannot land past a frame that is
    // there.
    const bool bExited = RunReader("ffmpeg",
                                   {"-v", "error", "-i", QString::fromStdString(path), "-ss", QString::number(dSeconds),
                                    "-frames:v", "1", picture},
                                   output, reported);
    errors = reported.toStdString();
    if (!bExited)
        return {};
    return QImage(picture).convertToFormat(QImage::Format_RGB888);
}
