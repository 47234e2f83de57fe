#include "CancellableDevice.h"

CCancellableDevice::CCancellableDevice(QIODevice& source, const std::atomic<bool>& bCancel)
    : m_source(source), m_bCancel(bCancel)
{
    // Unbuffered: the source buffers already, and a cancel must not wait for a buffer of ours.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QIODevice::seek(m_source.pos());
}

bool CCancellableDevice::seek(qint64 nPosition)
{
    return m_source.seek(nPosition) && QIODevice::seek(nPosition);
}

qint64 CCancellableDevice::readData(char* pData, qint64 nMaxSize)
{
    if (m_bCancel.load(std::memory_order_relaxed))
        return -1;
    return m_source.read(pData, nMaxSize);
}

qint64 CCancellableDevice::writeData(const char* /*pData*/, qint64 /*nSize*/)
{
    return -1;
}
