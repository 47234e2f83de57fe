#pragma once

#include <QMetaType>
#include <QRect>
#include <QString>
#include <QVector>

// One word as recognised; rcBox in the pixels of the picture that was recognised.
struct CRecognisedWord
{
    QString strText;
    QRect rcBox;
    bool bEndsSentence = false; // ends a sentence (. ! ? or the end of its block)
    bool bEndsLine = false;     // the last word of its printed line
};

// One block of text (a paragraph or column): its words in reading order.
struct CRecognisedBlock
{
    QVector<CRecognisedWord> words;
};
Q_DECLARE_METATYPE(CRecognisedBlock)
