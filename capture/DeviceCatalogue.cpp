/*
 * Asks GStreamer for the devices of one class, drops those that only play or mirror an output, and
 * gives each remaining one an identity and a label. The identity comes from a chain of fallbacks:
 * the device path, turned into a by-id link where one exists, then an id from the provider's
 * properties, then the sound server's name, and last the GStreamer object's name. An empty text
 * counts as missing throughout, which is what moves the search on to the next source.
 */
#include "DeviceCatalogue.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const char* const DevicePathKeys[] = {"api.v4l2.path", "device.path"};
// Identities that providers other than V4L2 give their devices, most specific first.
const char* const DeviceIdKeys[] = {"device.id", "object.path", "node.name", "device.name"};

QString PropertyText(const GstStructure* properties, const char* key)
{
    if (!properties)
        return {};
    const gchar* value = gst_structure_get_string(properties, key);
    return value ? QString::fromUtf8(value) : QString();
}

// Text of a string GObject property the device's own class offers, empty when it has none.
QString ObjectPropertyText(GstDevice* device, const char* name)
{
    // g_object_get() writes through a char pointer here, so the property must exist and be a
    // string before it is asked for.
    GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(device), name);
    if (!spec || spec->value_type != G_TYPE_STRING)
        return {};
    gchar* value = nullptr;
    g_object_get(device, name, &value, nullptr);
    const CGStringPtr owner(value);
    return value ? QString::fromUtf8(value) : QString();
}
}

std::vector<CCaptureDevice> CDeviceCatalogue::Enumerate(const char* deviceClass)
{
    std::vector<CCaptureDevice> devices;
    const CGstObjectPtr<GstDeviceMonitor> monitor(gst_device_monitor_new());
    // The monitor is never started, so reading its devices below probes the hardware at that
    // moment.
    gst_device_monitor_add_filter(monitor.get(), deviceClass, nullptr);
    // In the monitor's order: providers by rank (real devices before virtual ones), each
    // provider's devices in the order it found them.
    GList* list = gst_device_monitor_get_devices(monitor.get());
    for (GList* item = list; item; item = item->next)
    {
        GstDevice* device = GST_DEVICE(item->data);
        if (IsOutputMonitor(device))
            continue;
        const CGStringPtr friendly(gst_device_get_display_name(device));
        devices.push_back({DisplayNameOf(device), QString::fromUtf8(friendly.get()),
                           ShareGstObject(device)});
    }
    // The caller owns both the list and one reference to each device in it, the skipped ones
    // included.
    g_list_free_full(list, gst_object_unref);
    return devices;
}

QString CDeviceCatalogue::DisplayNameOf(GstDevice* device)
{
    const QString path = DevicePathOf(device);
    // Only real device nodes can have a by-id link; another path, such as a virtual camera's, is
    // its own identity.
    if (path.startsWith(QLatin1String("/dev/")))
        return StableDevicePath(path, QStringLiteral("/dev/v4l/by-id"));
    if (!path.isEmpty())
        return path;
    const CGstStructurePtr properties(gst_device_get_properties(device));
    for (const char* key : DeviceIdKeys)
    {
        const QString id = PropertyText(properties.get(), key);
        if (!id.isEmpty())
            return id;
    }
    // The sound server's device name, which its element takes as "device".
    const QString internalName = ObjectPropertyText(device, "internal-name");
    if (!internalName.isEmpty())
        return internalName;
    const CGStringPtr name(gst_object_get_name(GST_OBJECT(device)));
    return QString::fromUtf8(name.get());
}

QString CDeviceCatalogue::DevicePathOf(GstDevice* device)
{
    const CGstStructurePtr properties(gst_device_get_properties(device));
    for (const char* key : DevicePathKeys)
    {
        const QString path = PropertyText(properties.get(), key);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString CDeviceCatalogue::StableDevicePath(const QString& devicePath, const QString& byIdFolder)
{
    // Empty when the node does not exist, for instance after an unplug; the path then comes back
    // unchanged.
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    if (target.isEmpty())
        return devicePath;
    const QDir folder(byIdFolder);
    // QDir::System is needed because the links lead to device nodes, which are not regular files.
    // Sorting by name makes the choice repeatable when several links lead to one node.
    const QFileInfoList links = folder.entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo& link : links)
    {
        // Both sides are compared fully resolved: a link to ../../video0 in /dev/v4l/by-id becomes
        // /dev/video0 and matches that node.
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return devicePath;
}

bool CDeviceCatalogue::IsOutputMonitor(GstDevice* device)
{
    if (gst_device_has_classes(device, "Sink"))
        return true;
    const CGstStructurePtr properties(gst_device_get_properties(device));
    if (PropertyText(properties.get(), "device.class") == QLatin1String("monitor"))
        return true;
    // Catches a monitor whose properties do not say so, by the ending of its sound server name.
    return ObjectPropertyText(device, "internal-name").endsWith(QLatin1String(".monitor"));
}
