#include "CommandLine.h"
#include "OrvantaApp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Talwick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALWICK_VERSION));

    // The help and the version are printed without opening a display.
    if (CCommandLine::AsksForInformation(argc, argv)) {
        QCoreApplication application(argc, argv);
        CCommandLine().Process(application);
        return 0;
    }

    // The web engine shares its rendering contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    COrvantaApp application(argc, argv);
    application.InitInstance();
    return application.ExitInstance();
}
