/*
 * Turns an element's action signals into plain method calls. FromElement checks the signature of
 * each signal the setters emit before it builds the object, so the setters emit without checking
 * again. They all go through Call, which passes gint arguments and fetches the gint answer; only
 * SetMode hands that answer on, as a bool.
 */
#include "ThresholdControl.h"

#include <initializer_list>
#include <utility>

namespace
{
// True when the element has the action signal with the given number of gint arguments and a
// gint result, so that emitting it cannot mismatch the handler.
bool OffersCall(GstElement* pElement, const char* signal, guint nArguments)
{
    const guint id = g_signal_lookup(signal, G_OBJECT_TYPE(pElement));
    if (id == 0)
        return false;
    GSignalQuery query;
    g_signal_query(id, &query);
    // The emission reads its arguments from a variable argument list by the signal's declared
    // types, so a different count or type would make it read or write the wrong memory.
    if ((query.signal_flags & G_SIGNAL_ACTION) == 0 || query.return_type != G_TYPE_INT ||
        query.n_params != nArguments)
        return false;
    for (guint i = 0; i < nArguments; ++i) {
        if (query.param_types[i] != G_TYPE_INT)
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<IThresholdControl> CThresholdControl::FromElement(GstElement* pElement)
{
    if (pElement == nullptr)
        return nullptr;
    // Each number must equal the arguments its setter passes to Call, such as 2 for the inset
    // offset's nX and nY. One missing signal rejects the whole element.
    for (const auto& [signal, nArguments] : {std::pair{ThresholdSignalSetReserved, 1u},
                                            std::pair{ThresholdSignalSetMode, 1u},
                                            std::pair{ThresholdSignalSetInsetOffset, 2u},
                                            std::pair{ThresholdSignalSetInsetEnabled, 1u},
                                            std::pair{ThresholdSignalSetInvert, 1u}}) {
        if (!OffersCall(pElement, signal, nArguments))
            return nullptr;
    }
    return std::unique_ptr<IThresholdControl>(new CThresholdControl(pElement));
}

CThresholdControl::CThresholdControl(GstElement* pElement)
    : m_pElement(static_cast<GstElement*>(gst_object_ref(pElement)))
{
}

template <typename... Arguments>
int CThresholdControl::Call(const char* signal, Arguments... arguments)
{
    gint nResult = ThresholdResultOk;
    // The address for the answer follows the signal's own arguments, and the casts keep each one
    // the gint that OffersCall checked for.
    g_signal_emit_by_name(m_pElement.get(), signal, static_cast<gint>(arguments)..., &nResult);
    return nResult;
}

void CThresholdControl::SetReserved(int nValue)
{
    Call(ThresholdSignalSetReserved, nValue);
}

bool CThresholdControl::SetMode(int nMode)
{
    // The plug-in answers a refused mode with a code of its own, not with a failure.
    return Call(ThresholdSignalSetMode, nMode) == ThresholdResultOk;
}

void CThresholdControl::SetInsetOffset(int nX, int nY)
{
    Call(ThresholdSignalSetInsetOffset, nX, nY);
}

void CThresholdControl::SetInsetEnabled(int nEnable)
{
    Call(ThresholdSignalSetInsetEnabled, nEnable);
}

void CThresholdControl::SetInvert(int nInvert)
{
    Call(ThresholdSignalSetInvert, nInvert);
}
