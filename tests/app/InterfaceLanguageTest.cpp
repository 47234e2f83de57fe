// The interface's language: the translation beside the program chosen by the locale, and
// English, the source language, wherever there is none.

#include "InterfaceLanguage.h"
#include "Menu.h"
#include "Resource.h"
#include "StringTable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the language category logs while it lives.
class CLanguageLog
{
public:
    // The pointer is set before the handler goes in, because the static Handle reaches the object
    // only through it. Only one log may live at a time: a second would take over the pointer and
    // leave it null when it goes.
    CLanguageLog() { s_pLog = this; m_previous = qInstallMessageHandler(&Handle); }
    ~CLanguageLog()
    {
        // The earlier handler returns before the pointer is cleared, so Handle is not left
        // installed with a null pointer.
        qInstallMessageHandler(m_previous);
        s_pLog = nullptr;
    }
    QString Text() const { return m_lines.join('\n'); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // qstrcmp also takes a null category, which counts as different and goes on to the
        // previous handler.
        if (qstrcmp(context.category, "talwick.language") == 0)
            s_pLog->m_lines << message;
        else
            s_pLog->m_previous(type, context, message);
    }

    static inline CLanguageLog* s_pLog = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// Loads the menu afresh on each call, so the captions are in the language in force at that moment.
// A failed load gives an empty list, which equals neither expected list.
QStringList ModeMenuCaptions()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return {};
    const CMenu* pModes = menu.GetSubMenu(1);
    QStringList captions{menu.GetMenuString(1)};
    for (int i = 0; i < pModes->GetMenuItemCount(); ++i) {
        // Entries with id 0 are left out: the title and six modes make seven captions.
        if (pModes->GetMenuItemID(i) != 0)
            captions << pModes->GetMenuString(i);
    }
    return captions;
}

// Compared as whole lists, so the order counts: the menu's title first, then its entries from top
// to bottom.
const QStringList kEnglishModes = {"3D Mode Selection", "Colour pair: red/cyan", "Colour pair: red/blue",
                                   "Colour pair: red/green", "Colour pair: green/magenta",
                                   "Colour pair: yellow/blue", "Polarised"};
const QStringList kChineseModes = {"3D模式选择", "偏色-红青", "偏色-红蓝", "偏色-红绿", "偏色-绿品红", "偏色-黄蓝", "偏振模式"};

TEST(InterfaceLanguage, TheLocaleChoosesTheTranslationBesideTheProgramOrEnglish)
{
    const QString programFolder = QFileInfo(QStringLiteral(TALWICK_PROGRAM)).absolutePath();
    QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    const struct
    {
        const char* pszLocale;
        QString folder;
        bool bTranslated;
        const char* pszLogged;   // nullptr: nothing to log
    } cases[] = {
        {"zh_CN", programFolder, true, "talwick_zh_CN.qm"},
        {"en_US", programFolder, false, nullptr},
        {"C", programFolder, false, nullptr},
        {"de_DE", programFolder, false, "No translation for the locale de_DE"},
        // A missing file is no obstacle: English, and the log says where it was looked for.
        {"zh_CN", emptyFolder.path(), false, "No translation for the locale zh_CN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszLocale << " in " << c.folder.toStdString());
        // Declared outside the inner block, so it outlives the language object and also catches
        // what is logged while that is destroyed.
        CLanguageLog log;
        {
            // The block ends this object's life before the last check, which must find English
            // again even after a translated case.
            CInterfaceLanguage language;
            EXPECT_EQ(language.Install(QLocale(QString::fromLatin1(c.pszLocale)), c.folder), c.bTranslated);
            EXPECT_EQ(ModeMenuCaptions(), c.bTranslated ? kChineseModes : kEnglishModes);
            EXPECT_EQ(LoadString(IDS_FULLSCREEN), c.bTranslated ? "全屏" : "Full Screen");
        }
        if (c.pszLogged)
            EXPECT_TRUE(log.Text().contains(QString::fromLatin1(c.pszLogged))) << log.Text().toStdString();
        else
            EXPECT_EQ(log.Text().toStdString(), "");
        // Its translators go with it.
        EXPECT_EQ(ModeMenuCaptions(), kEnglishModes);
    }
}

} // namespace
