#include "AppUtility.h"
#include "CommandLine.h"
#include "InterfaceLanguage.h"
#include "OrvantaApp.h"
#include "WebEngineAtStart.h"

#include <QCoreApplication>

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

    // The web engine shares its rendering contexts with the application's. Asked for only when
    // a page is shown at once: the shared context loads OpenGL at start. A web engine loaded
    // later without it warns and shows its pages all the same.
    if (WebEngineNeededAtStart())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    COrvantaApp application(argc, argv);
    application.InitInstance();
    return application.ExitInstance();
}
