#pragma once

// One row for every effect of the effect list whose class exists; called by main, once the
// classes have registered.
void registerEffectListBenchmarks();
