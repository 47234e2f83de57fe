#pragma once

// Hands the program's camera dialogs (controls, formats) to the capture engine. Call once at
// start-up, before the first camera dialog; tests that open them call it too.
void RegisterProgramCameraDialogs();
