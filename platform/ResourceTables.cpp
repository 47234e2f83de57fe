/*
 * Keeps one process-wide pointer to the program's tables, which it does not own, and passes texts
 * through Qt's translation.
 */
#include "ResourceTables.h"

#include <QCoreApplication>

#include <atomic>
#include <cassert>

namespace {

std::atomic<const IResourceTables*> g_pResourceTables{nullptr};

}  // namespace

void RegisterResourceTables(const IResourceTables* pTables)
{
    g_pResourceTables.store(pTables);
}

const IResourceTables& GetResourceTables()
{
    const IResourceTables* pTables = g_pResourceTables.load();
    assert(pTables && "RegisterProgramResources() must run before the first window");
    return *pTables;
}

QString ResourceText(const char* pszText)
{
    // pszText must not be null: its first character is read to detect an empty text.
    return *pszText ? QCoreApplication::translate("Talwick", pszText) : QString();
}
