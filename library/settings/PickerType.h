#pragma once

// The one wheel of the settings form that may be open, below its row.
enum class PickerType { none, timer, aspectRatio, audioSource };
