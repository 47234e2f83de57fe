#include "AppUtility.h"
#include "CommandLine.h"
#include "InterfaceLanguage.h"
#include "ReadTextCommand.h"
#include "RecognitionWorker.h"
#include "TalwickApplication.h"
#include "WebEngineAtStart.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Talwick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALWICK_VERSION));

    // The help and the version are printed without opening a display, in the user's language.
    if (CCommandLine::AsksForInformation(argc, argv)) {
        QCoreApplication application(argc, argv);
        CInterfaceLanguage language;
        language.Install(QLocale::system(), QString::fromStdString(CAppUtility().GetAppFolder()));
        CCommandLine().Process(application);
        return 0;
    }

    // A picture's text is printed without a window either.
    if (CCommandLine::AsksToReadText(argc, argv)) {
        QCoreApplication application(argc, argv);
        CInterfaceLanguage language;
        language.Install(QLocale::system(), QString::fromStdString(CAppUtility().GetAppFolder()));
        CCommandLine commandLine;
        commandLine.Process(application);
        return PrintTextOfPictureFile(commandLine.GetTextPicture(), commandLine.GetReadTextSeconds());
    }

    // The web engine shares its rendering contexts with the application's. Asked for only when
    // a page is shown at once: the shared context loads OpenGL at start. A web engine loaded
    // later without it warns and shows its pages all the same.
    if (WebEngineNeededAtStart())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CTalwickApplication application(argc, argv);
    application.InitInstance();
    const int nExitCode = application.ExitInstance();
    // Everything is saved and stopped by now. A recognition worker still loading or freeing
    // its engine (which cannot be stopped part way; it loads soon after start) would hold the
    // exit for up to two seconds, and the libraries' statics must not be torn down under it:
    // the process ends here, without tearing anything down.
    if (CRecognitionWorker::AnyLeaving()) {
        std::fflush(nullptr);
        std::_Exit(nExitCode);
    }
    return nExitCode;
}
