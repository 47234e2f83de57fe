#pragma once

#include <QImage>
#include <QString>

// The text of a snapshot's page, kept beside it: page is recognised on a worker thread and
// its text written to strTextPath (UTF-8, the file replaced whole or not at all). Saved, no
// text found and every failure are told on the UI thread.
void SaveRecognisedText(QImage page, QString strTextPath);

// "2026-12-15 10.30.00.jpg" → "2026-12-15 10.30.00.txt", in the same folder.
QString TextPathBeside(const QString& strSnapshotPath);
