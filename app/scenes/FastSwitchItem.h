#pragma once

#include <memory>

#include "platform/foundation/ClassRegistry.h"

class Effect;
class Favorite;

// One entry of the fast-switch strip: a favourite, or an effect of the class-level list.
class FastSwitchItem : public platform::Object {
public:
    std::shared_ptr<Effect> effect() const { return effect_.lock(); }
    void setEffect(const std::shared_ptr<Effect>& effect) { effect_ = effect; }
    const std::shared_ptr<Favorite>& favorite() const { return favorite_; }
    void setFavorite(std::shared_ptr<Favorite> favorite) { favorite_ = std::move(favorite); }

private:
    std::weak_ptr<Effect> effect_;
    std::shared_ptr<Favorite> favorite_;
};
