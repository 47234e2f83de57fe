#include "WebEngineFactory.h"

#include "BannerBrowser.h"

#include <QLoggingCategory>
#include <QOpenGLContext>

Q_DECLARE_LOGGING_CATEGORY(lcWebEngine)

// Qt's own setter of the context that QGuiApplication makes under Qt::AA_ShareOpenGLContexts.
// Exported by QtGui with its public ABI, declared only in a private header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* pContext);

namespace {

// The web engine renders through a context shared with the application's. The program asks
// for it at start only when a page is shown at once; loaded later, the engine finds none and
// would crash making its first view. So the module makes it here, as QGuiApplication would
// have, before the first view. The context lives as long as the process, like the engine.
void ProvideGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* pContext = new QOpenGLContext;
    pContext->setFormat(QSurfaceFormat::defaultFormat());
    if (!pContext->create())
        qCWarning(lcWebEngine) << "the web engine's shared OpenGL context could not be made";
    qt_gl_set_global_share_context(pContext);
}

} // namespace

CWebView* CWebEngineFactory::CreateBrowser(QWidget* pParent)
{
    return new CWebBrowser2(pParent);
}

CWebView* CWebEngineFactory::CreateBanner(const QString& localPage, QWidget* pParent)
{
    return new CBannerBrowser(localPage, pParent);
}

extern "C" Q_DECL_EXPORT CWebViewFactory* TalwickWebViewFactory()
{
    static CWebEngineFactory factory;
    static const bool bContext = (ProvideGlobalShareContext(), true);
    Q_UNUSED(bContext);
    return &factory;
}
