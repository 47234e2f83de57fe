#include "BannerList.h"

#include "XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

std::string ReadBannerListAddress(const std::string& path)
{
    // A file that cannot be read leaves the document empty, and with it the address.
    CXmlDocument document;
    document.LoadFile(path);
    document.ResetPosition();
    std::string address;
    while (document.FindNextChild("addr")) {
        address = document.GetChildText();
    }
    return address;
}

std::u16string DecodeBannerList(const std::string& body)
{
    const QByteArray bytes = QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text.toStdU16String();
}

std::vector<std::string> ReadBannerPages(std::u16string text)
{
    CXmlDocument document;
    std::vector<std::string> pages;
    // The parser recovers from errors; a list that needed recovery is not trusted.
    if (!document.SetDocumentText(std::move(text)))
        return pages;
    document.ResetPosition();
    while (document.FindNextChild("close")) {
        if (document.GetChildText() != "2")
            continue;
        // The "close" search goes on after the last "addr", where no "addr" is left.
        while (document.FindNextChild("addr")) {
                pages.push_back(document.GetChildText());
        }
    }
    return pages;
}

bool IsBannerPageAddress(const std::string& address)
{
    const QString text = QString::fromStdString(address);
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}
