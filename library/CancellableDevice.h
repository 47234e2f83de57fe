#pragma once

#include <QIODevice>

#include <atomic>

// Reads through to another device until a flag is set, and then gives nothing more, as if the
// data ended there: a decoder reading from it (libjpeg in the image reader, which has no way
// to be stopped) finishes at once with what it has. Read only; opened on construction.
class CCancellableDevice : public QIODevice
{
public:
    CCancellableDevice(QIODevice& source, const std::atomic<bool>& bCancel);

    bool isSequential() const override { return m_source.isSequential(); }
    qint64 size() const override { return m_source.size(); }
    bool seek(qint64 nPosition) override;

protected:
    qint64 readData(char* pData, qint64 nMaxSize) override;
    qint64 writeData(const char* pData, qint64 nSize) override;

private:
    QIODevice& m_source;
    const std::atomic<bool>& m_bCancel;
};
