/*
 * Turns an effect name from the command line into an opened effect. parseEffectName splits and
 * checks the text; tryToOpen is then repeated until the grid is ready, finds the matching cell and
 * starts the grid's own transition. chooseChild sets the group's child just before that. Bad text
 * is reported through `problem`, while a missing cell or child is printed to the error stream.
 */
#include "app/LaunchEffect.h"

#include <charconv>
#include <cstdio>

#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/MainScenes.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"

std::string EffectName::text() const { return child ? entry + ":" + std::to_string(*child) : entry; }

std::optional<EffectName> parseEffectName(std::string_view text, std::string& problem) {
    EffectName name;
    // The last colon splits the text: "Name:2" gives the entry "Name" and child 2. The number must
    // use up all that follows the colon, so "Name:", "Name:2x" and "Name:-1" are refused.
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        int child = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), child);
        if (error != std::errc() || end != digits.data() + digits.size() || child < 0) {
            problem = "the child after ':' must be a number from 0, not " + std::string(digits);
            return std::nullopt;
        }
        name.child = child;
        text = text.substr(0, colon);
    }
    name.entry = std::string(text);
    const std::string className = LoadEffectsScene::parseEntry(name.entry).name;
    if (LoadEffectsScene::resolveClassName(className).empty()) {
        problem = "no effect named " + className + " (vantor-render list shows them)";
        return std::nullopt;
    }
    return name;
}

bool chooseChild(Effect& effect, int child, std::string& problem) {
    auto* group = dynamic_cast<MultiEffect*>(&effect);
    // An effect that is no group counts as having 0 children, so `group` is not null past the
    // check below. This relies on `child` not being negative, which parseEffectName ensures.
    const int count = group ? int(group->effects().size()) : 0;
    if (child >= count) {
        problem = effect.uniqueName() +
                  (count == 0 ? std::string(" has no children") : " has children 0 to " + std::to_string(count - 1)) +
                  ", so no child " + std::to_string(child);
        return false;
    }
    group->setCurrentEffect(group->effects()[std::size_t(child)]);
    return true;
}

bool LaunchEffect::tryToOpen(ZizivEzereViewController& controller) {
    MainScenes* scenes = controller.mainScenes();
    auto grid = scenes ? std::dynamic_pointer_cast<MenuScene>(scenes->menuScene()) : nullptr;
    const auto& view = controller.pbview();
    if (!grid || !view) return false;
    // A restored effect is left first, and false asks for another try; while a transition runs,
    // the test after this one waits.
    if (view->scene() == grid->effectScene() && !grid->transitionFrom()) {
        view->back();
        return false;
    }
    if (view->scene() != grid || grid->transitioning()) return false;
    for (const auto& cell : grid->effectViews()) {
        if (!cell->effect || cell->favorite || cell->hidden) continue;
        // Either name will do: the restore key, or the unique name.
        if (cell->effect->restoreKey() != name_.entry && cell->effect->uniqueName() != name_.entry) continue;
        std::string problem;
        if (name_.child && !chooseChild(*cell->effect, *name_.child, problem))
            std::fprintf(stderr, "vantor: --open-effect: %s; it opens at the child it shows\n", problem.c_str());
        grid->transitionToEffectView(cell);
        return true;
    }
    std::fprintf(stderr, "vantor: --open-effect: no cell of the effect grid shows %s\n", name_.entry.c_str());
    // True although nothing opened: another try would search the same grid and print the message
    // again.
    return true;
}
