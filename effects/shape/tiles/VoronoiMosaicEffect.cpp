/*
 * Keeps a Voronoi map of the wanted size loaded without making frames wait for its computation.
 * Each call to loadDisplacementTexture may start a build and uploads one that has finished, while
 * build() computes on the queue and takes the lock only to hand over its pixels.
 */
#include "effects/shape/tiles/VoronoiMosaicEffect.h"

#include "effects/shape/tiles/VoronoiMap.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/TextureCache.h"
#include "platform/runloop/SerialQueue.h"

VANTOR_REGISTER_CLASS(VoronoiMosaicEffect, TiledDisplacementEffect);

int VoronoiMosaicEffect::wantedSide() const {
    if (!fullScreen()) return menuSide;
    return EffectEnvironment::current()->isPhone() ? phoneSide : fullSide;
}

void VoronoiMosaicEffect::loadDisplacementTexture() {
    setDivisions(5);
    setMoving(false);
    setLinear(true);
    const int res = wantedSide();
    std::lock_guard lock(lock_);
    const bool missing = mapMissing();
    if (missing) {
        textureRes_ = 0;
        setTextureLoaded(false);
    }
    if ((missing || res != textureRes_) && !building_) {
        buildingRes_ = res;
        // Without a shared owner this runs build() on the spot with the lock held, which is why
        // the mutex is recursive; the result is then uploaded just below.
        startBuild();
    }
    if (buildingDone_) {
        uploadMap(pixels_);
        pixels_ = {};
        // The size that was built, not the one wanted now: if they differ, the next call starts
        // another build.
        textureRes_ = buildingRes_;
        building_ = false;
        buildingDone_ = false;
    }
}

void VoronoiMosaicEffect::startBuild() {
    buildingDone_ = false;
    building_ = true;
    pixels_ = {};
    auto self = std::static_pointer_cast<VoronoiMosaicEffect>(weak_from_this().lock());
    if (!self) {
        // Not shared, so nothing could keep it alive on another queue.
        build();
        return;
    }
    // The captured pointer keeps the effect alive until the work has run.
    auto work = [self] { self->build(); };
    if (buildQueue_)
        buildQueue_(work);
    else
        TextureCache::textureQueue().async(work);
}

void VoronoiMosaicEffect::build() {
    // buildingRes and glass do not change while a build runs.
    const int side = buildingRes_;
    TileMap map = voronoi::buildMap(side, glass_, voronoi::randomSeeds(side, seedCount(), processRandom()));
    std::lock_guard lock(lock_);
    pixels_ = std::move(map);
    buildingDone_ = true;
}

VoronoiMosaicEffect::MapState VoronoiMosaicEffect::state() const {
    std::lock_guard lock(lock_);
    // Tested first, since building_ also stays true until the pixels are uploaded.
    if (buildingDone_) return MapState::done;
    if (building_) return MapState::building;
    return textureRes_ > 0 ? MapState::loaded : MapState::none;
}

int VoronoiMosaicEffect::textureRes() const {
    std::lock_guard lock(lock_);
    return textureRes_;
}

int VoronoiMosaicEffect::buildingRes() const {
    std::lock_guard lock(lock_);
    return buildingRes_;
}
