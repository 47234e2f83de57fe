#pragma once

// Hands the program's templates, menus, icons, shortcuts and spoken names to the window
// layer. Call once at start-up, before the first window; tests that make windows call it too.
void RegisterProgramResources();
