#include "UserSettings.h"

#include "UserNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcUserSettings, "talwick.usersettings")

namespace {

// Changes come in bursts (a drag pans many times): one write after the last of them.
constexpr int kSaveDelay = 1000;

const QString kColourPair = QStringLiteral("Picture/ColourPair");
const QString kLine = QStringLiteral("Picture/ReadingLine");
const QString kStrip = QStringLiteral("Picture/ReadingStrip");
const QString kPosition = QStringLiteral("Picture/GuidePosition");
const QString kStripHeight = QStringLiteral("Picture/StripHeight");
const QString kCentreX = QStringLiteral("Picture/ViewCentreX");
const QString kCentreY = QStringLiteral("Picture/ViewCentreY");
const QString kQuarterTurns = QStringLiteral("QuarterTurns");
const QString kMirror = QStringLiteral("Mirror");
const QString kControls = QStringLiteral("Controls");

// A share of the picture: a value outside 0..1, or no number at all, is not used.
double Share(const QSettings& settings, const QString& strKey, double dFallback)
{
    bool bOk = false;
    const double dValue = settings.value(strKey).toDouble(&bOk);
    return bOk && std::isfinite(dValue) && dValue >= 0.0 && dValue <= 1.0 ? dValue : dFallback;
}

int Integer(const QSettings& settings, const QString& strKey, int nFallback)
{
    bool bOk = false;
    const int nValue = settings.value(strKey).toInt(&bOk);
    return bOk ? nValue : nFallback;
}

bool Switch(const QSettings& settings, const QString& strKey, bool bFallback)
{
    const QVariant value = settings.value(strKey);
    return value.isValid() ? value.toBool() : bFallback;
}

// An identity or a name as one key: its slashes would otherwise open groups.
QString KeyOf(const QString& strName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(strName));
}

QString NameOf(const QString& strKey)
{
    return QUrl::fromPercentEncoding(strKey.toLatin1());
}

} // namespace

QString CUserSettings::DefaultPath()
{
    QString strBase = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (strBase.isEmpty() || !QDir::isAbsolutePath(strBase))
        strBase = QDir::homePath() + QStringLiteral("/.config");
    return strBase + QStringLiteral("/talwick/talwick.conf");
}

CUserSettings::CUserSettings(const QString& strPath)
    : m_settings(strPath, QSettings::IniFormat)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelay);
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { Save(); });
}

CUserSettings::~CUserSettings()
{
    if (m_bPending)
        Save();
}

QString CUserSettings::CameraGroup(const QString& strCamera)
{
    return QStringLiteral("Cameras/") + KeyOf(strCamera) + QLatin1Char('/');
}

void CUserSettings::Changed()
{
    m_bPending = true;
    m_saveTimer.start();
}

int CUserSettings::GetColourPair(int nFallback) const
{
    return std::max(Integer(m_settings, kColourPair, nFallback), 0);
}

void CUserSettings::SetColourPair(int nPair)
{
    m_settings.setValue(kColourPair, nPair);
    Changed();
}

CGuideSettings CUserSettings::GetGuide(const CGuideSettings& fallback) const
{
    return {Switch(m_settings, kLine, fallback.bLine), Switch(m_settings, kStrip, fallback.bStrip),
            Share(m_settings, kPosition, fallback.dPosition), Share(m_settings, kStripHeight, fallback.dStripHeight)};
}

void CUserSettings::SetGuide(const CGuideSettings& guide)
{
    m_settings.setValue(kLine, guide.bLine);
    m_settings.setValue(kStrip, guide.bStrip);
    m_settings.setValue(kPosition, guide.dPosition);
    m_settings.setValue(kStripHeight, guide.dStripHeight);
    Changed();
}

QPointF CUserSettings::GetViewCentre(const QPointF& fallback) const
{
    return {Share(m_settings, kCentreX, fallback.x()), Share(m_settings, kCentreY, fallback.y())};
}

void CUserSettings::SetViewCentre(const QPointF& centre)
{
    m_settings.setValue(kCentreX, centre.x());
    m_settings.setValue(kCentreY, centre.y());
    Changed();
}

CCameraTurn CUserSettings::GetTurn(const QString& strCamera) const
{
    const QString strGroup = CameraGroup(strCamera);
    CCameraTurn turn;
    // Any whole number of quarter turns, also a negative one, comes to one of the four.
    turn.nQuarterTurns = ((Integer(m_settings, strGroup + kQuarterTurns, 0) % 4) + 4) % 4;
    turn.bMirror = Switch(m_settings, strGroup + kMirror, false);
    return turn;
}

void CUserSettings::SetTurn(const QString& strCamera, const CCameraTurn& turn)
{
    const QString strGroup = CameraGroup(strCamera);
    m_settings.setValue(strGroup + kQuarterTurns, turn.nQuarterTurns);
    m_settings.setValue(strGroup + kMirror, turn.bMirror);
    Changed();
}

std::map<QString, int> CUserSettings::GetCameraControls(const QString& strCamera) const
{
    std::map<QString, int> controls;
    QSettings& settings = const_cast<QSettings&>(m_settings);
    settings.beginGroup(CameraGroup(strCamera) + kControls);
    const QStringList keys = settings.childKeys();
    for (const QString& strKey : keys) {
        bool bOk = false;
        const int nValue = settings.value(strKey).toInt(&bOk);
        if (bOk)
            controls[NameOf(strKey)] = nValue;
    }
    settings.endGroup();
    return controls;
}

void CUserSettings::SetCameraControl(const QString& strCamera, const QString& strName, int nValue)
{
    m_settings.setValue(CameraGroup(strCamera) + kControls + QLatin1Char('/') + KeyOf(strName), nValue);
    Changed();
}

bool CUserSettings::Save()
{
    m_saveTimer.stop();
    m_bPending = false;
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError) {
        m_bFailureTold = false;
        return true;
    }
    // The changes stay in memory: the next change tries again.
    m_bPending = true;
    if (!m_bFailureTold) {
        m_bFailureTold = true;
        // QSettings keeps the cause to itself; opening the file the same way finds it.
        const QString strPath = GetPath();
        QString strReason = QCoreApplication::translate("Talwick", "the file cannot be written");
        if (!QDir().mkpath(QFileInfo(strPath).absolutePath())) {
            strReason = QCoreApplication::translate("Talwick", "its folder cannot be created");
        } else {
            QFile file(strPath);
            if (!file.open(QIODevice::ReadWrite))
                strReason = file.errorString();
        }
        ReportFailure(lcUserSettings(), QCoreApplication::translate("Talwick", "Your picture settings were not saved to %1: %2")
                                            .arg(QDir::toNativeSeparators(strPath), strReason));
    }
    return false;
}
