#pragma once

#include "AppSettings.h"
#include "DesktopShell.h"
#include "MediaLibrary.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

// Desktop services that answer as the test says, at once, and remember what they were asked.
class CFakeShell : public CDesktopShell
{
public:
    void OpenFile(const QUrl& file) override { opened.append(file); }
    void ShowProperties(const QUrl& file, QWidget*) override { properties.append(file); }
    void ConfirmTrash(const QStringList& names, QWidget*, std::function<void(bool)> answered) override
    {
        asked.append(names);
        answered(bConfirm);
    }
    void PickFolder(const QString&, QWidget*, std::function<void(const QString&)> picked) override
    {
        ++nPicks;
        picked(pickedFolder);
    }

    bool bConfirm = true;
    QString pickedFolder;
    int nPicks = 0;
    QList<QUrl> opened, properties;
    QStringList asked;
};

// A capture folder in a private temporary folder, which is also the working directory
// (config.xml lands there), settings published as g_pSettings, and a library on a real
// list and folder box.
class LibraryTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Folder() const { return m_folder.toStdString(); }
    QString PathOf(const QString& name) const { return m_folder + "/" + name; }
    // Writes a picture of that size in one colour; the format follows the name.
    void WritePicture(const QString& name, int w, int h, QColor colour = Qt::blue) const;
    void WriteFile(const QString& name, const QByteArray& bytes = "not a picture") const;
    // Writes the file under a name given as raw bytes, which need not be UTF-8.
    void WriteRawNamed(const std::string& name, const QByteArray& bytes) const;
    // Lists the capture folder and lets the worker finish.
    void ListAndWait();
    void WaitForWorker();
    // Index of that lower-cased name in the listing; fails the test when it is missing.
    int IndexOf(const std::string& name) const;
    void Select(std::initializer_list<int> rows);
    // True when list item i shows file name i and carries i.
    void ExpectListMatchesNames() const;
    // The thumbnail list item row shows.
    QImage ThumbnailOf(int row) const;

    QTemporaryDir m_root;
    QString m_folder;
    std::string m_previousDir;
    std::unique_ptr<CAppSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    QListWidget* m_pList = nullptr;
    QLineEdit* m_pEdit = nullptr;
    CFakeShell* m_pShell = nullptr;   // owned by the library
    std::unique_ptr<CMediaLibrary> m_library;
    QStringList m_notices;   // the failures and states reported to the user meanwhile
};
