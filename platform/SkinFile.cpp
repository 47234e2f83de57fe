/*
 * Reads a skin file into maps of schemes and looks, all or nothing. Load empties the skin, opens
 * the XML, enters the root element and lets a reader go through its children once for the schemes
 * and then for sections, menus and controls, which refer to schemes by name. The first broken rule
 * ends the reading; its reason becomes the status text and what was read so far is dropped. The
 * Find methods return pointers into the maps, which hold only until the next Load or Clear.
 */
#include "SkinFile.h"

#include "SkinGlyph.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

using Fields = std::map<std::string, std::string>;

// The child elements of the current element, by name; the last of a name counts.
Fields ReadFields(CXmlDocument& document)
{
    // Consumes the children of the element the document stands on, so the caller must have found
    // that element first.
    Fields fields;
    while (document.FindNextChild())
        fields[document.GetChildName()] = document.GetChildText();
    return fields;
}

std::optional<QColor> ParseColour(const Fields& fields, const std::string& strKey)
{
    // QColor alone would also take names such as "red" and short forms such as #FFF; the pattern
    // keeps to six digits.
    static const QRegularExpression kHexColour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const auto found = fields.find(strKey);
    if (found == fields.end())
        return std::nullopt;
    const QString text = QString::fromStdString(found->second).trimmed();
    if (!kHexColour.match(text).hasMatch())
        return std::nullopt;
    return QColor(text);
}

// A missing element and a blank one both give an empty string, so callers need only one test for
// either.
QString FieldText(const Fields& fields, const std::string& strKey)
{
    const auto found = fields.find(strKey);
    return found == fields.end() ? QString() : QString::fromStdString(found->second).trimmed();
}

// Serves one Load: the glyphs shared between looks and the error text are kept from pass to pass.
// The document is held by reference and must outlive the reader.
class CSkinReader
{
public:
    CSkinReader(CXmlDocument& document, const QDir& folder)
        : m_document(document)
        , m_folder(folder)
    {
    }

    bool ReadSchemes(std::map<QString, CSkinScheme>& schemes);
    bool ReadLooks(const char* pszElement, bool bGlyphs, const std::map<QString, CSkinScheme>& schemes,
                   std::map<QString, CSkinLook>& looks);
    const QString& GetError() const { return m_strError; }

private:
    // Always false, so a caller can record the reason and leave in one statement.
    bool Fail(const QString& strError)
    {
        m_strError = strError;
        return false;
    }

    CXmlDocument& m_document;
    QDir m_folder;
    QString m_strError;
    std::map<QString, std::shared_ptr<const CSkinGlyph>> m_glyphs;   // shared by path
};

bool CSkinReader::ReadSchemes(std::map<QString, CSkinScheme>& schemes)
{
    // Ties each element name to the member it fills. A colour added to CSkinScheme is read, and
    // required, only once it has a row here.
    static const std::pair<const char*, QColor CSkinScheme::*> kColours[] = {
        {"text", &CSkinScheme::text},
        {"background", &CSkinScheme::background},
        {"pressedText", &CSkinScheme::pressedText},
        {"pressedBackground", &CSkinScheme::pressedBackground},
        {"disabledText", &CSkinScheme::disabledText},
        {"disabledBackground", &CSkinScheme::disabledBackground},
        {"focus", &CSkinScheme::focus},
        {"border", &CSkinScheme::border},
    };

    // Each pass starts from the beginning again, so the kinds of element may stand in any order in
    // the file.
    m_document.ResetPosition();
    while (m_document.FindNextElement("scheme")) {
        const Fields fields = ReadFields(m_document);
        const QString strName = FieldText(fields, "name");
        if (strName.isEmpty())
            return Fail(QStringLiteral("a scheme has no name"));
        CSkinScheme scheme;
        for (const auto& [pszKey, pMember] : kColours) {
            const std::optional<QColor> colour = ParseColour(fields, pszKey);
            if (!colour)
                return Fail(QStringLiteral("scheme %1: %2 is missing or not #RRGGBB").arg(strName, pszKey));
            scheme.*pMember = *colour;
        }
        // emplace does not overwrite, so a false result means the name was already taken.
        if (!schemes.emplace(strName, scheme).second)
            return Fail(QStringLiteral("scheme %1 appears twice").arg(strName));
    }
    return true;
}

bool CSkinReader::ReadLooks(const char* pszElement, bool bGlyphs, const std::map<QString, CSkinScheme>& schemes,
                            std::map<QString, CSkinLook>& looks)
{
    m_document.ResetPosition();
    while (m_document.FindNextElement(pszElement)) {
        const Fields fields = ReadFields(m_document);
        CSkinLook look;
        look.strName = FieldText(fields, "name");
        if (look.strName.isEmpty())
            return Fail(QStringLiteral("a %1 has no name").arg(pszElement));
        const auto scheme = schemes.find(FieldText(fields, "scheme"));
        if (scheme == schemes.end())
            return Fail(QStringLiteral("%1 %2: unknown scheme").arg(pszElement, look.strName));
        // The look gets its own copy of the colours and does not depend on the scheme map
        // afterwards.
        look.scheme = scheme->second;

        const QString strGlyph = FieldText(fields, "glyph");
        if (!strGlyph.isEmpty()) {
            // An empty glyph element passes even for a section, since only a non-empty path gets
            // here.
            if (!bGlyphs)
                return Fail(QStringLiteral("%1 %2: sections have no glyphs").arg(pszElement, look.strName));
            // The cleaned absolute path is the sharing key: "skin/check.svg" and
            // "skin/../skin/check.svg" lead to the same glyph.
            const QString strPath = QDir::cleanPath(m_folder.absoluteFilePath(strGlyph));
            // A reference to the map's slot: a new path creates an empty one, and the assignment
            // below fills it for later looks too.
            std::shared_ptr<const CSkinGlyph>& pGlyph = m_glyphs[strPath];
            if (!pGlyph)
                pGlyph = std::make_shared<const CSkinGlyph>(strPath);
            if (!pGlyph->IsValid())
                return Fail(QStringLiteral("%1 %2: glyph %3 cannot be read").arg(pszElement, look.strName, strPath));
            look.pGlyph = pGlyph;
        }
        if (!looks.emplace(look.strName, look).second)
            return Fail(QStringLiteral("%1 %2 appears twice").arg(pszElement, look.strName));
    }
    return true;
}

} // namespace

bool CSkinFile::Load(const std::string& strPath)
{
    // Done before the file is opened, so even an unreadable file leaves the skin empty.
    Clear();
    CXmlDocument document;
    if (!document.LoadFile(strPath)) {
        m_strStatus = QStringLiteral("cannot read a skin from %1: %2")
                          .arg(QString::fromStdString(strPath), QString::fromStdString(document.GetStatusText()));
        return false;
    }
    document.ResetPosition();
    if (!document.FindNextElement("skin") || !document.EnterElement()) {
        m_strStatus = QStringLiteral("%1 is no skin file").arg(QString::fromStdString(strPath));
        return false;
    }

    // Glyph paths are resolved against the skin file's own folder, not the working directory.
    CSkinReader reader(document, QFileInfo(QString::fromStdString(strPath)).absoluteDir());
    // The schemes must come first, or every look would fail with an unknown scheme. The chain
    // stops at the first failure, so the error is the first one found.
    if (!reader.ReadSchemes(m_schemes) || !reader.ReadLooks("section", false, m_schemes, m_sections)
        || !reader.ReadLooks("menu", true, m_schemes, m_menus)
        || !reader.ReadLooks("control", true, m_schemes, m_controls)) {
        const QString strError = reader.GetError();
        // Clear also empties the status, so the reason is stored after it.
        Clear();
        m_strStatus = strError;
        return false;
    }
    m_strStatus = QStringLiteral("OK");
    return true;
}

void CSkinFile::Clear()
{
    m_schemes.clear();
    m_sections.clear();
    m_menus.clear();
    m_controls.clear();
    m_strStatus.clear();
}

namespace {

// The address of a map entry stays good while other entries are added, but not once the map is
// cleared.
const CSkinLook* FindLook(const std::map<QString, CSkinLook>& looks, const QString& strName)
{
    const auto found = looks.find(strName);
    return found != looks.end() ? &found->second : nullptr;
}

} // namespace

const CSkinLook* CSkinFile::FindSection(const QString& strName) const
{
    return FindLook(m_sections, strName);
}

const CSkinLook* CSkinFile::FindMenu(const QString& strName) const
{
    return FindLook(m_menus, strName);
}

const CSkinLook* CSkinFile::FindControl(const QString& strName) const
{
    return FindLook(m_controls, strName);
}
