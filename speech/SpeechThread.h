#pragma once

#include <QThread>

// The one thread on which the process speaks: eSpeak NG keeps its state in globals, so every
// synthesiser lives here and syntheses run one after the other, never on the UI thread.
// Started on first use; ended when the application object goes (the synthesis running then
// is cancelled by its reader, so the end is quick), and eSpeak is released on it.
class CSpeechThread : public QThread
{
    Q_OBJECT

public:
    static CSpeechThread& Instance();

protected:
    void run() override;

private:
    CSpeechThread() = default;
    static void Stop();
};
