#pragma once

#include <QFont>

// Smallest text our users can read comfortably.
constexpr qreal kMinimumPointSize = 16.0;

// base, raised to at least kMinimumPointSize, bold when asked.
QFont ReadableFont(const QFont& base, bool bBold = false);
