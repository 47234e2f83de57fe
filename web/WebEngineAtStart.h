#pragma once

// True when the settings read at start show a web page at once: a banner list address in
// "./adaddr.xml" or a web panel page in the settings file "config.xml". Only then does the
// program ask, before its application object exists, for the shared OpenGL contexts the web
// engine wants; otherwise it starts without them and so without loading OpenGL at all.
// Reads only: the settings file itself is loaded, and kept aside when unreadable, later.
bool WebEngineNeededAtStart();
