#pragma once

#include <QString>

// The string with that number from the string table; empty when the table has none.
QString LoadString(int nStringId);
