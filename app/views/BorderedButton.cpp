/*
 * Gives the button its border when awakeFromNib is called, not on construction.
 */
#include "app/views/BorderedButton.h"

void BorderedButton::awakeFromNib() { setBorder(1, platform::Color::black()); }
