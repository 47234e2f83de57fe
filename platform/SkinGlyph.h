#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

class QSvgRenderer;

// A one-colour picture of a skin: an SVG file drawn in any size and colour. Its shapes
// are painted in the colour asked for, whatever colour the file gives them.
class CSkinGlyph
{
public:
    explicit CSkinGlyph(const QString& strPath);
    ~CSkinGlyph();

    // The file could be read as SVG.
    bool IsValid() const;
    const QString& GetPath() const { return m_strPath; }

    // The glyph in a square of nSide device-independent pixels; kept for the next call.
    QPixmap Pixmap(int nSide, const QColor& colour, qreal dDevicePixelRatio) const;

private:
    QString m_strPath;
    std::unique_ptr<QSvgRenderer> m_pRenderer;
    mutable std::map<std::tuple<int, QRgb, int>, QPixmap> m_cache;
};
