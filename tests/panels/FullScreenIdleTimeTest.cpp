// The idle time the full-screen bar fades by: the X server's count on X11, the program's own
// input elsewhere.

#include "IdleTime.h"
#include "ServerIdleTime.h"
#include "UiTestSupport.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

TEST(FullScreenIdleTime, EveryKindOfInputToTheProgramRestartsItsIdleTime)
{
    QPushButton button(QStringLiteral("Target"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    GetProgramIdleTime();

    const struct
    {
        const char* pszName;
        std::function<void()> input;
    } inputs[] = {
        {"key", [&] { QTest::keyClick(&button, Qt::Key_A); }},
        {"mouse button", [&] { QTest::mouseClick(&button, Qt::LeftButton); }},
        {"mouse move",
         [&] {
             QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), button.mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&button, &move);
         }},
        {"wheel",
         [&] {
             QWheelEvent wheel(QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(&button, &wheel);
         }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.pszName);
        ASSERT_TRUE(WaitFor([] { return GetProgramIdleTime() >= 300ms; }));
        input.input();
        EXPECT_LT(GetProgramIdleTime(), 300ms);
    }
}

TEST(FullScreenIdleTime, OnX11TheDesktopIdleTimeIsTheServers)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "not on X11";
    // The virtual X server has the screen-saver extension.
    const std::optional<std::chrono::milliseconds> server = QueryServerIdleTime();
    ASSERT_TRUE(server.has_value());
    EXPECT_GE(GetDesktopIdleTime(), *server);
}

} // namespace
