#pragma once

#include <memory>

class ZizivEzereViewController;

// The view-tree dump's lines about an open effect, so that a check outside the application places
// its clicks and looks where the effect really draws rather than assuming it fills the window:
//   "effect area"  where the effect draws its picture (the source fitted to its aspect),
//   "free area"    what the bars leave the effect (the rectangle the effect area is centred in),
// each "x y width height" in window pixels, and
//   "effect state" the open effect's state description (a game's places and counts, read between
//                  render passes), empty for an effect that keeps none;
// all empty while no effect scene shows. Main thread.
void addEffectAreaStateLines(std::weak_ptr<ZizivEzereViewController> controller);
void removeEffectAreaStateLines();
