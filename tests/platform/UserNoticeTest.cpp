#include "NoticeLabel.h"
#include "ReadableFont.h"
#include "UserNotice.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLoggingCategory>
#include <QTest>
#include <QWidget>

#include <thread>
#include <utility>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcNoticeTest, "talwick.noticetest")

// Records the log lines of the test's category. (Whether the accessibility events reach a
// screen reader depends on the desktop's accessibility bus; the tests check what the reader
// is given: an alert with the notice as its name.)
class UserNoticeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_log.clear();
        m_previousMessages = qInstallMessageHandler(&RecordMessage);
        m_host.resize(800, 600);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousMessages);
    }

    static void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (QLatin1String(context.category) == QLatin1String("talwick.noticetest"))
            s_log.emplace_back(type, text);
    }

    static inline std::vector<std::pair<QtMsgType, QString>> s_log;
    QtMessageHandler m_previousMessages = nullptr;
    QWidget m_host;
};

TEST_F(UserNoticeTest, FailureFromAWorkerThreadIsShownAnnouncedAndLogged)
{
    auto* pLabel = new CNoticeLabel(&m_host);
    const QString text = QStringLiteral("The snapshot was not saved in /nowhere: No such file or directory");

    std::thread([&] { ReportFailure(lcNoticeTest(), text); }).join();

    QTRY_VERIFY_WITH_TIMEOUT(pLabel->isVisible(), 10000);
    EXPECT_EQ(pLabel->text(), text);
    EXPECT_EQ(CUserNotice::Instance().GetLastText(), text);
    EXPECT_TRUE(m_host.rect().contains(pLabel->geometry()));
    EXPECT_GE(pLabel->font().pointSizeF(), kMinimumPointSize);

    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pLabel);
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_EQ(pAccessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(pAccessible->text(QAccessible::Name), text);

    ASSERT_EQ(s_log.size(), 1u);
    EXPECT_EQ(s_log[0].first, QtWarningMsg);
    EXPECT_EQ(s_log[0].second, text);
}

TEST_F(UserNoticeTest, StateNoticeGoesAwayAndStaysAboveWindowsAddedLater)
{
    auto* pLabel = new CNoticeLabel(&m_host);
    ReportState(lcNoticeTest(), QStringLiteral("Frozen"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(pLabel->isVisible());

    // The video window moves into the host after the notice: the notice stays on top.
    auto* pVideo = new QWidget(&m_host);
    pVideo->setGeometry(m_host.rect());
    pVideo->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_host.children().constLast(), pLabel);

    ASSERT_EQ(s_log.size(), 1u);
    EXPECT_EQ(s_log[0].first, QtInfoMsg);
    QTRY_VERIFY_WITH_TIMEOUT(!pLabel->isVisible(), 20000);
}

}  // namespace
