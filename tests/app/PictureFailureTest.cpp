// A picture that stops for a reason other than a lost camera (caps that no longer fit, an
// element that fails) is told to the user in the main window, never a silent freeze.

#include "MainWindowFixture.h"
#include "NoticeLabel.h"
#include "UserNotice.h"


namespace {

TEST_F(MainWindowTest, APictureThatCannotNegotiateIsToldNotFrozenInSilence)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    auto* pNotice = m_pDlg->m_picture->findChild<CNoticeLabel*>();
    ASSERT_NE(pNotice, nullptr);

    // A format the camera cannot give: the running chain fails to agree on one.
    GstElement* pFormat = gst_bin_get_by_name(GST_BIN(m_pDlg->m_engine.GetPipeline()), "Capture Format");
    ASSERT_NE(pFormat, nullptr);
    GstCaps* pCaps = gst_caps_from_string("video/x-raw,format=GRAY16_BE,width=7,height=5");
    g_object_set(pFormat, "caps", pCaps, nullptr);
    gst_caps_unref(pCaps);
    gst_object_unref(pFormat);

    ASSERT_TRUE(WaitFor([&] { return CUserNotice::Instance().GetLastText().startsWith("The picture stopped"); },
                        20000));
    const QString strText = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(strText.contains("not-negotiated")) << strText.toStdString();
    EXPECT_TRUE(pNotice->isVisible());
    EXPECT_EQ(pNotice->text(), strText);
    EXPECT_TRUE(ReadsAsAlert(pNotice, strText));
    EXPECT_EQ(m_pDlg->m_nDeviceLost, 0) << "no lost camera";
}

} // namespace
