#include "CameraSceneGenerator.h"
#include "PageRecognition.h"
#include "RecognitionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The frames are drawn from this seed, so that a failure can be drawn again and looked at.
constexpr uint32_t kSeed = 27;

// What the program must read of each kind of page: the share of the printed words it speaks,
// in order, and the share of the spoken words that are printed.
struct CSceneBounds
{
    ECameraScene eScene;
    double dLeastRecall;
    double dLeastPrecision;
};

class RecognitionSceneTest : public testing::TestWithParam<CSceneBounds>
{
protected:
    // One recogniser for the table: the program too keeps its engine from one read to the next.
    static void SetUpTestSuite() { s_pRecognition = std::make_unique<CPageRecognition>(); }
    static void TearDownTestSuite() { s_pRecognition.reset(); }

    static std::unique_ptr<CPageRecognition> s_pRecognition;
};
std::unique_ptr<CPageRecognition> RecognitionSceneTest::s_pRecognition;

// The frame is read as the program reads it: on the recogniser's worker, block by block.
TEST_P(RecognitionSceneTest, ReadsThePageTheCameraSees)
{
    const CSceneBounds& bounds = GetParam();
    const CCameraScene scene = CCameraSceneGenerator(kSeed).Make(bounds.eScene);
    ASSERT_GT(scene.words.size(), 50);

    QStringList spoken;
    bool bOver = false;
    QString strFailure;
    QObject context;
    QObject::connect(s_pRecognition.get(), &CPageRecognition::BlockRecognised, &context,
                     [&](const CRecognisedBlock& block) { spoken += WordsOf({block}); });
    QObject::connect(s_pRecognition.get(), &CPageRecognition::Finished, &context, [&] { bOver = true; });
    QObject::connect(s_pRecognition.get(), &CPageRecognition::Failed, &context, [&](const QString& strWhy) {
        strFailure = strWhy;
        bOver = true;
    });
    s_pRecognition->Start(scene.frame);
    ASSERT_TRUE(WaitFor([&] { return bOver; }));
    ASSERT_TRUE(strFailure.isEmpty()) << qPrintable(strFailure);

    const QString strSpoken = spoken.join(QLatin1Char(' '));
    EXPECT_GE(WordAccuracy(scene.words, spoken), bounds.dLeastRecall) << qPrintable(strSpoken);
    EXPECT_GE(SpokenPrecision(scene.words, spoken), bounds.dLeastPrecision) << qPrintable(strSpoken);
}

INSTANTIATE_TEST_SUITE_P(CameraScenes, RecognitionSceneTest,
                         // Measured 1.0 on most; the label's table (0.86, 0.94), the hot spot
                         // (0.99) and, drawn from other seeds, the book's curve (0.89) lose a few
                         // words; the bounds leave room for other versions of the engine and its data.
                         testing::Values(CSceneBounds{ECameraScene::DeskPage, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::Columns, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::Label, 0.80, 0.88},
                                         CSceneBounds{ECameraScene::GreyOnCream, 0.93, 0.93},
                                         CSceneBounds{ECameraScene::Glare, 0.93, 0.93},
                                         CSceneBounds{ECameraScene::Inverted, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::Tilted3, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::Tilted6, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::Keystone, 0.95, 0.95},
                                         CSceneBounds{ECameraScene::BookCurve, 0.85, 0.90}),
                         [](const testing::TestParamInfo<CSceneBounds>& info) {
                             return CCameraSceneGenerator::NameOf(info.param.eScene).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });
}
