#pragma once

#include "DialogTemplate.h"

// The program's template with that number, or nullptr.
const DialogTemplate* FindDialogTemplate(int nTemplateId);
