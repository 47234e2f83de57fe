/*
 * Presents a source element's own GObject properties as camera controls and writes changed values
 * back to them. The constructor picks the usable properties once; a control's id is its index in
 * that list, so ids from List() stay valid for Set() as long as the object lives. List() reads the
 * current values from the element at each call. Both methods translate between the property's type
 * and a plain int and must use the same scale: a fraction of 0.25 is listed as 25, and Set() turns
 * 25 back into 0.25.
 */
#include "ElementCameraControls.h"

#include "GLibOwners.h"

#include <gst/base/gstbasesrc.h>
#include <gst/base/gstpushsrc.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Fractional settings move in hundredths on a slider.
constexpr double DoubleScale = 100.0;

// Accepts a property by the class that declared it, its access flags and its type. List() and
// Set() treat whatever is not int, uint, double or boolean as an enum, so a type added here needs
// a branch in both.
bool IsCameraSetting(const GParamSpec* pSpec)
{
    const GType generalTypes[] = {G_TYPE_OBJECT, G_TYPE_INITIALLY_UNOWNED, GST_TYPE_OBJECT, GST_TYPE_ELEMENT,
                                  GST_TYPE_BIN, GST_TYPE_BASE_SRC, GST_TYPE_PUSH_SRC};
    // Properties every element or source has (name, block size, timestamping) are no
    // camera settings.
    if (std::find(std::begin(generalTypes), std::end(generalTypes), pSpec->owner_type) != std::end(generalTypes))
        return false;
    // Both access bits must be present, and a construct-only property could no longer be changed
    // on the existing element.
    if ((pSpec->flags & G_PARAM_READWRITE) != G_PARAM_READWRITE || (pSpec->flags & G_PARAM_CONSTRUCT_ONLY))
        return false;
    const GType type = G_PARAM_SPEC_VALUE_TYPE(pSpec);
    return type == G_TYPE_INT || type == G_TYPE_UINT || type == G_TYPE_BOOLEAN || type == G_TYPE_DOUBLE
           || G_TYPE_IS_ENUM(type);
}

// Converting a double outside int's range is undefined, so it is limited first: an unsigned
// maximum of 4294967295 becomes 2147483647.
int Clamped(double dValue)
{
    return static_cast<int>(std::clamp(dValue, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
}

CElementCameraControls::CElementCameraControls(GstElement* pSource) : m_pSource(ShareGstObject(pSource))
{
    guint nCount = 0;
    GParamSpec** ppSpecs = g_object_class_list_properties(G_OBJECT_GET_CLASS(pSource), &nCount);
    for (guint i = 0; i < nCount; ++i)
    {
        if (IsCameraSetting(ppSpecs[i]))
            m_properties.push_back(ppSpecs[i]);
    }
    // Frees only the array; the specs kept in m_properties belong to the class, which lives while
    // m_pSource holds the element.
    g_free(ppSpecs);
}

std::vector<CCameraControl> CElementCameraControls::List()
{
    std::vector<CCameraControl> controls;
    for (std::uint32_t nId = 0; nId < m_properties.size(); ++nId)
    {
        GParamSpec* pSpec = m_properties[nId];
        CCameraControl control;
        control.nId = nId;
        control.strName = QString::fromUtf8(g_param_spec_get_nick(pSpec));
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(pSpec));
        g_object_get_property(G_OBJECT(m_pSource.get()), pSpec->name, &value);
        const GType type = G_PARAM_SPEC_VALUE_TYPE(pSpec);
        if (type == G_TYPE_INT)
        {
            const auto* pInt = G_PARAM_SPEC_INT(pSpec);
            control.nMinimum = pInt->minimum;
            control.nMaximum = pInt->maximum;
            control.nDefault = pInt->default_value;
            control.nValue = g_value_get_int(&value);
        }
        else if (type == G_TYPE_UINT)
        {
            const auto* pUint = G_PARAM_SPEC_UINT(pSpec);
            control.nMinimum = Clamped(pUint->minimum);
            control.nMaximum = Clamped(pUint->maximum);
            control.nDefault = Clamped(pUint->default_value);
            control.nValue = Clamped(g_value_get_uint(&value));
        }
        else if (type == G_TYPE_DOUBLE)
        {
            const auto* pDouble = G_PARAM_SPEC_DOUBLE(pSpec);
            // The limits are rounded inwards so that neither end of the slider lies outside the
            // property's range: a minimum of 0.125 gives 13, not 12, and a maximum of 1.999 gives
            // 199.
            control.nMinimum = Clamped(std::ceil(pDouble->minimum * DoubleScale));
            control.nMaximum = Clamped(std::floor(pDouble->maximum * DoubleScale));
            control.nDefault = Clamped(std::round(pDouble->default_value * DoubleScale));
            // Rounded because 0.29 * 100 comes out just below 29 and a plain cast would make it
            // 28.
            control.nValue = Clamped(std::round(g_value_get_double(&value) * DoubleScale));
        }
        else if (type == G_TYPE_BOOLEAN)
        {
            control.kind = CCameraControl::EKind::Boolean;
            control.nMaximum = 1;
            control.nDefault = G_PARAM_SPEC_BOOLEAN(pSpec)->default_value ? 1 : 0;
            control.nValue = g_value_get_boolean(&value) ? 1 : 0;
        }
        else
        {
            control.kind = CCameraControl::EKind::Menu;
            // Each entry carries the enum's own value, not its position, since enum values may
            // have gaps and Set() passes the value on as it is.
            const GEnumClass* pEnum = G_PARAM_SPEC_ENUM(pSpec)->enum_class;
            for (guint nEntry = 0; nEntry < pEnum->n_values; ++nEntry)
                control.menu.emplace_back(pEnum->values[nEntry].value,
                                          QString::fromUtf8(pEnum->values[nEntry].value_nick));
            control.nMinimum = pEnum->minimum;
            control.nMaximum = pEnum->maximum;
            control.nDefault = G_PARAM_SPEC_ENUM(pSpec)->default_value;
            control.nValue = g_value_get_enum(&value);
        }
        g_value_unset(&value);
        controls.push_back(std::move(control));
    }
    return controls;
}

bool CElementCameraControls::Set(std::uint32_t nId, int nValue)
{
    if (nId >= m_properties.size())
        return false;
    GParamSpec* pSpec = m_properties[nId];
    const GType type = G_PARAM_SPEC_VALUE_TYPE(pSpec);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, type);
    // A negative number for an unsigned property becomes 0, as the cast alone would turn -1 into
    // 4294967295.
    if (type == G_TYPE_INT)
        g_value_set_int(&value, nValue);
    else if (type == G_TYPE_UINT)
        g_value_set_uint(&value, static_cast<guint>(std::max(nValue, 0)));
    else if (type == G_TYPE_DOUBLE)
        g_value_set_double(&value, nValue / DoubleScale);
    else if (type == G_TYPE_BOOLEAN)
        g_value_set_boolean(&value, nValue != 0);
    else
        g_value_set_enum(&value, nValue);
    // Values outside the property's range are refused instead of clamped.
    const bool bValid = !g_param_value_validate(pSpec, &value);
    if (bValid)
        g_object_set_property(G_OBJECT(m_pSource.get()), pSpec->name, &value);
    g_value_unset(&value);
    return bValid;
}
