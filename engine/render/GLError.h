#pragma once
// Reads and clears the pending GL errors at a labelled point. The label only names the point for
// whoever reads the code; nothing is reported. Answers the first error found (0 when none).
unsigned int checkGLError(const char* label);
