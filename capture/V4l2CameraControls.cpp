/*
 * Lists a video device's controls by walking the driver's own enumeration, and sets one by its id.
 * List yields the ids and menu indexes that Set takes, and both reach the driver through Ioctl,
 * which hides interrupted calls. The object owns its descriptor from Open until it is destroyed.
 */
#include "V4l2CameraControls.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Repeats a call that a signal interrupted; any other failure comes back as -1 with errno still
// set.
int Ioctl(int nDescriptor, unsigned long nRequest, void* pArgument)
{
    int nResult;
    do
        nResult = ioctl(nDescriptor, nRequest, pArgument);
    while (nResult == -1 && errno == EINTR);
    return nResult;
}

// The length is bounded by the field, so a name that fills it without a closing zero is not read
// past its end.
QString NameOf(const __u8* pName, size_t nSize)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(pName), static_cast<qsizetype>(strnlen(
                                                                         reinterpret_cast<const char*>(pName), nSize)));
}
}

std::unique_ptr<CV4l2CameraControls> CV4l2CameraControls::Open(const QString& strDevicePath)
{
    const int nDescriptor = open(QFile::encodeName(strDevicePath).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (nDescriptor < 0)
        return nullptr;
    return std::unique_ptr<CV4l2CameraControls>(new CV4l2CameraControls(nDescriptor));
}

CV4l2CameraControls::~CV4l2CameraControls()
{
    close(m_nDescriptor);
}

std::vector<CCameraControl> CV4l2CameraControls::List()
{
    std::vector<CCameraControl> controls;
    v4l2_queryctrl query = {};
    // The flag with id 0 asks for the first control; the loop ends when the driver has no next one
    // and the call fails.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(m_nDescriptor, VIDIOC_QUERYCTRL, &query) == 0)
    {
        const std::uint32_t nId = query.id;
        // The driver has replaced query.id with the plain id it found. The flag must go back
        // before any continue below: after 0x00980900 the next query asks for 0x80980900, the
        // control that follows, whereas the plain id would return the same control endlessly.
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
        if (query.flags & V4L2_CTRL_FLAG_DISABLED)
            continue;
        CCameraControl control;
        switch (query.type)
        {
        case V4L2_CTRL_TYPE_INTEGER:
            control.kind = CCameraControl::EKind::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            control.kind = CCameraControl::EKind::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU:
            control.kind = CCameraControl::EKind::Menu;
            break;
        case V4L2_CTRL_TYPE_BUTTON:
            control.kind = CCameraControl::EKind::Button;
            break;
        default:
            continue;    // classes, strings, 64-bit and compound controls have no simple form
        }
        control.nId = nId;
        control.strName = NameOf(query.name, sizeof query.name);
        control.nMinimum = query.minimum;
        control.nMaximum = query.maximum;
        // A step of 0 or less becomes 1, so callers get a positive step.
        control.nStep = query.step > 0 ? query.step : 1;
        control.nDefault = query.default_value;
        // Such a control stays in the list, marked as not enabled.
        control.bEnabled = !(query.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE
                                            | V4L2_CTRL_FLAG_GRABBED));
        // A button only triggers an action and has no value to read. For the others a failed read
        // still keeps the control in the list.
        if (control.kind != CCameraControl::EKind::Button)
        {
            v4l2_control value = {};
            value.id = nId;
            if (Ioctl(m_nDescriptor, VIDIOC_G_CTRL, &value) == 0)
                control.nValue = value.value;
        }
        if (control.kind == CCameraControl::EKind::Menu)
        {
            // Each entry is stored with its driver index, so gaps shift nothing: a range of 0 to 3
            // without 1 gives 0, 2 and 3.
            for (int nEntry = query.minimum; nEntry <= query.maximum; ++nEntry)
            {
                v4l2_querymenu item = {};
                item.id = nId;
                item.index = static_cast<__u32>(nEntry);
                if (Ioctl(m_nDescriptor, VIDIOC_QUERYMENU, &item) != 0)
                    continue;    // drivers leave gaps in their menus
                // name and value share the same storage in the item, so the control's type decides
                // which one is valid.
                const QString strEntry = query.type == V4L2_CTRL_TYPE_MENU ? NameOf(item.name, sizeof item.name)
                                                                           : QString::number(item.value);
                control.menu.emplace_back(nEntry, strEntry);
            }
        }
        controls.push_back(std::move(control));
    }
    return controls;
}

bool CV4l2CameraControls::Set(std::uint32_t nId, int nValue)
{
    v4l2_control value = {};
    value.id = nId;
    value.value = nValue;
    return Ioctl(m_nDescriptor, VIDIOC_S_CTRL, &value) == 0;
}
