/*
 * Draws a regular polygon cut into equal triangles that all carry the same triangular crop of the
 * picture. While "moving" is "yes", draw() advances the angle by the turning speed; it then hands
 * the angle, the options and the effect time to pie(), which works out the vertices from its
 * arguments alone. A tap sets the angle and zeroes the speed, and the end of the drag can give a
 * new speed.
 */
#include "effects/shape/slices/PieSectionsEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(PieSectionsEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PieSectionsEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        PieSectionsEffect::multiEffectSetupWithParent(parent);
                    }));

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float twoPi = 2 * pi;

// Brings an angle into the turn that starts at 0. fmod keeps the sign of its input, so -0.5 comes
// out as -0.5 and needs a full turn added, giving about 5.78.
float wrappedAngle(float a) {
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
}

} // namespace

EffectList PieSectionsEffect::multiEffectList() {
    const AttributeChoices yesNo{"yes", "no"};
    return {std::make_shared<PieSectionsEffect>("pieceCount", AttributeChoices{4, 5, 6, 8, 10, 20}),
            std::make_shared<PieSectionsEffect>("rotating", yesNo),
            std::make_shared<PieSectionsEffect>("strobe", yesNo),
            std::make_shared<PieSectionsEffect>("offset", yesNo)};
}

void PieSectionsEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    auto main = std::make_shared<PieSectionsEffect>();
    parent.setMainEffect(main);
    parent.setCurrentEffect(main);
    parent.setAllChildrenGetTouches(false);
    parent.setAttributes(
        {{"pieceCount", 6}, {"moving", "yes"}, {"rotating", "no"}, {"strobe", "no"}, {"offset", "no"}});
}

void PieSectionsEffect::setup() {
    PlainEffect::setup();
    // A tap leaves the speed at 0, so setup has to start the turn again.
    angleVel_ = 0.3f;
}

PieSectionsEffect::Options PieSectionsEffect::options() const {
    Options o;
    // A count outside what a pie can show (a hand-edited favourite) keeps the usual six.
    const double n = optionNumber("pieceCount", 6);
    // NaN fails the comparison and gives six too; a fraction is cut off, 7.9 to 7.
    o.pieceCount = n >= 3 && n <= 100 ? static_cast<int>(n) : 6;
    o.rotating = optionIs("rotating", "yes");
    o.strobe = optionIs("strobe", "yes");
    o.offset = optionIs("offset", "yes");
    return o;
}

float PieSectionsEffect::wedgeSize(int n, bool rotating, float maxX, float maxY) {
    if (rotating) return std::min(maxX, maxY);
    // The wedge is o high and 2 o tan(pi / n) wide, and the two limits keep it inside the picture:
    // n = 6 over half extents 1 and 1.5 gives min(3, 1.73) = 1.73, just the full width.
    return std::min(2 * maxY, maxX / std::tan(pi / static_cast<float>(n)));
}

int PieSectionsEffect::strobedPiece(float t, int n) {
    float s = std::fmod(10 * t, static_cast<float>(n));
    if (s < 0) s += static_cast<float>(n);
    // Ten pieces pass in a unit of time: t = 0.37 with n = 6 gives 3.7, piece 3. Adding n to a
    // tiny negative remainder can round to n itself, hence the cap.
    return std::min(static_cast<int>(s), n - 1);
}

PieSectionsEffect::Pie PieSectionsEffect::pie(const Options& options, float angle, float t, float maxX, float maxY) {
    Pie result;
    const int n = options.pieceCount;
    if (n < 3 || !(maxX > 0) || !(maxY > 0)) return result;
    const float rho = options.rotating ? wrappedAngle(t) : 0;
    const float m = std::tan(pi / static_cast<float>(n));
    const float o = wedgeSize(n, options.rotating, maxX, maxY);
    const platform::Point wedge[3] = {{0, o / 2}, {-m * o, -o / 2}, {m * o, -o / 2}};
    float wedgeTcoords[6];
    for (int v = 0; v < 3; ++v) {
        const float u = wedge[v].x, w = wedge[v].y;
        // The corner is turned in view units and divided by the half extents afterwards, so the
        // turning crop keeps its shape. The point (0, 0) lands on the picture's middle, 0.5.
        wedgeTcoords[2 * v] = (std::cos(rho) * u + std::sin(rho) * w) * 0.5f / maxX + 0.5f;
        wedgeTcoords[2 * v + 1] = (-std::sin(rho) * u + std::cos(rho) * w) * 0.5f / maxY + 0.5f;
    }
    const float q = options.offset ? (std::sin(t) + 1) * 0.1f : 0;
    const int strobed = options.strobe ? strobedPiece(t, n) : -1;
    const float step = twoPi / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float theta0 = step * static_cast<float>(i) + angle, theta1 = theta0 + step;
        const float middle = (static_cast<float>(i) + 0.5f) * step + angle;
        const platform::Point s{q * std::cos(middle), q * std::sin(middle)};
        // A piece left out has all its corners on one point and covers nothing, yet the arrays
        // keep their 3 n vertices. Without strobe the index is -1 and matches no piece.
        const bool collapsed = i == strobed;
        const platform::Point corners[3] = {
            s, collapsed ? s : platform::Point{std::cos(theta0) + s.x, std::sin(theta0) + s.y},
            collapsed ? s : platform::Point{std::cos(theta1) + s.x, std::sin(theta1) + s.y}};
        for (int v = 0; v < 3; ++v) {
            result.positions.insert(result.positions.end(), {corners[v].x, corners[v].y});
            result.tcoords.insert(result.tcoords.end(), {wedgeTcoords[2 * v], wedgeTcoords[2 * v + 1]});
        }
    }
    return result;
}

void PieSectionsEffect::draw() {
    loadAttribs();
    // Wrapping keeps the angle small, where a float still resolves one frame's step.
    if (optionIs("moving", "yes")) angle_ = wrappedAngle(angle_ + dt() * angleVel_);
    const Pie shown = pie(options(), angle_.load(), t(), maxX(), maxY());
    drawArrays(GL_TRIANGLES, shown.positions.data(), shown.tcoords.data(),
               static_cast<int>(shown.positions.size() / 2));
}

void PieSectionsEffect::tapAtPoint(platform::Point p) {
    angle_ = std::atan2(p.y, p.x);
    angleVel_ = 0;
    dragging_ = true;
    lastPoint_ = p;
}

void PieSectionsEffect::dragDoneWithDx(float dx, float dy) {
    const float length = std::hypot(lastPoint_.x, lastPoint_.y);
    // The quotient is the part of (dx, dy) across the line from the centre to the touch: at (0.5,
    // 0), a fling of (0, 2) gives 2, counter-clockwise, and one straight outwards gives 0. A touch
    // on the centre has no such line, and a value that is not finite would spoil the angle for
    // good.
    if (dragging_ && length > 0.00000001f && std::isfinite(dx) && std::isfinite(dy))
        angleVel_ = (lastPoint_.x * dy - lastPoint_.y * dx) / length;
    dragging_ = false;
}
