#include "UserSettings.h"

#include "FreeFileName.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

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
const QString kRate = QStringLiteral("Reading/Rate");
const QString kVoicing = QStringLiteral("Reading/Voicing");
const QString kSaveText = QStringLiteral("Reading/SaveTextWithSnapshots");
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

// Why strPath cannot be written, in the system's words: the first folder on its way that
// cannot be made, or the file itself.
QString WriteFailure(const QString& strPath)
{
    QString strFolder;
    const QStringList parts = QFileInfo(strPath).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& strPart : parts) {
        strFolder += QLatin1Char('/') + strPart;
        if (::mkdir(QFile::encodeName(strFolder).constData(), 0700) != 0 && errno != EEXIST)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    QFile file(strPath);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
    return QCoreApplication::translate("Talwick", "the file could not be replaced");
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
    : m_pSettings(std::make_unique<QSettings>(strPath, QSettings::IniFormat))
{
    // The reader stops at what it cannot read and the next write would drop the rest: the
    // file is kept for the user, and the settings start afresh. The reader parses a group
    // only when it is first used: asking for every key parses them all now.
    m_pSettings->allKeys();
    if (m_pSettings->status() == QSettings::FormatError)
        KeepUnreadableFile();
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelay);
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { Save(); });
}

CUserSettings::~CUserSettings()
{
    if (m_bPending)
        Save();
}

void CUserSettings::KeepUnreadableFile()
{
    const QString strPath = GetPath();
    const std::string file = QFile::encodeName(strPath).toStdString();
    const std::string kept = RenameToFreeName(file, file + ".unreadable", "");
    if (kept.empty()) {
        const int error = errno;
        m_strLoadNotice = QCoreApplication::translate("Talwick", "Your picture settings file %1 cannot be read and could not "
                                                                 "be kept aside (%2): the next change replaces it.")
                              .arg(QDir::toNativeSeparators(strPath), QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    // The old object goes first: while it lives, a new one for the same path shares what it read.
    m_pSettings.reset();
    m_pSettings = std::make_unique<QSettings>(strPath, QSettings::IniFormat);
    m_strLoadNotice = QCoreApplication::translate("Talwick", "Your picture settings file %1 cannot be read. It was kept "
                                                             "as %2 and the picture settings start afresh.")
                          .arg(QDir::toNativeSeparators(strPath), QDir::toNativeSeparators(QFile::decodeName(kept.c_str())));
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
    return std::max(Integer(*m_pSettings, kColourPair, nFallback), 0);
}

void CUserSettings::SetColourPair(int nPair)
{
    m_pSettings->setValue(kColourPair, nPair);
    Changed();
}

CGuideSettings CUserSettings::GetGuide(const CGuideSettings& fallback) const
{
    return {Switch(*m_pSettings, kLine, fallback.bLine), Switch(*m_pSettings, kStrip, fallback.bStrip),
            Share(*m_pSettings, kPosition, fallback.dPosition), Share(*m_pSettings, kStripHeight, fallback.dStripHeight)};
}

void CUserSettings::SetGuide(const CGuideSettings& guide)
{
    m_pSettings->setValue(kLine, guide.bLine);
    m_pSettings->setValue(kStrip, guide.bStrip);
    m_pSettings->setValue(kPosition, guide.dPosition);
    m_pSettings->setValue(kStripHeight, guide.dStripHeight);
    Changed();
}

QPointF CUserSettings::GetViewCentre(const QPointF& fallback) const
{
    return {Share(*m_pSettings, kCentreX, fallback.x()), Share(*m_pSettings, kCentreY, fallback.y())};
}

void CUserSettings::SetViewCentre(const QPointF& centre)
{
    m_pSettings->setValue(kCentreX, centre.x());
    m_pSettings->setValue(kCentreY, centre.y());
    Changed();
}

CReadingSettings CUserSettings::GetReading() const
{
    return {std::max(Integer(*m_pSettings, kRate, 0), 0), Switch(*m_pSettings, kVoicing, false),
            Switch(*m_pSettings, kSaveText, false)};
}

void CUserSettings::SetReading(const CReadingSettings& reading)
{
    m_pSettings->setValue(kRate, reading.nRate);
    m_pSettings->setValue(kVoicing, reading.bVoicing);
    m_pSettings->setValue(kSaveText, reading.bSaveText);
    Changed();
}

CCameraTurn CUserSettings::GetTurn(const QString& strCamera) const
{
    const QString strGroup = CameraGroup(strCamera);
    CCameraTurn turn;
    // Any whole number of quarter turns, also a negative one, comes to one of the four.
    turn.nQuarterTurns = ((Integer(*m_pSettings, strGroup + kQuarterTurns, 0) % 4) + 4) % 4;
    turn.bMirror = Switch(*m_pSettings, strGroup + kMirror, false);
    return turn;
}

void CUserSettings::SetTurn(const QString& strCamera, const CCameraTurn& turn)
{
    const QString strGroup = CameraGroup(strCamera);
    m_pSettings->setValue(strGroup + kQuarterTurns, turn.nQuarterTurns);
    m_pSettings->setValue(strGroup + kMirror, turn.bMirror);
    Changed();
}

std::map<QString, int> CUserSettings::GetCameraControls(const QString& strCamera) const
{
    std::map<QString, int> controls;
    QSettings& settings = *m_pSettings;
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
    m_pSettings->setValue(CameraGroup(strCamera) + kControls + QLatin1Char('/') + KeyOf(strName), nValue);
    Changed();
}

bool CUserSettings::Save()
{
    m_saveTimer.stop();
    m_bPending = false;
    if (m_bFailed) {
        // A settings object keeps its first error for good: a fresh one takes over what this
        // one holds, written or not.
        auto pFresh = std::make_unique<QSettings>(GetPath(), QSettings::IniFormat);
        const QStringList keys = m_pSettings->allKeys();
        for (const QString& strKey : keys)
            pFresh->setValue(strKey, m_pSettings->value(strKey));
        m_pSettings = std::move(pFresh);
    }
    m_pSettings->sync();
    // A format error stays from the read (a file that could not be kept aside); the write
    // itself went through.
    m_bFailed = m_pSettings->status() == QSettings::AccessError;
    if (!m_bFailed) {
        m_bFailureTold = false;
        return true;
    }
    // The changes stay in memory: the next change tries again.
    m_bPending = true;
    if (!m_bFailureTold) {
        m_bFailureTold = true;
        ReportFailure(lcUserSettings(), QCoreApplication::translate("Talwick", "Your picture settings were not saved to %1: %2")
                                            .arg(QDir::toNativeSeparators(GetPath()), WriteFailure(GetPath())));
    }
    return false;
}
