#include "RecognitionEngine.h"

#include "NumberUnit.h"
#include "PageLight.h"
#include "PageOutline.h"
#include "RecognitionPicture.h"
#include "TextLines.h"

#include <QCoreApplication>
#include <QImage>
#include <QLoggingCategory>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/publictypes.h>
#include <tesseract/resultiterator.h>

#include <leptonica/allheaders.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcRecognition, "talwick.speech", QtInfoMsg)

namespace
{
// Print whose small letters are between these heights reads best; a page whose letters are
// outside is scaled so that they come to kBestLetterHeight. Small print seen by a 1080p camera
// has letters of 8 to 11 pixels.
constexpr int kSmallestLetterHeight = 14;
constexpr int kLargestLetterHeight = 48;
constexpr double kBestLetterHeight = 16.0;
constexpr double kLargestScale = 3.0;
// Lines tilted by less than this read as well as level ones; turning the picture costs time.
constexpr double kLargestUnturnedDegrees = 0.4;
// The paper is evened out in tiles of about this many pixels of the unscaled page: a few lines.
constexpr int kLightTile = 40;
// Blocks are read with this much of their surroundings, so that edge strokes are whole.
constexpr int kBlockMargin = 6;
// Words within this many pixels of the picture's edge are taken as cut by it.
constexpr int kEdge = 2;
// The engine's mean confidence (0..100) in a block's words below which the block is dropped.
constexpr double kLeastBlockConfidence = 50.0;

QString Translate(const char* pszText)
{
    return QCoreApplication::translate("CPageRecognition", pszText);
}

QRect BoxAt(const tesseract::PageIterator& iterator, tesseract::PageIteratorLevel level)
{
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    if (!iterator.BoundingBox(level, &nLeft, &nTop, &nRight, &nBottom))
        return {};
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

// The text blocks the layout pass found, in reading order.
std::vector<QRect> AnalyseLayout(tesseract::TessBaseAPI& api)
{
    std::vector<QRect> blocks;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    const std::unique_ptr<tesseract::PageIterator> pIterator(api.AnalyseLayout());
    if (!pIterator || pIterator->Empty(tesseract::RIL_BLOCK))
        return blocks;
    do {
        if (PTIsTextType(pIterator->BlockType()))
            blocks.push_back(BoxAt(*pIterator, tesseract::RIL_BLOCK));
    } while (pIterator->Next(tesseract::RIL_BLOCK));
    return blocks;
}

// The scale that brings letters of nLetterHeight into the range the engine reads best.
double ScaleFor(int nLetterHeight)
{
    if (nLetterHeight <= 0 || (nLetterHeight >= kSmallestLetterHeight && nLetterHeight <= kLargestLetterHeight))
        return 1.0;
    return std::min(kBestLetterHeight / nLetterHeight, kLargestScale);
}

// The picture made ready as a scanner would make a page: the print dark on light, the page cut
// out of the frame and made upright, its letters scaled to a size the engine reads best, its
// lines levelled (measured on the print, never on the page's edges) and its paper evened out.
CRecognitionPicture Prepare(const QImage& picture)
{
    CRecognitionPicture prepared(picture);
    if (CPageLight::IsInverted(prepared.GetImage()))
        prepared = prepared.Inverted();
    if (const std::optional<CPageOutline> outline = CPageOutline::Find(prepared.GetImage())) {
        QSize size;
        const QTransform toPage = outline->ToPage(size);
        prepared = prepared.Mapped(toPage, size);
    }
    const CTextLines lines = CTextLines::Measure(CPageLight::Normalised(prepared.GetImage(), kLightTile));
    const double dScale = ScaleFor(lines.nLetterHeight);
    const double dTurn = std::abs(lines.dSkewDegrees) > kLargestUnturnedDegrees ? lines.dSkewDegrees : 0.0;
    qCDebug(lcRecognition) << "letters" << lines.nLetterHeight << "px: reading at scale" << dScale << "turned by"
                           << dTurn << "degrees";
    if (dScale != 1.0 || dTurn != 0.0)
        prepared = prepared.Transformed(dScale, dTurn);
    return prepared.WithImage(CPageLight::Normalised(prepared.GetImage(), qRound(kLightTile * dScale)));
}

void SetImage(tesseract::TessBaseAPI& api, const QImage& image)
{
    api.SetImage(image.constBits(), image.width(), image.height(), 1, static_cast<int>(image.bytesPerLine()));
}

bool EndsSentence(const QString& strWord)
{
    static const QString kClosing = QStringLiteral("\"'\u2019\u201d)]");
    static const QString kEnds = QStringLiteral(".!?\u2026\u3002\uff01\uff1f");
    int nEnd = strWord.size();
    while (nEnd > 0 && kClosing.contains(strWord.at(nEnd - 1)))
        --nEnd;
    return nEnd > 0 && kEnds.contains(strWord.at(nEnd - 1));
}

// The letters of the word the iterator is at, each with its box.
QVector<CRecognisedSymbol> SymbolsOf(const tesseract::ResultIterator& word)
{
    QVector<CRecognisedSymbol> symbols;
    tesseract::ResultIterator iterator(word);
    do {
        const std::unique_ptr<char[]> pszText(iterator.GetUTF8Text(tesseract::RIL_SYMBOL));
        const QString strText = QString::fromUtf8(pszText.get());
        if (strText.isEmpty())
            return {};
        symbols.append({strText, BoxAt(iterator, tesseract::RIL_SYMBOL)});
    } while (!iterator.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL)
             && iterator.Next(tesseract::RIL_SYMBOL));
    return symbols;
}

// The words of the block just recognised from the part of picture at offset, their boxes in
// the source picture's pixels.
CRecognisedBlock CollectWords(tesseract::TessBaseAPI& api, const CRecognitionPicture& picture, QPoint offset)
{
    CRecognisedBlock block;
    double dConfidence = 0.0;
    const QRect rcInner = picture.GetSourceRect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
    const std::unique_ptr<tesseract::ResultIterator> pIterator(api.GetIterator());
    if (!pIterator || pIterator->Empty(tesseract::RIL_WORD))
        return block;
    do {
        const std::unique_ptr<char[]> pszText(pIterator->GetUTF8Text(tesseract::RIL_WORD));
        const QString strText = QString::fromUtf8(pszText.get()).trimmed();
        if (strText.isEmpty())
            continue;
        CRecognisedWord word;
        word.strText = strText;
        word.rcBox = picture.ToSource(BoxAt(*pIterator, tesseract::RIL_WORD).translated(offset));
        const bool bEndsLine = pIterator->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD);
        // A word the picture's edge cuts through reads as a fragment ("on's" of "season's");
        // its line still ends where it did.
        if (!rcInner.contains(word.rcBox)) {
            if (bEndsLine && !block.words.isEmpty())
                block.words.last().bEndsLine = true;
            continue;
        }
        word.bEndsSentence = EndsSentence(strText);
        word.bEndsLine = bEndsLine;
        const double dWordConfidence = pIterator->Confidence(tesseract::RIL_WORD);
        const bool bDigit = std::any_of(strText.begin(), strText.end(), [](QChar c) { return c.isDigit(); });
        const QVector<CRecognisedSymbol> symbols = bDigit ? SymbolsOf(*pIterator) : QVector<CRecognisedSymbol>();
        QString strUnit;
        if (const int nUnit = CNumberUnit::UnitStart(symbols, strUnit); nUnit > 0) {
            // Said as two words, "16.4" and "g", each with its own box.
            CRecognisedWord unit = word;
            word.strText.clear();
            QRect rcNumber, rcUnit;
            for (int i = 0; i < symbols.size(); ++i) {
                (i < nUnit ? rcNumber : rcUnit) |= symbols[i].rcBox;
                if (i < nUnit)
                    word.strText += symbols[i].strText;
            }
            word.rcBox = picture.ToSource(rcNumber.translated(offset));
            word.bEndsSentence = word.bEndsLine = false;
            unit.strText = strUnit;
            unit.rcBox = picture.ToSource(rcUnit.translated(offset));
            block.words.append(std::move(word));
            block.words.append(std::move(unit));
            dConfidence += 2 * dWordConfidence;
            continue;
        }
        block.words.append(std::move(word));
        dConfidence += dWordConfidence;
    } while (pIterator->Next(tesseract::RIL_WORD));
    // A line cut by the picture's edge, a photo or a pattern reads as a run of nonsense words
    // the engine itself doubts; printed text reads far above this.
    if (!block.words.isEmpty() && dConfidence / block.words.size() < kLeastBlockConfidence) {
        qCDebug(lcRecognition) << "left out a doubtful block of" << block.words.size() << "words";
        block.words.clear();
    }
    if (!block.words.isEmpty()) {
        block.words.last().bEndsSentence = true;
        block.words.last().bEndsLine = true;
    }
    return block;
}

bool IsCancelled(void* pCancel, int /*nWords*/)
{
    return static_cast<const std::atomic<bool>*>(pCancel)->load(std::memory_order_relaxed);
}
}

CRecognitionEngine::CRecognitionEngine() = default;

CRecognitionEngine::~CRecognitionEngine() = default;

bool CRecognitionEngine::Load(const QString& strDataFolder, const QString& strLanguage, QString& strError)
{
    // The engine's inner loops would spread over every core and, on a busy machine, wait for
    // each other far longer than one core takes alone; one engine keeps to its own thread.
    omp_set_max_active_levels(0);
    // The image library's notes and complaints go to the terminal; its failures are handled
    // where they are returned.
    setMsgSeverity(L_SEVERITY_NONE);

    m_bLoaded = false;
    m_pApi = std::make_unique<tesseract::TessBaseAPI>();
    // The engine's progress notes ("Estimating resolution as ...") are not for the user.
    m_pApi->SetVariable("debug_file", "/dev/null");
    const QByteArray folder = strDataFolder.toLocal8Bit();
    const QByteArray language = strLanguage.toLatin1();
    if (m_pApi->Init(folder.constData(), language.constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        strError = Translate("The text recognition data %1 in %2 cannot be loaded.")
                       .arg(strLanguage + QStringLiteral(".traineddata"), strDataFolder);
        qCWarning(lcRecognition) << strError;
        m_pApi.reset();
        return false;
    }
    m_bLoaded = true;
    return true;
}

CRecognitionEngine::Result CRecognitionEngine::Read(const QImage& picture, const std::atomic<bool>& bCancel,
                                                    const BlockSink& onBlock, QString& strError)
{
    if (!m_bLoaded) {
        strError = Translate("The text recognition data is not loaded.");
        return Result::Failed;
    }
    if (picture.isNull()) {
        strError = Translate("There is no picture to read.");
        return Result::Failed;
    }

    const CRecognitionPicture prepared = Prepare(picture);
    if (bCancel)
        return Result::Cancelled;
    SetImage(*m_pApi, prepared.GetImage());
    const std::vector<QRect> blocks = AnalyseLayout(*m_pApi);

    // Each block is read from a copy of its own: the engine's own rectangles (SetRectangle) were
    // measured to garble blocks that span the picture's width.
    m_pApi->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    const QRect rcImage = prepared.GetImage().rect();
    for (const QRect& rcBlock : blocks) {
        if (bCancel)
            return Result::Cancelled;
        const QRect rcRead = rcBlock.adjusted(-kBlockMargin, -kBlockMargin, kBlockMargin, kBlockMargin) & rcImage;
        const QImage blockImage = prepared.GetImage().copy(rcRead);
        SetImage(*m_pApi, blockImage);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = &IsCancelled;
        monitor.cancel_this = const_cast<std::atomic<bool>*>(&bCancel);
        const int nStatus = m_pApi->Recognize(&monitor);
        if (bCancel)
            return Result::Cancelled;
        if (nStatus != 0) {
            strError = Translate("The text engine could not read the picture.");
            qCWarning(lcRecognition) << strError << "status" << nStatus;
            return Result::Failed;
        }
        CRecognisedBlock block = CollectWords(*m_pApi, prepared, rcRead.topLeft());
        if (!block.words.isEmpty())
            onBlock(std::move(block));
    }
    m_pApi->Clear();
    return Result::Done;
}
