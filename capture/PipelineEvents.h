#pragma once

#include "GstOwners.h"
#include "PipelineEventQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// What the pipeline's bus tells the program: its errors wait in a queue until the UI thread
// drains them; the event window hears GraphNotifyMessage when there are some, and
// DeviceLostMessage once when the camera was pulled out. UI thread only, apart from the
// queue's own bus handler.
class CPipelineEvents
{
public:
    CPipelineEvents() = default;
    CPipelineEvents(const CPipelineEvents&) = delete;
    CPipelineEvents& operator=(const CPipelineEvents&) = delete;

    // Listens to pPipeline's bus from now on; null stops listening.
    void Listen(GstElement* pPipeline);
    bool IsListening() const { return m_pQueue != nullptr; }
    // pWindow receives GraphNotifyMessage whenever events are queued. CaptureNoObject
    // without a pipeline.
    int SetEventWindow(QObject* pWindow);
    void ClearEventWindow() { m_pEventWindow = nullptr; }
    // watch sees each error before it is queued, on the posting thread (the recording's
    // writer fails its recording there).
    void SetWatch(std::function<void(GstMessage*)> watch);
    // A camera went into the pipeline: its loss is told again.
    void CameraChanged() { m_bDeviceLostSent = false; }

    // Drains the queue; sends DeviceLostMessage to pWindow, and waits for it to be handled,
    // once when pCamera was removed. The receiver may release the pipeline. Every other error
    // goes to onFailure with its text, except those isIgnored takes (the writer's, which end
    // the recording instead). CaptureNoObject without a pipeline.
    int Handle(QObject* pWindow, GstElement* pCamera, const std::function<bool(GstMessage*)>& isIgnored,
               const std::function<void(const QString&)>& onFailure);

private:
    bool IsDeviceLost(GstMessage* pMessage, GstElement* pCamera);
    void Notify();

    std::unique_ptr<CPipelineEventQueue> m_pQueue;
    QPointer<QObject> m_pEventWindow;
    bool m_bDeviceLostSent = false;    // for the camera now in the pipeline
    QObject m_notifier;                // UI-thread target of the streaming threads
};
