#include "TrashFiles.h"

#include <QFile>
#include <QFileInfo>

QStringList MoveFilesToTrash(const QStringList& paths)
{
    QStringList failures;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.moveToTrash())
            failures.append(QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString());
    }
    return failures;
}
