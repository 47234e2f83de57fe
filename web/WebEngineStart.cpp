/*
 * Judges by the effective user id, so a set-uid root start counts as root; the sandbox variable
 * counts once set, even when empty.
 */
#include "WebEngineStart.h"

#include <QCoreApplication>

#include <unistd.h>

QString WebEngineStartRefusal()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return QString();
    return QCoreApplication::translate("Talwick",
                                       "Web pages cannot be shown: the web engine does not run as the "
                                       "administrator (root) with its sandbox on. Start Talwick as a normal user.");
}
