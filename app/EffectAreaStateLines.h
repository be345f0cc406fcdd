#pragma once

#include <memory>

class ZizivEzereViewController;

// The view-tree dump's lines about an open effect, so that a check outside the application places
// its clicks and looks where the effect really draws rather than assuming it fills the window:
//   "effect area"        where the effect draws its picture (the source fitted to its aspect),
//   "free area"          what the bars leave the effect (the rectangle the effect area is centred in),
//   "layer strip"        the open layer strip,
//   "fast switch strip"  the fast-switch strip while a recording shows it,
// each "x y width height" in window pixels;
//   "fast switch items"  the effects behind the fast-switch strip's items, in order,
//   "effect layers"      the shown effect and what the user added over it,
//   "effect state"       what the open effect says it is doing (its key=value pairs);
// each empty while no effect scene shows. Main thread.
void addEffectAreaStateLines(std::weak_ptr<ZizivEzereViewController> controller);
void removeEffectAreaStateLines();
