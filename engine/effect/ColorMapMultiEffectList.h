#pragma once

#include <functional>
#include <string>

#include "engine/effect/MultiEffectChild.h"

// The looks of a colour-map group class, in strip order: its class operation "mapEffectList".
using MapEffectListOperation = std::function<EffectList(const std::string& receiver)>;
inline constexpr const char* mapEffectListOperationName = "mapEffectList";

// ColorMapEffect's "multiEffectList": a grid chooser, then the receiver's "mapEffectList".
EffectList colorMapEffectMultiEffectList(const std::string& receiver);
