#include "ZoomInOutControl.h"

namespace
{
constexpr const char* kZoomFactorProperty = "zoom-factor";
}

std::unique_ptr<IZoomInOut> CZoomInOutControl::FromElement(GstElement* pElement)
{
    if (pElement == nullptr)
        return nullptr;
    GParamSpec* pSpec = g_object_class_find_property(G_OBJECT_GET_CLASS(pElement), kZoomFactorProperty);
    if (pSpec == nullptr || pSpec->value_type != G_TYPE_DOUBLE)
        return nullptr;
    return std::unique_ptr<IZoomInOut>(new CZoomInOutControl(pElement));
}

CZoomInOutControl::CZoomInOutControl(GstElement* pElement)
    : m_pElement(GST_ELEMENT(gst_object_ref(pElement)))
{
}

bool CZoomInOutControl::SetZoomFactor(double dFactor)
{
    // The negated test also refuses NaN.
    if (!(dFactor >= kMinZoomFactor && dFactor <= kMaxZoomFactor))
        return false;
    g_object_set(m_pElement.get(), kZoomFactorProperty, dFactor, nullptr);
    return true;
}

double CZoomInOutControl::GetZoomFactor() const
{
    double dFactor = 1.0;
    g_object_get(m_pElement.get(), kZoomFactorProperty, &dFactor, nullptr);
    return dFactor;
}
