#pragma once

#include <array>
#include <memory>
#include <string>

#include "effects/shape/objects/Model.h"
#include "effects/shape/objects/Quadric.h"
#include "effects/shape/objects/Rotating3DEffect.h"
#include "engine/effect/MultiEffectChild.h"

class MultiEffect;

// The eleven tints of the reflective models, in the colour chooser's order.
extern const std::array<std::array<float, 3>, 11> reflectiveModelColors;

// A turning object, mirror-like (the picture reflected as if the object stood in a room papered
// with it) or textured (the picture pasted on it), tinted by a chosen colour: a built-in mesh, or
// a torus, a cone or a morphing superquadric made by formula. The last child of the group is the
// colour chooser: picking it tints every model in place.
class ReflectiveModelEffect : public Rotating3DEffect, public MultiEffectChild {
public:
    // Seconds a superquadric holds its shape, and seconds it takes to morph into the next.
    static constexpr float holdTime = 5;
    static constexpr float morphTime = 2;

    ReflectiveModelEffect() : ReflectiveModelEffect(diamondModel(), true) {}
    ReflectiveModelEffect(const Model& model, bool reflective, int color = 0);
    static EffectList multiEffectList(const std::string& receiver);
    // The chooser tints every child and answers false; any other child lends the chooser its look.
    static bool multiEffectSelected(const std::string& receiver, Effect& child, int index, MultiEffect& group);
    // The current group's colour chooser; none once the group has gone.
    static std::shared_ptr<ReflectiveModelEffect> colourChooser();
    static void resetColourChooser();
    // Makes `chooser` the current group's colour chooser.
    static void adoptColourChooser(const std::shared_ptr<ReflectiveModelEffect>& chooser);

    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    void drawTorus();
    void drawSuperquadric();
    void drawCone();

    // Rings and steps round a ring of the shapes made by formula, coarser in small menu cells.
    static int ringsForWidth(float width) { return width < 200 ? 20 : 40; }
    static int stepsForWidth(float width) { return width < 100 ? 20 : width < 200 ? 40 : 80; }
    // The reflection's scale of the picture on the imagined cube's faces.
    float reflectionTextureScale() const;
    // The superquadric's shape at effect time t, moving its hold-and-morph clock on.
    Quadric quadricAt(float t);

    const Model& model() const { return *model_; }
    bool reflective() const { return reflective_; }
    int color() const { return color_; }
    void setColor(int color) { color_ = color; }
    const Quadric& oldQ() const { return oldQ_; }
    const Quadric& newQ() const { return newQ_; }
    void setQuadrics(const Quadric& oldQ, const Quadric& newQ) {
        oldQ_ = oldQ;
        newQ_ = newQ;
    }
    bool transitioning() const { return transitioning_; }
    float timer() const { return timer_; }

private:
    void lendLookTo(ReflectiveModelEffect& chooser) const;
    void drawMesh();

    const Model* model_;
    bool reflective_;
    int color_;
    float timer_ = 0;
    bool transitioning_ = false;
    Quadric oldQ_;
    Quadric newQ_;
};
