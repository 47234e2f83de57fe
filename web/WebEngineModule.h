#pragma once

#include <QString>

class CWebViewFactory;

// The web engine module ("libtalwick-webengine.so" beside the program), loaded the first
// time a web view is needed: until then the program neither maps the web engine's libraries
// nor starts it.
class CWebEngineModule
{
public:
    // The module of the program's folder.
    static CWebEngineModule& Instance();

    explicit CWebEngineModule(QString path);
    CWebEngineModule(const CWebEngineModule&) = delete;
    CWebEngineModule& operator=(const CWebEngineModule&) = delete;

    // The factory of web views, the module loaded on the first call; null when the engine
    // cannot run in this process or the module cannot be loaded, and GetFailure says why.
    CWebViewFactory* GetFactory();
    // Why there is no factory, for the user; empty while there is one or none was asked for.
    const QString& GetFailure() const { return m_strFailure; }

private:
    void Load();

    const QString m_strPath;
    bool m_bLoaded = false;
    CWebViewFactory* m_pFactory = nullptr;
    QString m_strFailure;
};
