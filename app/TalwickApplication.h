#pragma once

#include "CommandLine.h"
#include "InterfaceLanguage.h"

#include <QApplication>

// The application: starts the process-wide services (GStreamer with the program's own
// elements and the threshold plug-in beside the program, the skin library and its file),
// runs the main window modally and shuts the services down again once it has closed.
class CTalwickApplication : public QApplication
{
public:
    CTalwickApplication(int& argc, char** argv);

    // The whole life of the user interface. Always false: the process ends afterwards.
    bool InitInstance();
    // Shuts the services down; the process's exit code.
    int ExitInstance();

private:
    void RunMainWindow();

    int& m_argc;
    char** m_argv;
    CCommandLine m_commandLine;
    CInterfaceLanguage m_language;
};
