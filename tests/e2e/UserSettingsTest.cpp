// The picture's settings the user changed come back when the program is started again, and
// config.xml keeps its nine lines.

#include "CaptureEngine.h"
#include "EndToEndTest.h"
#include "PictureChecks.h"
#include "UserNotice.h"
#include "UserSettings.h"

#include <QFile>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

// The program runs twice, and whatever must outlast the first run is declared outside both
// lambdas. The first run changes the settings by key and saves a snapshot; the second presses no
// key, so what it finds can only have been carried over. The capture folder is kept between the
// runs, which is why the second one waits for two files.
TEST_F(EndToEndTest, TheTurnAndTheReadingToolsComeBackAfterARestart)
{
    QImage turned;
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        QWidget* pList = List();
        Press(pList, Qt::Key_O);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Turned a quarter clockwise");
        Press(pList, Qt::Key_M);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Mirror on");
        Press(pList, Qt::Key_P);
        Press(pList, Qt::Key_L);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Reading line on");
        ASSERT_TRUE(WaitForFrame());
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return FilesIn(m_captureFolder, ".jpg").size() == 1; }));
        turned = QImage(m_captureFolder + "/" + FilesIn(m_captureFolder, ".jpg").value(0));
    });
    ASSERT_FALSE(turned.isNull());
    EXPECT_LT(turned.width(), turned.height()) << "a quarter turn makes the page portrait";
    EXPECT_TRUE(QFile::exists(CUserSettings::DefaultPath()));

    Run([&] {
        // As left, before any key: the first picture is already turned.
        const CCaptureEngine& engine = Dlg().m_engine;
        // One press of O and one of M in the first run: one quarter turn, mirrored.
        EXPECT_EQ(engine.GetPicture().GetTurn(), (CCameraTurn{1, true}));
        EXPECT_EQ(engine.GetPicture().GetColourPair(), 1u);
        EXPECT_TRUE(engine.GetPicture().GetReadingGuide().bLine);
        ASSERT_TRUE(WaitForFrame());
        const QRect placed = engine.GetVideoWindow()->geometry();
        EXPECT_LT(placed.width(), placed.height());
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return FilesIn(m_captureFolder, ".jpg").size() == 2; }));
        const QStringList files = FilesIn(m_captureFolder, ".jpg");
        // Index 1 has to be the second run's snapshot, since index 0 is already held in turned.
        const QImage again(m_captureFolder + "/" + files.value(1));
        ASSERT_EQ(again.size(), turned.size());
        // JPEG is lossy, so the two snapshots are held to a small mean difference and not to
        // equality. Both are brought to RGB888 first so that the same bytes are compared.
        EXPECT_LT(MeanDifference(again.convertToFormat(QImage::Format_RGB888), turned.convertToFormat(QImage::Format_RGB888)), 8.0);
    });

    QFile config(QStringLiteral("config.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    // The XML declaration and the opening root tag share the first line, which makes nine with the
    // closing tag. The text is compared whole, \r\n included, so a turn, mirror or reading line
    // written here as an extra element would fail the test.
    EXPECT_EQ(config.readAll().toStdString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta>\r\n<folder>" + QFile::encodeName(m_captureFolder).toStdString()
                  + "</folder>\r\n<web/>\r\n<offsetX>0</offsetX>\r\n<offsetY>0</offsetY>\r\n"
                    "<m_nDefault3DMode>0</m_nDefault3DMode>\r\n<m_n3DColor>0</m_n3DColor>\r\n"
                    "<m_bShow3DModeButton>1</m_bShow3DModeButton>\r\n</orvanta>\r\n")
        << "the nine lines and nothing else";
}
