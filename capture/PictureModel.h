#pragma once

#include "ReadingGuide.h"
#include "UserSettings.h"
#include "ZoomAxis.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

// The contrast cycle's steps, in the order a press of the contrast button walks them.
enum class EContrastStep
{
    Colour = 0,
    BlackWhite = 1,
    Inverted = 2,
};

// How the picture is shown, in one place: the zoom, the contrast step and the invert switch,
// the colour pair, the reading line and strip, the view's centre and the camera's turn. Every
// panel, key, menu and the wheel change it through its commands and show it through its
// change signals; the capture engine applies it to the pipeline and the video window. The
// words told to the user about each state come from here too.
class CPictureModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ GetZoom NOTIFY ZoomChanged)
    Q_PROPERTY(int contrastStep READ GetContrastStepNumber NOTIFY ContrastChanged)
    Q_PROPERTY(bool inverted READ IsInverted NOTIFY ContrastChanged)
    Q_PROPERTY(int colourPair READ GetColourPairNumber NOTIFY ColourPairChanged)

public:
    static constexpr double kZoomStep = 0.25;
    static constexpr double kZoomNone = 1.0;
    static constexpr double kZoomLargest = 8.0;
    // Black and white starts slightly magnified, where the threshold shows the page best.
    static constexpr double kZoomBlackWhiteFloor = 1.1;

    explicit CPictureModel(QObject* pParent = nullptr);

    // Zoom: steps of kZoomStep counted from 1.0, from the contrast step's floor up to
    // kZoomLargest. False, and nothing told, when nothing changed.
    double GetZoom() const { return m_dZoom; }
    double GetZoomFloor() const;
    bool ZoomIn();
    bool ZoomOut();
    // Back to the floor, the view to the middle.
    bool ResetZoom();
    // The wheel: one notch up zooms in, down zooms out.
    bool ZoomByWheel(int nNotches);

    // The contrast cycle: colour, black and white, inverted black and white, colour again.
    // Black and white starts at the floor when the picture is not magnified; leaving it
    // undoes that.
    EContrastStep GetContrastStep() const { return m_contrast; }
    int GetContrastStepNumber() const { return static_cast<int>(m_contrast); }
    void StepContrast();
    // The threshold stage's invert switch: on in the inverted step, and switched on its own by
    // the 2D panel's invert button.
    bool IsInverted() const { return m_bInverted; }
    void SetInverted(bool bInverted);
    // The threshold stage's mode for the step: 0 none, 1 black and white.
    int GetThresholdMode() const { return m_contrast == EContrastStep::Colour ? 0 : 1; }

    // One of ColourPairs(); 0, black on white, at first.
    std::size_t GetColourPair() const { return m_nColourPair; }
    int GetColourPairNumber() const { return static_cast<int>(m_nColourPair); }
    void SetColourPair(std::size_t nPair);
    void NextColourPair();

    // The reading line and strip, in the colour pair's colours (set here, whatever is given).
    const CReadingGuide& GetReadingGuide() const { return m_guide; }
    void SetReadingGuide(const CReadingGuide& guide);

    // The point of the picture the magnified view is centred on, as shares of its sides.
    QPointF GetViewCentre() const { return {m_dCentreX, m_dCentreY}; }
    // The view at the model's zoom, clamped to the picture.
    CZoomView GetView() const;
    // Moves the view by dViewsX, dViewsY times its own width and height, as far as the picture
    // goes; false when it did not move (not magnified, or at the edge).
    bool PanBy(double dViewsX, double dViewsY);
    bool CentreView();
    // Centres the view on a point (shares of the picture); false when the shown view stays.
    bool CentreOn(QPointF centre);

    // How the camera's picture is turned and mirrored. False, and nothing changed, when the
    // turn guard refuses it (the engine's: a recording keeps the picture's shape).
    const CCameraTurn& GetTurn() const { return m_turn; }
    bool SetTurn(const CCameraTurn& turn);
    void SetTurnGuard(std::function<bool(const CCameraTurn&)> guard) { m_turnGuard = std::move(guard); }

    // Where the colour pair, the reading guide and the view's centre are kept for the user:
    // taken from there now, and every later change kept. Null keeps nothing.
    void KeepIn(std::shared_ptr<CUserSettings> pSettings);

    // The words for each state, shown over the picture and spoken.
    static QString ZoomText(double dFactor);
    QString ZoomText() const { return ZoomText(m_dZoom); }
    static QString ContrastText(EContrastStep step);
    QString ContrastText() const { return ContrastText(m_contrast); }
    QString InvertText() const;
    QString ColourPairText() const;
    QString TurnText() const;
    QString MirrorText() const;

signals:
    void ZoomChanged(double dZoom);
    void ContrastChanged();
    void ColourPairChanged(std::size_t nPair);
    void ReadingGuideChanged();
    void ViewChanged();
    void TurnChanged();

private:
    bool SetZoom(double dZoom);
    bool SetView(const CZoomView& view);
    void KeepGuide();

    double m_dZoom = kZoomNone;
    EContrastStep m_contrast = EContrastStep::Colour;
    bool m_bInverted = false;
    std::size_t m_nColourPair = 0;
    CReadingGuide m_guide;
    double m_dCentreX = 0.5;
    double m_dCentreY = 0.5;
    CCameraTurn m_turn;
    std::function<bool(const CCameraTurn&)> m_turnGuard;
    std::shared_ptr<CUserSettings> m_pUserSettings;
};
