#pragma once

#include "MainWindowLink.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// The main window as the panels see it: a picture area for the video, the placement mode, and
// a record of the listings, captured files and full-screen switches the panels ask for. Published as the
// main window while it lives.
class CTestMainWindow : public CMainWindowLink
{
public:
    explicit CTestMainWindow(bool bShowPicture = false)
    {
        m_picture = &m_pictureArea;
        m_pictureArea.resize(640, 480);
        if (bShowPicture)
            m_pictureArea.show();
        SetMainWindow(this);
    }
    ~CTestMainWindow() { SetMainWindow(nullptr); }
    CTestMainWindow(const CTestMainWindow&) = delete;
    CTestMainWindow& operator=(const CTestMainWindow&) = delete;

    void ListCaptureFolder(const std::string& folder) override { m_listed.push_back(folder); }
    void AddCapturedFile(const std::string& path) override
    {
        m_added.push_back(path);
        if (m_onAdded)
            m_onAdded(path);
    }
    bool SetFullScreen(bool bOn) override
    {
        m_fullScreenCalls.push_back(bOn);
        return true;
    }

    std::vector<std::string> m_listed;
    std::vector<std::string> m_added;                      // captured files shown, by path
    std::function<void(const std::string&)> m_onAdded;     // a look at the moment a file is shown
    std::vector<bool> m_fullScreenCalls;
    QWidget m_pictureArea;
};
