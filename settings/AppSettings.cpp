#include "AppSettings.h"

#include "AppUtility.h"
#include "AtomicFileSave.h"
#include "FreeFileName.h"
#include "UserConfigFolder.h"
#include "UserPicturesFolder.h"
#include "XmlDocument.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unistd.h>

CAppSettings* g_pSettings = nullptr;

namespace {

constexpr const char* kSettingsFileName = "config.xml";
constexpr const char* kUnreadableSuffix = ".unreadable";
constexpr const char* kRootName = "orvanta";

// A settings file that is there and readable, so that a failed load was about its content.
bool IsReadableFile(const char* path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path, R_OK) == 0;
}

// The file a link leads to, so that what is kept stays where the user keeps it; absolute,
// for the user to find it.
std::string LinkedFile(const char* path)
{
    std::error_code error;
    // A chain that loops has no end: the name itself is shown.
    const std::string linked = ResolveLinks(path);
    const std::filesystem::path absolute = std::filesystem::absolute(linked.empty() ? path : linked, error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// An installed program's folder holds this file: the program writes nothing there, as
// every user shares the folder and a package manager owns it.
constexpr const char* kInstalledMarker = "talwick.installed";

bool IsInstalledProgram(const std::string& appFolder)
{
    std::error_code error;
    return std::filesystem::exists(appFolder + "/" + kInstalledMarker, error);
}

// An installed program is started from a menu, in the home folder: its settings are the
// user's, in the configuration folder. Run from its build folder, it keeps them in the working
// folder, so that every checkout and test has its own; so does an installed program started
// without a home, which has no configuration folder.
std::string SettingsFilePath(const std::string& appFolder)
{
    const std::string config = GetUserConfigFolder();
    if (!IsInstalledProgram(appFolder) || config.empty())
        return kSettingsFileName;
    return config + "/talwick/" + kSettingsFileName;
}

// "Images" beside the program, or "Talwick" in the user's pictures folder when that
// cannot be made or the program is installed; the default path stays when neither can.
std::string CreateCaptureFolder(const std::string& appFolder)
{
    const std::string images = appFolder + "/Images";
    std::error_code error;
    if (!IsInstalledProgram(appFolder)) {
        std::filesystem::create_directory(images, error);
        if (IsFolder(images))
            return images;
    }

    const std::string pictures = GetUserPicturesFolder();
    if (pictures.empty())
        return images;
    const std::string fallback = pictures + "/Talwick";
    std::filesystem::create_directories(fallback, error);
    return IsFolder(fallback) ? fallback : images;
}

// Decimal value as the standard string-to-integer conversion reads it: leading white
// space and a sign, up to the first non-digit, 0 without digits. Values beyond 32 bits
// are held at the nearest limit.
int32_t ReadInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < INT32_MIN)
        return INT32_MIN;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

CAppSettings::CAppSettings() : CAppSettings(CAppUtility().GetAppFolder())
{
}

CAppSettings::CAppSettings(const std::string& appFolder)
    : folder(CreateCaptureFolder(appFolder))
    , m_strFile(SettingsFilePath(appFolder))
{
}

int CAppSettings::LoadSettings()
{
    m_strLoadNotice.clear();
    RemoveStaleSaves(m_strFile);
    CXmlDocument document;
    if (!document.LoadFile(m_strFile)) {
        if (IsReadableFile(m_strFile.c_str()))
            KeepUnreadableFile(document.GetStatusText());
        return 0;
    }
    if (!document.FindNextElement(kRootName)) {
        KeepUnreadableFile(std::string("its root element is not <") + kRootName + ">");
        return 0;
    }
    document.EnterElement();

    // Each key is looked for after the one found before it, in this order.
    if (document.FindNextElement("folder")) {
        std::string text = document.GetElementText();
        if (!text.empty())
            folder = std::move(text);
    }
    if (document.FindNextElement("web"))
        web = document.GetElementText();
    int32_t* const numbers[] = {&offsetX, &offsetY, &m_nDefault3DMode, &m_n3DColor, &m_bShow3DModeButton};
    const char* const names[] = {"offsetX", "offsetY", "m_nDefault3DMode", "m_n3DColor", "m_bShow3DModeButton"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (document.FindNextElement(names[i]))
            *numbers[i] = ReadInteger(document.GetElementText());
    }
    return 1;
}

std::string CAppSettings::ReadWebPage()
{
    CXmlDocument document;
    if (!document.LoadFile(SettingsFilePath(CAppUtility().GetAppFolder())) || !document.FindNextElement(kRootName))
        return std::string();
    document.EnterElement();
    return document.FindNextElement("web") ? document.GetElementText() : std::string();
}

void CAppSettings::KeepUnreadableFile(const std::string& reason)
{
    const std::string file = LinkedFile(m_strFile.c_str());
    const std::string kept = RenameToFreeName(file, file + kUnreadableSuffix, "");
    if (kept.empty()) {
        const int error = errno;
        m_strLoadNotice = "The settings file " + file + " cannot be read as settings (" + reason +
                          ") and could not be kept aside (" + std::strerror(error) +
                          "): the default settings are in use and the next save replaces it.";
        return;
    }
    m_strLoadNotice = "The settings file " + file + " cannot be read as settings (" + reason + "). It was kept as " +
                      kept + " and the default settings are in use.";
}

int CAppSettings::SaveSettings()
{
    CXmlDocument document;
    document.SetDocumentText("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    document.AddElement(kRootName, "");
    document.EnterElement();
    document.AddElement("folder", folder);
    document.AddElement("web", web);
    document.AddNumberElement("offsetX", offsetX);
    document.AddNumberElement("offsetY", offsetY);
    document.AddNumberElement("m_nDefault3DMode", m_nDefault3DMode);
    document.AddNumberElement("m_n3DColor", m_n3DColor);
    document.AddNumberElement("m_bShow3DModeButton", m_bShow3DModeButton);
    // A failed save leaves the previous file as it was; the caller tells the user.
    m_strSaveFailure.clear();
    std::error_code folderError;
    const std::filesystem::path settingsFolder = std::filesystem::path(m_strFile).parent_path();
    if (!settingsFolder.empty())
        std::filesystem::create_directories(settingsFolder, folderError);
    if (SaveDocumentAtomically(document, m_strFile))
        return 1;
    const int error = errno;
    m_strSaveFailure = "The settings were not saved to " + LinkedFile(m_strFile.c_str()) + ": " + std::strerror(error);
    return 0;
}
