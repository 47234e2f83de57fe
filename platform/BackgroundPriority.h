#pragma once

// Lowers the calling thread's scheduling priority (its nice value) once: work done in the
// background, such as drawing thumbnails or encoding a snapshot, then gives way to the
// window's thread and the picture's, which on a machine of two cores would otherwise wait
// in the run queue behind it. The thread still gets its share of an otherwise idle machine.
void LowerThisThreadsPriority();
