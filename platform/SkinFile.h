#pragma once

#include "SkinLook.h"

#include <QString>

#include <map>
#include <string>

// The skin file, an XML file of ours:
//
//   <skin>
//     <scheme><name>Panel</name><text>#FFFFFF</text><background>#0A0A0A</background>
//       <pressedText/><pressedBackground/><disabledText/><disabledBackground/>
//       <focus/><border/></scheme>                  every colour #RRGGBB, all required
//     <section><name>Dialog2D</name><scheme>Panel</scheme></section>
//     <menu><name>PopupMenuDev</name><scheme>Panel</scheme>
//       <glyph>skin/check.svg</glyph></menu>        the check mark, in the file's colours
//     <control><name>ButtonZoomin</name><scheme>Panel</scheme>
//       <glyph>skin/zoom-in.svg</glyph></control>   drawn in the text colour
//   </skin>
//
// Glyphs are optional and named relative to the skin file; sections have none.
//
// A file that breaks any of these rules is not taken at all: a skin is whole or absent.
class CSkinFile
{
public:
    // Reads the file; false, with the reason in GetStatusText and the skin left empty,
    // when it cannot be read or breaks the rules.
    bool Load(const std::string& strPath);
    void Clear();
    bool IsEmpty() const { return m_sections.empty() && m_menus.empty() && m_controls.empty(); }
    const QString& GetStatusText() const { return m_strStatus; }

    // nullptr when the skin has no look of that name.
    const CSkinLook* FindSection(const QString& strName) const;
    const CSkinLook* FindMenu(const QString& strName) const;
    const CSkinLook* FindControl(const QString& strName) const;

    const std::map<QString, CSkinScheme>& GetSchemes() const { return m_schemes; }
    const std::map<QString, CSkinLook>& GetSections() const { return m_sections; }
    const std::map<QString, CSkinLook>& GetMenus() const { return m_menus; }
    const std::map<QString, CSkinLook>& GetControls() const { return m_controls; }

private:
    std::map<QString, CSkinScheme> m_schemes;
    std::map<QString, CSkinLook> m_sections;
    std::map<QString, CSkinLook> m_menus;
    std::map<QString, CSkinLook> m_controls;
    QString m_strStatus;
};
