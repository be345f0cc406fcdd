#pragma once

// Point sizes and line widths as the driver can draw them: a size outside its range is drawn at
// the nearest one it has (some drivers have only 1-pixel lines; point sprites have a maximum).
float clampedPointSize(float size);
// Sets the GL line width, clamped to the driver's aliased range.
void setClampedLineWidth(float width);
