#include "AppUtility.h"
#include "CommandLine.h"
#include "InterfaceLanguage.h"
#include "TalwickApplication.h"
#include "PageRecognition.h"
#include "WebEngineAtStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <cstdio>

namespace
{
// --read-text: the picture file's text on standard output; on failure a message naming the
// file and the reason on standard error, and a non-zero exit.
int PrintTextOf(const QString& strFile)
{
    QFile file(strFile);
    QImage picture;
    QString strReason;
    if (file.open(QIODevice::ReadOnly)) {
        QImageReader reader(&file);
        picture = reader.read();
        strReason = reader.errorString();
    } else {
        strReason = file.errorString();
    }
    if (picture.isNull()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("Talwick", "Cannot read the picture %1: %2")
                                    .arg(strFile, strReason)));
        return 1;
    }
    QString strError;
    const QString strText = RecogniseText(picture, strError);
    if (!strError.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("Talwick", "Cannot recognise the text of %1: %2")
                                    .arg(strFile, strError)));
        return 1;
    }
    if (!strText.isEmpty())
        std::printf("%s\n", strText.toLocal8Bit().constData());
    return 0;
}
}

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
        return PrintTextOf(commandLine.GetTextPicture());
    }

    // The web engine shares its rendering contexts with the application's. Asked for only when
    // a page is shown at once: the shared context loads OpenGL at start. A web engine loaded
    // later without it warns and shows its pages all the same.
    if (WebEngineNeededAtStart())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CTalwickApplication application(argc, argv);
    application.InitInstance();
    return application.ExitInstance();
}
