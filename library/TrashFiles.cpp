#include "TrashFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

namespace {

// A path that a QString can hold: the path itself, or, for a name that is not UTF-8, the
// file renamed (never over another file) to its decoded spelling. Empty, with the reason,
// when the rename fails.
QString TextualPath(const std::string& path, QString& reason)
{
    const QString decoded = QFile::decodeName(path.c_str());
    const QByteArray textual = QFile::encodeName(decoded);
    if (textual.toStdString() == path)
        return decoded;
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, textual.constData(), RENAME_NOREPLACE) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    return decoded;
}

} // namespace

QStringList MoveFilesToTrash(const std::vector<std::string>& paths)
{
    QStringList failures;
    for (const std::string& path : paths) {
        const QString name = QFileInfo(QFile::decodeName(path.c_str())).fileName();
        QString reason;
        const QString textual = TextualPath(path, reason);
        if (textual.isEmpty()) {
            failures.append(name + QStringLiteral(": ") + reason);
            continue;
        }
        QFile file(textual);
        if (file.moveToTrash())
            continue;
        failures.append(name + QStringLiteral(": ") + file.errorString());
        // The file stays where it was, under its own name.
        if (QFile::encodeName(textual).toStdString() != path)
            renameat2(AT_FDCWD, QFile::encodeName(textual).constData(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    }
    return failures;
}
