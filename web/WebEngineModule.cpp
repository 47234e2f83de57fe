#include "WebEngineModule.h"

#include "AppUtility.h"
#include "WebEngineStart.h"
#include "WebViewFactory.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

CWebEngineModule& CWebEngineModule::Instance()
{
    static CWebEngineModule module(QString::fromStdString(CAppUtility().GetAppFolder())
                                   + QStringLiteral("/" TALWICK_WEBENGINE_MODULE));
    return module;
}

CWebEngineModule::CWebEngineModule(QString path)
    : m_strPath(std::move(path))
{
}

CWebViewFactory* CWebEngineModule::GetFactory()
{
    if (m_pFactory)
        return m_pFactory;
    // Asked each time until the module is loaded: it depends on the environment.
    if (const QString refusal = WebEngineStartRefusal(); !refusal.isEmpty()) {
        m_strFailure = refusal;
        return nullptr;
    }
    // A module that failed to load keeps its reason; loading it again fails the same way.
    if (!m_bLoaded)
        Load();
    return m_pFactory;
}

void CWebEngineModule::Load()
{
    m_bLoaded = true;
    // Never unloaded: the web engine cannot be shut down and started again in one process.
    QLibrary library(m_strPath);
    const auto entry = reinterpret_cast<WebViewFactoryEntry>(library.resolve(kWebViewFactoryEntry));
    if (entry)
        m_pFactory = entry();
    if (m_pFactory) {
        qCInfo(lcWeb).noquote() << "web engine module loaded:" << m_strPath;
        return;
    }
    m_strFailure = QCoreApplication::translate("Talwick", "Web pages cannot be shown: the web engine module %1 "
                                                          "could not be loaded (%2). Reinstall Talwick.")
                       .arg(m_strPath, library.errorString());
}
