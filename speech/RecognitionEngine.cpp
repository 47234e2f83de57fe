#include "RecognitionEngine.h"

#include "RecognitionPicture.h"

#include <QCoreApplication>
#include <QImage>
#include <QLoggingCategory>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/publictypes.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

Q_LOGGING_CATEGORY(lcRecognition, "talwick.speech", QtInfoMsg)

namespace
{
// Text lines (ascender to descender) the engine reads best lie between these heights; a
// picture whose lines are outside is scaled so that they come to kBestLineHeight.
constexpr int kSmallestLineHeight = 26;
constexpr int kLargestLineHeight = 110;
constexpr double kBestLineHeight = 40.0;
constexpr double kLargestScale = 3.0;
// Lines tilted by less than this read as well as level ones; turning the picture costs time.
constexpr double kLargestUnturnedRadians = 0.4 * std::numbers::pi / 180.0;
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

// What the layout pass found: the text blocks in reading order, how far the lines tilt and
// how tall they are.
struct CLayout
{
    std::vector<QRect> blocks;
    double dSkewRadians = 0.0;
    int nLineHeight = 0; // median; 0 without lines
};

QRect BoxAt(const tesseract::PageIterator& iterator, tesseract::PageIteratorLevel level)
{
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    if (!iterator.BoundingBox(level, &nLeft, &nTop, &nRight, &nBottom))
        return {};
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

CLayout AnalyseLayout(tesseract::TessBaseAPI& api)
{
    CLayout layout;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    const std::unique_ptr<tesseract::PageIterator> pIterator(api.AnalyseLayout());
    if (!pIterator || pIterator->Empty(tesseract::RIL_BLOCK))
        return layout;

    tesseract::Orientation orientation;
    tesseract::WritingDirection direction;
    tesseract::TextlineOrder order;
    float fDeskew = 0.0f;
    pIterator->Orientation(&orientation, &direction, &order, &fDeskew);
    layout.dSkewRadians = fDeskew;

    std::vector<int> lineHeights;
    do {
        if (!PTIsTextType(pIterator->BlockType()))
            continue;
        layout.blocks.push_back(BoxAt(*pIterator, tesseract::RIL_BLOCK));
        do {
            lineHeights.push_back(BoxAt(*pIterator, tesseract::RIL_TEXTLINE).height());
        } while (!pIterator->IsAtFinalElement(tesseract::RIL_BLOCK, tesseract::RIL_TEXTLINE)
                 && pIterator->Next(tesseract::RIL_TEXTLINE));
    } while (pIterator->Next(tesseract::RIL_BLOCK));

    if (!lineHeights.empty()) {
        auto middle = lineHeights.begin() + lineHeights.size() / 2;
        std::nth_element(lineHeights.begin(), middle, lineHeights.end());
        layout.nLineHeight = *middle;
    }
    return layout;
}

// The scale that brings lines of nLineHeight into the range the engine reads best.
double ScaleFor(int nLineHeight)
{
    if (nLineHeight <= 0 || (nLineHeight >= kSmallestLineHeight && nLineHeight <= kLargestLineHeight))
        return 1.0;
    return std::min(kBestLineHeight / nLineHeight, kLargestScale);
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
        block.words.append(std::move(word));
        dConfidence += pIterator->Confidence(tesseract::RIL_WORD);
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

    CRecognitionPicture prepared(picture);
    SetImage(*m_pApi, prepared.GetImage());
    CLayout layout = AnalyseLayout(*m_pApi);
    const double dScale = ScaleFor(layout.nLineHeight);
    // The engine gives the anticlockwise turn that levels the lines; ours turns clockwise.
    const double dTurn = std::abs(layout.dSkewRadians) > kLargestUnturnedRadians ? -layout.dSkewRadians : 0.0;
    if (dScale != 1.0 || dTurn != 0.0) {
        if (bCancel)
            return Result::Cancelled;
        qCDebug(lcRecognition) << "reading at scale" << dScale << "turned by" << dTurn << "rad";
        prepared = prepared.Transformed(dScale, dTurn);
        SetImage(*m_pApi, prepared.GetImage());
        layout = AnalyseLayout(*m_pApi);
    }

    // Each block is read from a copy of its own: the engine's own rectangles (SetRectangle) were
    // measured to garble blocks that span the picture's width.
    m_pApi->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    const QRect rcImage = prepared.GetImage().rect();
    for (const QRect& rcBlock : layout.blocks) {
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
