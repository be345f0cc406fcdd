#pragma once

// The credits page's text in English (its own localisation key): the maker's notice, thanks, and a
// short notice for every library and font the application ships or links.
extern const char* const creditsText;
