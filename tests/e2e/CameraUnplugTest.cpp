// The camera pulled out, or failing, while its picture runs: the program waits without it
// and shows the picture again as soon as the camera is back.

#include "Dialog2D.h"
#include "EndToEndTest.h"
#include "PictureChecks.h"
#include "VirtualDevices.h"

#include <string>

namespace {

TEST_F(EndToEndTest, TheLivePictureComesBackAfterTheCameraIsPulledOutOrFails)
{
    const struct
    {
        const char* pszWhat;
        bool (*pBreak)(const std::string&);
    } breaks[] = {{"pulled out", &CVirtualDevices::RemoveCamera}, {"failed", &CVirtualDevices::FailCamera}};
    // The document camera alone, so that nothing takes its place.
    PlugStereoCamera(kStereoCameraPath, false);
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        for (const auto& cameraBreak : breaks) {
            ASSERT_TRUE(cameraBreak.pBreak(kDocumentCameraPath)) << cameraBreak.pszWhat;
            EXPECT_TRUE(WaitFor([&] { return Dlg().m_engine.HasVideoDevice() == 0; })) << cameraBreak.pszWhat;
            EXPECT_EQ(Dlg().m_p2DPanel->GetDlgItemText(CDialog2D::IDC_STATUS).toStdString(), "No Device");
            EXPECT_FALSE(Control2D(CDialog2D::IDC_CAPTURE)->isEnabled()) << cameraBreak.pszWhat;

            PlugCamera(kDocumentCameraPath, true);
            EXPECT_TRUE(WaitFor([&] { return Is2DReady(); })) << cameraBreak.pszWhat;
            EXPECT_TRUE(WaitForFrame()) << cameraBreak.pszWhat << ": the picture runs again";
            bool bShown = false;
            WaitForPicture(IsColour, bShown);
            EXPECT_TRUE(bShown) << cameraBreak.pszWhat;
            EXPECT_EQ(CurrentCamera().toStdString(), kDocumentCameraPath);
        }
        EXPECT_TRUE(Dlg().isVisible());
    });
}

} // namespace
