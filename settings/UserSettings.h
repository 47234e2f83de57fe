#pragma once

#include <QPointF>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>

// How a camera's picture is turned: quarter turns clockwise (0 to 3), then mirrored left to
// right.
struct CCameraTurn
{
    int nQuarterTurns = 0;
    bool bMirror = false;

    bool operator==(const CCameraTurn&) const = default;
};

// The reading line and strip as the user left them; shares of the picture's height.
struct CGuideSettings
{
    bool bLine = false;
    bool bStrip = false;
    double dPosition = 0.5;
    double dStripHeight = 0.2;
};

// Reading aloud as the user left it; a rate of 0 leaves the speech's own.
struct CReadingSettings
{
    int nRate = 0;                // words a minute
    bool bVoicing = false;        // the program's own messages spoken too
    bool bSaveText = false;       // snapshots get their page's text beside them
};

// What one user changed in the picture, beyond the nine lines of config.xml: an INI file that
// survives restarts from any folder. Cameras are kept apart by their stable identity. Every
// Get gives the fallback where the file holds nothing usable, so the program's own defaults
// stay where they are defined. Changes are written a moment after the last one, not on each;
// a write that fails is reported to the user.
class CUserSettings
{
public:
    // $XDG_CONFIG_HOME/talwick/talwick.conf, or ~/.config/talwick/talwick.conf when that
    // variable is unset or not an absolute path.
    static QString DefaultPath();

    explicit CUserSettings(const QString& strPath = DefaultPath());
    // Writes what is still pending.
    ~CUserSettings();
    CUserSettings(const CUserSettings&) = delete;
    CUserSettings& operator=(const CUserSettings&) = delete;

    QString GetPath() const { return m_pSettings->fileName(); }
    // What the user must learn of the file as it was read, once: that it could not be read
    // and where it was kept; empty when it was read or missing, and after it was taken.
    QString TakeLoadNotice() { return std::exchange(m_strLoadNotice, QString()); }

    int GetColourPair(int nFallback) const;
    void SetColourPair(int nPair);
    CGuideSettings GetGuide(const CGuideSettings& fallback) const;
    void SetGuide(const CGuideSettings& guide);
    // The point a magnified view is centred on, in shares of the picture.
    QPointF GetViewCentre(const QPointF& fallback) const;
    void SetViewCentre(const QPointF& centre);

    CReadingSettings GetReading() const;
    void SetReading(const CReadingSettings& reading);

    CCameraTurn GetTurn(const QString& strCamera) const;
    void SetTurn(const QString& strCamera, const CCameraTurn& turn);
    // The camera's own settings the user changed, by their names.
    std::map<QString, int> GetCameraControls(const QString& strCamera) const;
    void SetCameraControl(const QString& strCamera, const QString& strName, int nValue);

    // Writes the changes now; false (and the user told, once until a write succeeds again)
    // when the file could not be written.
    bool Save();

private:
    void KeepUnreadableFile();
    void Changed();
    static QString CameraGroup(const QString& strCamera);

    std::unique_ptr<QSettings> m_pSettings;
    QTimer m_saveTimer;
    bool m_bPending = false;
    bool m_bFailed = false;        // the last write failed
    bool m_bFailureTold = false;
    QString m_strLoadNotice;
};
