#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The program's seven settings, kept in "config.xml": in the working directory when the program
// runs from its build folder, in $XDG_CONFIG_HOME/talwick (~/.config/talwick) when it is
// installed (its folder holds "talwick.installed").
class CAppSettings
{
public:
    // Defaults, with the capture folder "Images" beside the program created on disk.
    CAppSettings();
    // The same with the program folder given (no trailing "/"). When "Images" cannot be
    // created there (a read-only folder), or the folder is an installed program's (it holds
    // "talwick.installed"), the capture folder is "Talwick" in the user's pictures folder,
    // created too.
    explicit CAppSettings(const std::string& appFolder);

    // Reads "config.xml". 1 when it was a valid document with the root element "orvanta",
    // else 0 with nothing changed. Settings the file lacks keep their values. A file that is
    // there but cannot be read as settings (not well formed, another root element, empty)
    // is kept as "config.xml.unreadable" (numbered when that is taken), so that the next save
    // does not erase it; TakeLoadNotice then tells the user. Before reading, removes the new
    // files that killed saves left beside it.
    int LoadSettings();
    // Writes all settings to "config.xml", replacing the file whole. 1 when it was written;
    // 0 when not, the file left as it was and GetSaveFailure saying where and why.
    int SaveSettings();
    // What the user must learn of the last SaveSettings that failed: the file and the
    // system's reason; empty after a save that succeeded.
    const std::string& GetSaveFailure() const { return m_strSaveFailure; }
    // The web panel's start page as "config.xml" holds it, read without any of LoadSettings'
    // side effects (for the start, before the settings are loaded); empty when the file is
    // missing or cannot be read as settings.
    static std::string ReadWebPage();

    std::string folder;                 // capture folder, no trailing "/"
    std::string web;                    // start page of the web panel
    int32_t offsetX = 0;                // stereo camera alignment
    int32_t offsetY = 0;
    int32_t m_nDefault3DMode = 0;       // 3D output mode
    int32_t m_n3DColor = 0;             // anaglyph colour pair
    int32_t m_bShow3DModeButton = 1;    // 0 hides the 3D panel's mode button

    // What the user must learn of the last LoadSettings, once: which unreadable file was kept
    // where and that the defaults are in use; empty when the file was read or missing, and
    // after it was taken. The settings load before any window can show it.
    std::string TakeLoadNotice() { return std::exchange(m_strLoadNotice, std::string()); }

    // Where "config.xml" is read and written: relative to the working directory, or absolute.
    const std::string& FilePath() const { return m_strFile; }

private:
    void KeepUnreadableFile(const std::string& reason);

    std::string m_strFile;
    std::string m_strLoadNotice;
    std::string m_strSaveFailure;
};

extern CAppSettings* g_pSettings;
