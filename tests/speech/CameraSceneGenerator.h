#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The kinds of page a document camera is pointed at, as a user lays them under it.
enum class ECameraScene
{
    DeskPage,    // a letter on a wooden desk, edges and shadow in sight
    Columns,     // two justified newspaper columns under a headline
    Label,       // a food label with a small nutrition table
    GreyOnCream, // pencil-grey print on cream paper
    Glare,       // a glossy page under a lamp's hot spot
    Inverted,    // light print on a dark page
    Tilted3,     // the page turned by 3 degrees
    Tilted6,     // the page turned by 6 degrees
    Keystone,    // seen from slightly in front: the top edge 9 % narrower
    BookCurve,   // a book's page, its lines bending toward the gutter
};

// One camera frame and the words printed on its page, in reading order.
struct CCameraScene
{
    QString strName;
    QImage frame; // 1920 x 1080, Format_BGR888 as the camera delivers it, after JPEG at quality 85
    QStringList words;
};

// Draws 1080p frames as a document camera sees a page: small print (9 to 10 points at about
// 130 dots an inch) on paper lying on a desk, with soft focus, light from one side, sensor
// noise and JPEG compression. The texts, the page's place and the noise come from the seed,
// so one seed always gives the same frame.
class CCameraSceneGenerator
{
public:
    explicit CCameraSceneGenerator(uint32_t nSeed);

    CCameraScene Make(ECameraScene eScene) const;

    static QList<ECameraScene> AllScenes();
    static QString NameOf(ECameraScene eScene);

private:
    uint32_t m_nSeed;
};
