#pragma once

#include "MenuTemplate.h"

// The program's menu resource with that number, or nullptr.
const MenuTemplate* FindMenuTemplate(int nMenuId);
