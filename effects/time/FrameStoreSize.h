#pragma once

#include "platform/foundation/Geometry.h"

// The size of one cell of a frame store that holds `columns` x `rows` cells side by side: `cell`
// truncated to whole pixels, shrunk (keeping its proportions) until the whole store fits a GL
// texture of at most `limit` pixels a side. A store larger than the driver allows cannot be made
// and would show nothing. A limit of 0 or less means the limit is unknown: no shrinking.
platform::Size cellSizeFitting(platform::Size cell, int columns, int rows, int limit);
