/*
 * Reads running totals of CPU time, so callers subtract a reading taken before the work from one
 * taken after it. The X server is looked up in /proc anew on each call.
 */
#include "CpuClock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double XServerCpuSeconds()
{
    const QByteArray display = qgetenv("DISPLAY");
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // The arguments are separated by null bytes, and the display must equal one of them
        // exactly.
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (arguments.isEmpty() || !arguments.first().endsWith("Xvfb") || !arguments.contains(display))
            continue;
        // Fields 14 and 15 of /proc/<pid>/stat: user and system time in clock ticks.
        std::ifstream stat(("/proc/" + pid + "/stat").toStdString());
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The process name may itself hold spaces or brackets, so counting starts behind the last
        // ')', at field 3.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long long nTicks = 0;
        for (int nField = 3; fields >> field && nField <= 15; ++nField)
        {
            if (nField == 14 || nField == 15)
                nTicks += std::stoll(field);
        }
        // At 100 ticks a second, 250 ticks are 2.5 s.
        return static_cast<double>(nTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return -1.0;
}
