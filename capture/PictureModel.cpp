/*
 * Holds how the picture is shown and emits a signal when part of that changes. Setters compare
 * first and stay silent when the result is the same; steps such as ZoomIn and PanBy end in SetZoom
 * or SetView, so the limits apply to them as well. The colour pair, the guide and the view centre
 * are also written to the user settings once KeepIn has attached them; zoom, contrast and turn are
 * not written there.
 */
#include "PictureModel.h"

#include "ColourPair.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Zoom factors land on the steps exactly enough; compare with a tolerance all the same.
constexpr double kSameZoom = 0.000001;

bool IsSameZoom(double dA, double dB)
{
    return std::fabs(dA - dB) < kSameZoom;
}

// The n-th step above 1.0.
double ZoomStepValue(double dSteps)
{
    return CPictureModel::kZoomNone + dSteps * CPictureModel::kZoomStep;
}

} // namespace

CPictureModel::CPictureModel(QObject* pParent)
    : QObject(pParent)
{
    // Gives the guide the colours of the starting pair; no settings are attached yet, so nothing
    // is written.
    SetReadingGuide(m_guide);
}

double CPictureModel::GetZoomFloor() const
{
    return m_contrast == EContrastStep::Colour ? kZoomNone : kZoomBlackWhiteFloor;
}

bool CPictureModel::SetZoom(double dZoom)
{
    // The clamp comes before the comparison, so stepping past a limit returns false and emits
    // nothing.
    dZoom = std::clamp(dZoom, GetZoomFloor(), kZoomLargest);
    if (IsSameZoom(dZoom, m_dZoom))
        return false;
    m_dZoom = dZoom;
    emit ZoomChanged(m_dZoom);
    // The centre stays, but the view's clamp depends on the zoom.
    emit ViewChanged();
    return true;
}

// The tolerance keeps a zoom a hair below a step from being taken for the step beneath: at
// 2.9999999 steps above 1.0 the sum floors to 3 and the target is step 4, while at 2.4 steps it is
// step 3.
bool CPictureModel::ZoomIn()
{
    // The next step above, counted from 1.0 whatever the floor is.
    const double dSteps = std::floor((m_dZoom - kZoomNone) / kZoomStep + kSameZoom) + 1;
    return SetZoom(ZoomStepValue(dSteps));
}

bool CPictureModel::ZoomOut()
{
    // The counterpart of ZoomIn with the tolerance subtracted: 2.4 steps go down to 2, and
    // 3.0000001 steps count as 3 and also go to 2.
    const double dSteps = std::ceil((m_dZoom - kZoomNone) / kZoomStep - kSameZoom) - 1;
    return SetZoom(ZoomStepValue(dSteps));
}

bool CPictureModel::ResetZoom()
{
    // Centred in a statement of its own: as the right side of the || it would be skipped whenever
    // the zoom changed.
    const bool bCentred = CentreView();
    return SetZoom(GetZoomFloor()) || bCentred;
}

bool CPictureModel::ZoomByWheel(int nNotches)
{
    // The sign alone counts; several notches at once still make one step.
    if (nNotches > 0)
        return ZoomIn();
    if (nNotches < 0)
        return ZoomOut();
    return false;
}

void CPictureModel::StepContrast()
{
    switch (m_contrast) {
    case EContrastStep::Colour:
        // Set before SetZoom runs, because its clamp reads the floor of the new step. m_bInverted
        // is left alone, so an inversion chosen in colour carries over.
        m_contrast = EContrastStep::BlackWhite;
        emit ContrastChanged();
        // Not magnified: black and white starts at its floor.
        if (m_dZoom < kZoomNone + kZoomStep - kSameZoom)
            SetZoom(kZoomBlackWhiteFloor);
        return;
    case EContrastStep::BlackWhite:
        m_contrast = EContrastStep::Inverted;
        m_bInverted = true;
        emit ContrastChanged();
        return;
    case EContrastStep::Inverted:
        m_contrast = EContrastStep::Colour;
        m_bInverted = false;
        emit ContrastChanged();
        // The floor black and white started at goes with it.
        if (IsSameZoom(m_dZoom, kZoomBlackWhiteFloor))
            ResetZoom();
        return;
    }
}

void CPictureModel::SetInverted(bool bInverted)
{
    if (bInverted == m_bInverted)
        return;
    m_bInverted = bInverted;
    emit ContrastChanged();
}

void CPictureModel::SetColourPair(std::size_t nPair)
{
    if (nPair >= ColourPairs().size() || nPair == m_nColourPair)
        return;
    m_nColourPair = nPair;
    if (m_pUserSettings)
        m_pUserSettings->SetColourPair(static_cast<int>(nPair));
    emit ColourPairChanged(nPair);
    // The guide is drawn in the pair's colours.
    SetReadingGuide(m_guide);
}

void CPictureModel::NextColourPair()
{
    SetColourPair((m_nColourPair + 1) % ColourPairs().size());
}

void CPictureModel::SetReadingGuide(const CReadingGuide& guide)
{
    // Copied first, since SetColourPair and the constructor pass m_guide itself. The colours the
    // caller gives are replaced by the pair's.
    CReadingGuide coloured = guide;
    coloured.colour = ColourPairs()[m_nColourPair].text;
    coloured.edge = ColourPairs()[m_nColourPair].paper;
    if (coloured == m_guide)
        return;
    // Colours are left out of this test: a change of pair alone announces the guide without
    // writing it to the settings.
    const bool bKept = coloured.bLine != m_guide.bLine || coloured.bStrip != m_guide.bStrip
                       || coloured.dPosition != m_guide.dPosition || coloured.dStripHeight != m_guide.dStripHeight;
    m_guide = coloured;
    if (bKept)
        KeepGuide();
    emit ReadingGuideChanged();
}

void CPictureModel::KeepGuide()
{
    if (m_pUserSettings)
        m_pUserSettings->SetGuide({m_guide.bLine, m_guide.bStrip, m_guide.dPosition, m_guide.dStripHeight});
}

CZoomView CPictureModel::GetView() const
{
    // The centre is stored as asked and clamped on reading, so one that is out of reach at a small
    // zoom comes back once the zoom allows it.
    return CZoomView{m_dZoom, m_dCentreX, m_dCentreY}.Clamped();
}

bool CPictureModel::SetView(const CZoomView& view)
{
    // Compares what is shown, not what is stored: a pan against the edge returns false and writes
    // nothing. The factor in view is ignored; the zoom changes through SetZoom.
    const CZoomView shown = GetView();
    m_dCentreX = view.dCentreX;
    m_dCentreY = view.dCentreY;
    if (GetView() == shown)
        return false;
    if (m_pUserSettings)
        m_pUserSettings->SetViewCentre({m_dCentreX, m_dCentreY});
    emit ViewChanged();
    return true;
}

bool CPictureModel::PanBy(double dViewsX, double dViewsY)
{
    // From where the view is, not from a centre asked for at a larger zoom.
    return SetView(GetView().PannedBy(dViewsX, dViewsY));
}

bool CPictureModel::CentreView()
{
    return SetView(CZoomView{});
}

bool CPictureModel::CentreOn(QPointF centre)
{
    return SetView(CZoomView{m_dZoom, centre.x(), centre.y()});
}

bool CPictureModel::SetTurn(const CCameraTurn& turn)
{
    if (turn == m_turn)
        return true;
    // The guard runs while m_turn still holds the old turn; when it refuses, nothing changes and
    // no signal goes out.
    if (m_turnGuard && !m_turnGuard(turn))
        return false;
    m_turn = turn;
    emit TurnChanged();
    return true;
}

void CPictureModel::KeepIn(std::shared_ptr<CUserSettings> pSettings)
{
    // Taken before they are kept again: what was just read is not written back.
    m_pUserSettings.reset();
    if (pSettings) {
        const int nPair = pSettings->GetColourPair(static_cast<int>(m_nColourPair));
        // An index outside the list, as after a change to the pairs or the file, leaves the
        // present pair.
        if (nPair >= 0 && nPair < static_cast<int>(ColourPairs().size()))
            SetColourPair(static_cast<std::size_t>(nPair));
        const CGuideSettings kept =
            pSettings->GetGuide({m_guide.bLine, m_guide.bStrip, m_guide.dPosition, m_guide.dStripHeight});
        CReadingGuide guide = m_guide;
        guide.bLine = kept.bLine;
        guide.bStrip = kept.bStrip;
        guide.dPosition = kept.dPosition;
        // Within the guide's own bounds: a hand-edited file may hold any height.
        guide.dStripHeight = std::clamp(kept.dStripHeight, CReadingGuide::kSmallestStrip, CReadingGuide::kLargestStrip);
        SetReadingGuide(guide);
        const QPointF centre = pSettings->GetViewCentre({m_dCentreX, m_dCentreY});
        // Set directly rather than through SetView; GetView fits the centre to the zoom when it is
        // read.
        m_dCentreX = centre.x();
        m_dCentreY = centre.y();
        emit ViewChanged();
    }
    m_pUserSettings = std::move(pSettings);
}

QString CPictureModel::ZoomText(double dFactor)
{
    // At most two decimals, none that are zero: "Zoom 1.25×", "Zoom 2×".
    return QCoreApplication::translate("Talwick", "Zoom %1\u00D7").arg(QLocale::c().toString(dFactor, 'g', 3));
}

QString CPictureModel::ContrastText(EContrastStep step)
{
    switch (step) {
    case EContrastStep::BlackWhite: return QCoreApplication::translate("Talwick", "Black and white");
    case EContrastStep::Inverted: return QCoreApplication::translate("Talwick", "Inverted");
    case EContrastStep::Colour: break;
    }
    return QCoreApplication::translate("Talwick", "Colour");
}

QString CPictureModel::InvertText() const
{
    if (m_contrast != EContrastStep::Colour)
        return m_bInverted ? QCoreApplication::translate("Talwick", "Inverted")
                           : QCoreApplication::translate("Talwick", "Black and white");
    return m_bInverted ? QCoreApplication::translate("Talwick", "Invert on, for black and white")
                       : QCoreApplication::translate("Talwick", "Invert off");
}

QString CPictureModel::ColourPairText() const
{
    return ColourPairName(m_nColourPair);
}

QString CPictureModel::TurnText() const
{
    // Marked here for the translation tools and translated at the call, so the text follows the
    // language in use then. The index counts clockwise quarter turns, clamped to stay inside the
    // table.
    static const char* const kTold[] = {
        QT_TRANSLATE_NOOP("Talwick", "Upright"),
        QT_TRANSLATE_NOOP("Talwick", "Turned a quarter clockwise"),
        QT_TRANSLATE_NOOP("Talwick", "Turned upside down"),
        QT_TRANSLATE_NOOP("Talwick", "Turned a quarter anticlockwise"),
    };
    return QCoreApplication::translate("Talwick", kTold[std::clamp(m_turn.nQuarterTurns, 0, 3)]);
}

QString CPictureModel::MirrorText() const
{
    return m_turn.bMirror ? QCoreApplication::translate("Talwick", "Mirror on")
                          : QCoreApplication::translate("Talwick", "Mirror off");
}
