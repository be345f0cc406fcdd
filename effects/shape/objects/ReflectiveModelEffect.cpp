/*
 * Draws a turning shape that either reflects the picture or wears it, and keeps one process-wide
 * colour chooser for its group. A frame loads the matrices, the tint and, for a reflection, its
 * extra uniforms, then branches on the model's address to a stored mesh or a shape made by
 * formula, and turns the object afterwards. Selecting a child goes through the shared slot: the
 * chooser recolours the group, while another model lends the chooser its look. A superquadric also
 * carries a hold-and-morph clock that its draws move on.
 */
#include "effects/shape/objects/ReflectiveModelEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ReflectiveModelEffect, Rotating3DEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&ReflectiveModelEffect::multiEffectList))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation(&ReflectiveModelEffect::multiEffectSelected));

const std::array<std::array<float, 3>, 11> reflectiveModelColors = {{
    {1, 1, 1}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 0, 1}, {0, 0.8f, 1}, {0.125f, 0.5f, 0.125f},
    {1, 0.75f, 0.75f}, {0, 0, 1}, {1, 0.5f, 0},
}};

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The pointer is weak so that the slot does not keep a discarded group's chooser alive; the mutex
// covers both reading and replacing it.
struct ChooserSlot {
    std::mutex lock;
    std::weak_ptr<ReflectiveModelEffect> chooser;
};

// A local static is built on first use, so the slot is ready whatever the order in which other
// files' statics are initialised.
ChooserSlot& chooserSlot() {
    static ChooserSlot slot;
    return slot;
}

// A shape is known by the address of its constant Model. A copy of one of these records would not
// match and would be drawn as a mesh without data.
bool madeByFormula(const Model& model) {
    return &model == &torusModel() || &model == &coneModel() || &model == &superquadricModel();
}

} // namespace

// Only the address is kept, so the model must outlive the effect.
ReflectiveModelEffect::ReflectiveModelEffect(const Model& model, bool reflective, int color)
    : model_(&model), reflective_(reflective), color_(color) {}

EffectList ReflectiveModelEffect::multiEffectList(const std::string&) {
    EffectList list;
    for (const Model* model : {&diamondModel(), &teapotModel(), &dodecahedronModel(), &torusModel(),
                               &icosahedronModel(), &coneModel(), &superquadricModel()})
        list.push_back(std::make_shared<ReflectiveModelEffect>(*model, true));
    for (const Model* model :
         {&dodecahedronModel(), &torusModel(), &icosahedronModel(), &coneModel(), &superquadricModel()})
        list.push_back(std::make_shared<ReflectiveModelEffect>(*model, false));
    // multiEffectSelected recognises the chooser by identity, so the object put in the list and
    // the one adopted must be the same.
    auto chooser = std::make_shared<ReflectiveModelEffect>(diamondModel(), true, 1);
    list.push_back(chooser);
    adoptColourChooser(chooser);
    return list;
}

void ReflectiveModelEffect::adoptColourChooser(const std::shared_ptr<ReflectiveModelEffect>& chooser) {
    std::lock_guard lock(chooserSlot().lock);
    chooserSlot().chooser = chooser;
}

// The returned pointer holds the chooser alive for the caller, even if its group is dropped
// meanwhile.
std::shared_ptr<ReflectiveModelEffect> ReflectiveModelEffect::colourChooser() {
    std::lock_guard lock(chooserSlot().lock);
    return chooserSlot().chooser.lock();
}

void ReflectiveModelEffect::resetColourChooser() {
    std::lock_guard lock(chooserSlot().lock);
    chooserSlot().chooser.reset();
}

bool ReflectiveModelEffect::multiEffectSelected(const std::string&, Effect& child, int, MultiEffect& group) {
    const std::shared_ptr<ReflectiveModelEffect> chooser = colourChooser();
    if (!chooser) return true;
    if (&child == chooser.get()) {
        // The chooser's own colour is the next tint to hand out. Starting at 1, the first pick
        // paints the models with entry 1 and leaves the chooser at 2; after entry 10 comes 0.
        const int color = chooser->color_;
        for (const auto& effect : group.effects())
            if (auto model = std::dynamic_pointer_cast<ReflectiveModelEffect>(effect)) model->color_ = color;
        // Done after the loop, which also sets the chooser when it is in the group and would undo
        // an earlier step.
        chooser->color_ = (color + 1) % static_cast<int>(reflectiveModelColors.size());
        return false;
    }
    if (auto picked = dynamic_cast<ReflectiveModelEffect*>(&child)) picked->lendLookTo(*chooser);
    return true;
}

// The colour is left out, because in the chooser it means the next tint and not the look of the
// picked model.
void ReflectiveModelEffect::lendLookTo(ReflectiveModelEffect& chooser) const {
    chooser.model_ = model_;
    chooser.reflective_ = reflective_;
    // The program has to go with the model: a superquadric is drawn with another vertex program
    // than the other shapes.
    chooser.setShader(shader());
    // The shape and its clock too: a superquadric without them would be a point.
    chooser.oldQ_ = oldQ_;
    chooser.newQ_ = newQ_;
    chooser.timer_ = timer_;
    chooser.transitioning_ = transitioning_;
}

void ReflectiveModelEffect::createShader() {
    // The superquadric's vertices are only grid parameters, so it needs a vertex program that
    // forms the surface from the uniforms set in drawSuperquadric.
    if (model_ == &superquadricModel()) {
        setShader(Shader::shaderWithVertexName("ReflectionToroid", reflective_ ? "Reflection" : "SimpleTextureWithColor"));
        return;
    }
    setShader(Shader::shaderWithName(reflective_ ? "Reflection" : "SimpleTextureWithColor"));
}

// The records of the shapes made by formula hold no scale, so they are answered first; their
// default 0 would otherwise give a third.
float ReflectiveModelEffect::reflectionTextureScale() const {
    if (model_ == &teapotModel() || madeByFormula(*model_)) return 1;
    return model_->textureScale == 0 ? 0.33333334f : model_->textureScale;
}

void ReflectiveModelEffect::draw() {
    // Comes before the program test, so the zoom control is announced even while there is nothing
    // to draw with.
    showZoomAdjustment();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    computeExtents();
    // The unit square of a reflection: a square of the picture on the view's shorter side,
    // centred on the longer one.
    const float x = maxX(), y = maxY();
    // Stored column by column, with the offsets last. Extents 1 and 1.5 give a vertical scale of
    // 0.667 and an offset of 0.167, so 0 to 1 maps to 0.167 to 0.833.
    const Mat3 square = {1 / x, 0, 0, 0, 1 / y, 0, (x - 1) / (2 * x), (y - 1) / (2 * y), 1};
    // Swings between 1 and 6, taking about 31 seconds for a full cycle.
    const float repeats = 3.5f + 2.5f * std::sin(0.2f * t());
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = repeats;
    loadAttribs();
    reloadMvpMatrix();
    if (reflective_) loadModelMatrixAndEye();
    enableDepthTest();
    if (reflective_) {
        glUniform1f(program->uniformWithNameQuiet("reflectScale"), model_ == &teapotModel() ? 1.0f : -1.0f);
        glUniform1f(program->uniformWithNameQuiet("textureScale"), reflectionTextureScale());
        glUniformMatrix3fv(program->uniformWithNameQuiet("textureSquareMatrix"), 1, GL_FALSE, square.data());
    }
    // setColor accepts any number, so the index is wrapped to the eleven tints; 12 picks entry 1.
    const auto& tint = reflectiveModelColors[static_cast<std::size_t>(positiveModulo(color_, 11))];
    glUniform4f(program->uniformWithNameQuiet("color"), tint[0], tint[1], tint[2], 1);
    // A negative location means that the program takes no normals; the draw methods make the same
    // test before they set the pointer.
    const GLint normal = program->attributeWithNameQuiet("normal");
    if (normal >= 0) glEnableVertexAttribArray(static_cast<GLuint>(normal));
    if (model_ == &torusModel())
        drawTorus();
    else if (model_ == &coneModel())
        drawCone();
    else if (model_ == &superquadricModel())
        drawSuperquadric();
    else
        drawMesh();
    if (normal >= 0) glDisableVertexAttribArray(static_cast<GLuint>(normal));
    glDisable(GL_DEPTH_TEST);
    // Turning comes last, so this frame shows the old angle and the next one the new.
    update();
}

// Draws the stored arrays in one call; count is in vertices, three a triangle. A reflection uses
// the constant texture coordinate even when the mesh has its own.
void ReflectiveModelEffect::drawMesh() {
    const std::shared_ptr<Shader>& program = shader();
    const GLint normal = program->attributeWithNameQuiet("normal");
    setPositions(model_->positions, 3);
    if (normal >= 0) glVertexAttribPointer(static_cast<GLuint>(normal), 3, GL_FLOAT, GL_TRUE, 0, model_->normals);
    if (!reflective_ && model_->texcoords) {
        setTcoords(model_->texcoords);
    } else if (attrib_tcoord() >= 0) {
        // No array to read: a mesh without texture coordinates reads one constant value.
        glDisableVertexAttribArray(static_cast<GLuint>(attrib_tcoord()));
        glVertexAttrib2f(static_cast<GLuint>(attrib_tcoord()), 0, 0);
    }
    glDrawArrays(GL_TRIANGLES, 0, model_->count);
}

// Sends one strip per ring segment, each running once round the tube. The centre circle has radius
// 0.6 and the tube 0.4, so the body reaches from 0.2 to 1 from the axis. At width 300 that is 40
// strips of 162 vertices.
void ReflectiveModelEffect::drawTorus() {
    const std::shared_ptr<Shader>& program = shader();
    const GLint normal = program->attributeWithNameQuiet("normal");
    const int rings = ringsForWidth(size().width), steps = stepsForWidth(size().width);
    std::vector<float> positions, normals, tcoords;
    for (int i = 0; i < rings; ++i) {
        positions.clear();
        normals.clear();
        tcoords.clear();
        // The last step repeats the first point with texture coordinate 1 instead of 0, which
        // closes the tube without running the picture backwards.
        for (int j = 0; j <= steps; ++j) {
            const float phi = 2 * pi * static_cast<float>(j) / static_cast<float>(steps);
            for (int k : {i, i + 1}) {
                const float theta = 2 * pi * static_cast<float>(k) / static_cast<float>(rings);
                const float r = 0.6f + 0.4f * std::cos(phi);
                positions.insert(positions.end(), {std::cos(theta) * r, std::sin(theta) * r, 0.4f * std::sin(phi)});
                normals.insert(normals.end(),
                               {std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi), std::sin(phi)});
                tcoords.insert(tcoords.end(), {static_cast<float>(k) / static_cast<float>(rings),
                                               static_cast<float>(j) / static_cast<float>(steps)});
            }
        }
        setPositions(positions.data(), 3);
        if (normal >= 0) glVertexAttribPointer(static_cast<GLuint>(normal), 3, GL_FLOAT, GL_TRUE, 0, normals.data());
        setTcoords(tcoords.data());
        // OpenGL reads the normals from the vector during this call, so the vectors may be
        // refilled only after it.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (steps + 1));
    }
}

// Draws the base as a fan round its centre at z -0.5, then the side as a strip up to the apex at z
// 0.5.
void ReflectiveModelEffect::drawCone() {
    constexpr int segments = 500;
    const std::shared_ptr<Shader>& program = shader();
    const GLint normal = program->attributeWithNameQuiet("normal");
    std::vector<float> positions{0, 0, -0.5f}, normals{0, 0, -1}, tcoords{0.5f, 0.5f};
    for (int k = 0; k <= segments; ++k) {
        // The angle runs negative so that the base winds anticlockwise seen from below, its outer
        // side.
        const float a = -2 * pi * static_cast<float>(k) / segments;
        positions.insert(positions.end(), {std::cos(a), std::sin(a), -0.5f});
        normals.insert(normals.end(), {0, 0, -1});
        tcoords.insert(tcoords.end(), {(std::cos(a) + 1) / 2, (std::sin(a) + 1) / 2});
    }
    // Captures the vectors by reference, so the second call draws the side that has replaced the
    // base in them.
    auto drawArraysOf = [&](unsigned mode) {
        setPositions(positions.data(), 3);
        if (normal >= 0) glVertexAttribPointer(static_cast<GLuint>(normal), 3, GL_FLOAT, GL_TRUE, 0, normals.data());
        setTcoords(tcoords.data());
        glDrawArrays(mode, 0, static_cast<GLsizei>(positions.size() / 3));
    };
    drawArraysOf(GL_TRIANGLE_FAN);
    positions.clear();
    normals.clear();
    tcoords.clear();
    for (int k = 0; k <= segments; ++k) {
        const float a = -2 * pi * static_cast<float>(k) / segments;
        // The picture wraps three times round.
        const float u = 3 * static_cast<float>(k) / segments;
        positions.insert(positions.end(), {std::cos(a), std::sin(a), -0.5f, 0, 0, 0.5f});
        // Radius and height are both 1, so the side's normal leans 45 degrees. Its length is √2,
        // as GL_TRUE does not normalise float data. The apex is repeated at every step to carry
        // that step's normal and texture coordinate.
        normals.insert(normals.end(), {std::cos(a), std::sin(a), 1, std::cos(a), std::sin(a), 1});
        tcoords.insert(tcoords.end(), {u, 0, u, 1});
    }
    drawArraysOf(GL_TRIANGLE_STRIP);
}

Quadric ReflectiveModelEffect::quadricAt(float t) {
    const float d = transitioning_ ? morphTime : holdTime;
    if (t - timer_ > d) {
        timer_ = t;
        if (transitioning_) {
            transitioning_ = false;
        } else {
            transitioning_ = true;
            // The finished shape becomes the start of the morph before a new target is drawn, so
            // the surface does not jump.
            oldQ_ = newQ_;
            newQ_ = Quadric::random(randomFloat);
        }
    }
    if (!transitioning_) return newQ_;
    return Quadric::lerp(oldQ_, newQ_, (t - timer_) / morphTime);
}

void ReflectiveModelEffect::drawSuperquadric() {
    const std::shared_ptr<Shader>& program = shader();
    const Quadric q = quadricAt(t());
    glUniform3f(program->uniformWithNameQuiet("baseMult"), q.baseMult[0], q.baseMult[1], q.baseMult[2]);
    glUniform2f(program->uniformWithNameQuiet("innerR"), q.innerR[0], q.innerR[1]);
    glUniform1f(program->uniformWithNameQuiet("epow"), q.epow);
    glUniform1f(program->uniformWithNameQuiet("npow"), q.npow);
    glUniform1f(program->uniformWithNameQuiet("urange"), q.urange);
    glUniform1f(program->uniformWithNameQuiet("invert"), q.invert);
    // No texture coordinates are supplied here; an array left enabled would be read from whatever
    // pointer was set last.
    if (attrib_tcoord() >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attrib_tcoord()));
    const int rings = ringsForWidth(size().width), steps = stepsForWidth(size().width);
    std::vector<float> grid;
    for (int i = 0; i < rings; ++i) {
        grid.clear();
        for (int j = 0; j <= steps; ++j) {
            const float x = static_cast<float>(j) / static_cast<float>(steps);
            // Each strip joins grid row i to row i + 1 across the unit square; two floats a
            // vertex, not three.
            grid.insert(grid.end(), {x, static_cast<float>(i) / static_cast<float>(rings), x,
                                     static_cast<float>(i + 1) / static_cast<float>(rings)});
        }
        setPositions(grid.data(), 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (steps + 1));
    }
}
