#pragma once

#include "engine/effect/StandardEffect.h"

// A base without fields or operations of its own, kept so its subclass keeps its lineage.
class FilterEffect : public StandardEffect {};
