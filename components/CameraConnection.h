#pragma once

#include <atomic>

// The link between a running camera source and its virtual camera. It is lost for good when
// the camera is unplugged or fails; plugging the camera in again makes a new link.
class CCameraConnection
{
public:
    bool IsLost() const { return m_bLost.load(std::memory_order_acquire); }
    void Lose() { m_bLost.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_bLost{false};
};
