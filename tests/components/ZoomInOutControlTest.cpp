/*
 * Checks the zoom control against the stage it was made from. Each test gets a new stage and a
 * control from FromElement, so no factor carries over, and factors set through the control are
 * read back both through it and as the stage's property.
 */
#include "ComponentsPlugin.h"
#include "GstOwners.h"
#include "ZoomInOutControl.h"
#include "ZoomInOutElement.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class ZoomInOutControlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
    }

    void SetUp() override
    {
        m_pElement = OwnGstObject(gst_element_factory_make(kZoomInOutFactoryName, "Zoom InOut"));
        ASSERT_NE(m_pElement, nullptr);
        m_pControl = CZoomInOutControl::FromElement(m_pElement.get());
        ASSERT_NE(m_pControl, nullptr);
    }

    double Factor() const { return m_pControl->GetZoomFactor(); }

    CGstElementPtr m_pElement;
    std::unique_ptr<IZoomInOut> m_pControl;
};

TEST_F(ZoomInOutControlTest, ANewStageStartsAtOneAndReturnsExactlyTheFactorLastSet)
{
    EXPECT_EQ(Factor(), 1.0);

    // Steps of the picture, black and white's floor, factors summed up step by step, and the
    // reduced picture below 1.
    double dStepped = 1.1;
    // Reaches about 8.1 by 28 additions to 1.1, a value that binary fractions cannot hold exactly.
    // The exact comparison below would show rounding on the way.
    for (int i = 0; i < 28; ++i)
        dStepped += 0.25;
    for (double dFactor : {1.25, 8.0, 1.1, dStepped, 0.85, 1.0}) {
        EXPECT_TRUE(m_pControl->SetZoomFactor(dFactor));
        EXPECT_EQ(Factor(), dFactor);
        double dProperty = 0.0;
        g_object_get(m_pElement.get(), "zoom-factor", &dProperty, nullptr);
        EXPECT_EQ(dProperty, dFactor);
    }
}

TEST_F(ZoomInOutControlTest, RefusesFactorsOutsideTheRangeAndKeepsTheLastOne)
{
    ASSERT_TRUE(m_pControl->SetZoomFactor(2.5));
    // NaN fails each ordered comparison, so looking for values below or above the limits would not
    // catch it.
    for (double dFactor : {0.0, -1.0, 0.05, 16.5, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(m_pControl->SetZoomFactor(dFactor)) << dFactor;
        EXPECT_EQ(Factor(), 2.5);
    }
}

TEST_F(ZoomInOutControlTest, OnlyAZoomStageOffersTheControl)
{
    const CGstElementPtr pIdentity = OwnGstObject(gst_element_factory_make("identity", nullptr));
    ASSERT_NE(pIdentity, nullptr);
    EXPECT_EQ(CZoomInOutControl::FromElement(pIdentity.get()), nullptr);
    EXPECT_EQ(CZoomInOutControl::FromElement(nullptr), nullptr);
}

TEST_F(ZoomInOutControlTest, TheControlHoldsOneReferenceToItsStage)
{
    gpointer pWatched = m_pElement.get();
    // GObject sets a weak pointer to null when the object goes away, so pWatched shows the stage's
    // end without keeping it alive.
    g_object_add_weak_pointer(G_OBJECT(m_pElement.get()), &pWatched);

    m_pElement.reset();
    ASSERT_NE(pWatched, nullptr) << "the control keeps the stage alive";
    EXPECT_TRUE(m_pControl->SetZoomFactor(3.0));
    EXPECT_EQ(Factor(), 3.0);

    m_pControl.reset();
    EXPECT_EQ(pWatched, nullptr) << "and releases it";
}
}
