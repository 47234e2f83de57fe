#include "VirtualDeviceProvider.h"

#include "VirtualDeviceRegistry.h"

struct _TalwickVirtualDeviceProvider
{
    GstDeviceProvider m_parent;
};

G_DEFINE_TYPE(TalwickVirtualDeviceProvider, talwick_virtual_device_provider, GST_TYPE_DEVICE_PROVIDER);
// Marginal: below every system provider, so that monitors list real devices first.
GST_DEVICE_PROVIDER_REGISTER_DEFINE(talwick_virtual_device_provider, kVirtualDeviceProviderName, GST_RANK_MARGINAL,
                                    TALWICK_TYPE_VIRTUAL_DEVICE_PROVIDER);

static GList* talwick_virtual_device_provider_probe(GstDeviceProvider* /*provider*/)
{
    return CVirtualDeviceRegistry::Instance().CreateDevices();
}

static gboolean talwick_virtual_device_provider_start(GstDeviceProvider* provider)
{
    CVirtualDeviceRegistry::Instance().Attach(provider);
    return TRUE;
}

static void talwick_virtual_device_provider_stop(GstDeviceProvider* provider)
{
    CVirtualDeviceRegistry::Instance().Detach(provider);
}

static void talwick_virtual_device_provider_class_init(TalwickVirtualDeviceProviderClass* klass)
{
    auto* provider_class = GST_DEVICE_PROVIDER_CLASS(klass);
    provider_class->probe = talwick_virtual_device_provider_probe;
    provider_class->start = talwick_virtual_device_provider_start;
    provider_class->stop = talwick_virtual_device_provider_stop;
    gst_device_provider_class_set_static_metadata(provider_class, "Virtual devices", "Source/Video/Audio",
                                                  "A document camera and a microphone made in software",
                                                  "Talwick");
}

static void talwick_virtual_device_provider_init(TalwickVirtualDeviceProvider* /*self*/)
{
}
