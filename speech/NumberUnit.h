#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// One letter of a recognised word and its box.
struct CRecognisedSymbol
{
    QString strText;
    QRect rcBox;
};

// A number and its unit printed a space apart ("16.4 g", "100 g", "1820 kJ") that the engine
// read as one word: small print's narrow space is easily lost. The unit's first letter then lies
// a space away from the number's last digit, farther than the digits from each other. A "g"
// so joined is often read as a "9"; its tail below the digits' line gives it away.
class CNumberUnit
{
public:
    // The index of the symbol where the unit begins, with the unit's text in strUnit; -1 when
    // the word is not a number joined to its unit.
    static int UnitStart(const QVector<CRecognisedSymbol>& symbols, QString& strUnit);
};
