#pragma once

#include <QEvent>

// Events of the capture engine, delivered to its event window on the UI thread. The
// numbers above QEvent::User are the window-message numbers the rest of the program knows.

// The pipeline has events queued: the receiver calls CCaptureEngine::HandlePipelineEvents.
inline const QEvent::Type GraphNotifyMessage = static_cast<QEvent::Type>(QEvent::User + 0x4CE);

// The video capture device was removed. Sent synchronously from HandlePipelineEvents.
inline const QEvent::Type DeviceLostMessage = static_cast<QEvent::Type>(QEvent::User + 0x4CF);
