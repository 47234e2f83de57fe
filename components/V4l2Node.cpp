#include "V4l2Node.h"

#include "StereoCameraList.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Enough for by-id and by-path links and a few more of the user's own.
constexpr int kMaxLinks = 16;

// The path with its links followed, also when the last target does not exist here.
fs::path FollowLinks(fs::path path)
{
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(path, error))
            break;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
    }
    return path;
}

bool ReadUsbId(const fs::path& file, std::uint16_t* pnId)
{
    std::ifstream stream(file);
    std::string sText;
    return stream >> sText && CStereoCameraList::ParseUsbId(sText, pnId);
}

// The ids of the USB device that holds the node's device: the device itself or, for a video
// interface, its parent.
std::optional<CV4l2Node::CUsbId> FindUsbId(const fs::path& device)
{
    std::error_code error;
    fs::path directory = fs::canonical(device, error);
    if (error)
        return std::nullopt;
    for (int nLevel = 0; nLevel < 2; ++nLevel, directory = directory.parent_path()) {
        CV4l2Node::CUsbId id;
        if (ReadUsbId(directory / "idVendor", &id.nVendor) && ReadUsbId(directory / "idProduct", &id.nProduct))
            return id;
    }
    return std::nullopt;
}
}

CV4l2Node CV4l2Node::LookUp(const std::string& sDevicePath, const std::string& sSysfsRoot)
{
    CV4l2Node node;
    if (sDevicePath.empty())
        return node;
    const fs::path name = FollowLinks(fs::path(sDevicePath).lexically_normal()).filename();
    if (name.empty() || name == "." || name == "..")
        return node;
    const fs::path classEntry = fs::path(sSysfsRoot) / "class" / "video4linux" / name;
    std::error_code error;
    if (!fs::exists(classEntry, error))
        return node;
    node.m_bPresent = true;
    node.m_usbId = FindUsbId(classEntry / "device");
    return node;
}
