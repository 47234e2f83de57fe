#pragma once

#include <QImage>

#include <string>
#include <vector>

// What an independent reader (ffprobe, ffmpeg) finds in a media file.
struct CMediaStream
{
    std::string type;     // "video", "audio"
    std::string codec;    // "wmv2", "wmav2" …
    int nWidth = 0;
    int nHeight = 0;
    int nFrames = 0;      // frames (video) or packets (audio) decoded
};

struct CMediaInfo
{
    bool bRead = false;    // the reader understood the file
    std::string format;    // container: "asf" …
    double dDuration = 0.0;
    std::vector<CMediaStream> streams;

    int CountStreams(const std::string& type) const;
    // The first stream of the type; an empty one when there is none.
    CMediaStream Stream(const std::string& type) const;
};

// Reads the file with ffprobe, decoding every frame to count them.
CMediaInfo ProbeMediaFile(const std::string& path);

// Decodes the whole file with ffmpeg: true when it exits cleanly and reports no error;
// errors gets what it reported.
bool DecodesCleanly(const std::string& path, std::string& errors);

// The video frame shown at dSeconds, decoded by ffmpeg; null when there is none, and errors
// gets what it reported.
QImage DecodeFrameAt(const std::string& path, double dSeconds, std::string& errors);
