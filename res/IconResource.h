#pragma once

// Qt resource path of the SVG picture behind the icon with that number, or nullptr.
const char* FindIconResource(int nIconId);
