#pragma once

#include <QIcon>

// The icon resource with that number, drawn at the usual icon sizes; a null icon when
// there is none.
QIcon LoadIcon(int nIconId);
