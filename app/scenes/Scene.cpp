/*
 * Keeps the base scene's clock and target size in atomics, width and height stored one after the
 * other, and sets the view's content scale only while the view is alive.
 */
#include "app/scenes/Scene.h"

#include "app/ZizivEzereView.h"

VANTOR_REGISTER_ROOT_CLASS(Scene);

Scene::Scene() = default;
Scene::~Scene() = default;

void Scene::advanceTime(float dt, std::int64_t /*frame*/) {
    t_ = t_ + dt;
    dt_ = dt;
}

void Scene::setScaleFactor() {
    if (auto view = this->view()) view->setContentScaleFactor(1.0f);
}

platform::Size Scene::sceneSize() const { return {sceneWidth_, sceneHeight_}; }

void Scene::setSceneSize(platform::Size size) {
    sceneWidth_ = size.width;
    sceneHeight_ = size.height;
}
