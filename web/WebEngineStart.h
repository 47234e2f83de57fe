#pragma once

#include <QString>

// Why the web engine cannot start in this process, for the user; empty when it can. As root
// the engine refuses to run with its sandbox on and ends the whole process, so the magnifier
// must not make a web view then.
QString WebEngineStartRefusal();
