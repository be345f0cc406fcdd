#include "effects/time/ErodeEffect.h"

// The children come from DilateEffect's list, asked with this class's name.
VANTOR_REGISTER_CLASS(ErodeEffect, DilateEffect);
