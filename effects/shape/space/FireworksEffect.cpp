/*
 * Simulates rockets and their bursts and draws them as GL points. draw builds a GLSink and passes
 * it to advance, which launches, moves and retires fireworks and hands each visible one to the
 * sink, so the simulation itself needs no GL. Taps reach the same list through launchFireworkAtX.
 * The lock must be recursive: advance and tapAtPoint hold it while they call launch methods that
 * take it again.
 */
#include "effects/shape/space/FireworksEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(FireworksEffect, DirectionsEffect);

namespace {

// A point has a single vertex, so its varyings are constant across it: each spark shows the colour
// of one place in the picture, scaled by its own mult and the burst's color.
const char* const sparkVertex = R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute float mult;
uniform mat4 matrix;
uniform float dotSize;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform vec3 color;
varying vec2 tcoordVarying;
varying vec3 colorVarying;

void main() {
    gl_Position = matrix * position;
    gl_PointSize = dotSize;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    colorVarying = mult * color;
}
)glsl";

// Points are rasterised as squares; discarding beyond half a side from the middle makes them
// round.
const char* const sparkFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
varying vec3 colorVarying;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    gl_FragColor = vec4(colorVarying * texture2D(s_texture, tcoordVarying).rgb, 1.0);
}
)glsl";

// Passes no picture coordinate on, because the fragment program derives it from gl_PointCoord and
// shows the picture across the point.
const char* const rocketVertex = R"glsl(
attribute vec4 position;
uniform mat4 matrix;
uniform float dotSize;

void main() {
    gl_Position = matrix * position;
    gl_PointSize = dotSize;
}
)glsl";

// gl_PointCoord runs from the top left; the point texture matrix takes that into account.
const char* const rocketFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform mat3 textureBaseMatrix;
uniform mat3 textureMatrix;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    vec4 picture = texture2D(s_texture, (textureBaseMatrix * textureMatrix * vec3(gl_PointCoord, 1.0)).xy);
    gl_FragColor = vec4(mix(picture.rgb, vec3(1.0), 0.5), 1.0);
}
)glsl";

// Point sizes outside what the driver draws would be clamped by it anyway, silently; this way
// the rocket and the sparks keep their proportions within the range it reports.
float clampedPointSize(float size) {
    // Starts at {1, 1} so that a query that writes nothing still leaves a valid range. Raising
    // both ends to at least 1 keeps the bounds in order, as std::clamp requires. With a reported
    // maximum of 64, a size of 120 becomes 64.
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    return std::clamp(size, std::max(1.0f, range[0]), std::max(1.0f, range[1]));
}

} // namespace

// Draws a frame's rockets and bursts with the two programs as the simulation hands them over.
class FireworksEffect::GLSink : public FrameSink {
public:
    GLSink(FireworksEffect& effect, float pointSize) : effect_(effect), pointSize_(pointSize) {}

    void rocket(const Firework& f) override {
        Shader& program = *effect_.launchShader_;
        effect_.loadAttribsForShader(program);
        float tcoords[8];
        effect_.selectTextureForShader(&program, f.texture, tcoords, 1);
        glUniform1f(program.uniformWithNameQuiet("dotSize"), clampedPointSize(10 * pointSize_));
        effect_.loadPointTextureMatrixForShader(program, tcoords);
        const float point[2] = {f.x, f.y};
        effect_.setPositions(point, 2);
        disableTcoord(program);
        glDrawArrays(GL_POINTS, 0, 1);
    }

    void sparks(const Firework& f, const SparkBatch& batch) override {
        Shader& program = *effect_.shader();
        effect_.loadAttribsForShader(program);
        float tcoords[8];
        effect_.selectTextureForShader(&program, f.texture, tcoords, 1);
        glUniform1f(program.uniformWithNameQuiet("dotSize"), clampedPointSize(pointSize_));
        glUniform3f(program.uniformWithNameQuiet("color"), f.col[0], f.col[1], f.col[2]);
        // The spark's place in the picture's inscribed disc, inside the square crop.
        const float uS = tcoords[0], vS = tcoords[1];
        sparkTcoords_.resize(batch.disc.size());
        for (std::size_t k = 0; k + 1 < batch.disc.size(); k += 2) {
            // Takes -1 to the crop's corner value and 1 to its mirror about 0.5: with uS = 0.125
            // the ends are 0.125 and 0.875. The next line flips v, so a spark at the top, v = 1,
            // gets vS.
            sparkTcoords_[k] = (0.5f - uS) * batch.disc[k] + 0.5f;
            sparkTcoords_[k + 1] = 0.5f - (0.5f - vS) * batch.disc[k + 1];
        }
        effect_.setPositions(batch.positions.data(), 2);
        effect_.setTcoords(sparkTcoords_.data());
        const GLint mult = program.attributeWithNameQuiet("mult");
        if (mult >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(mult));
            // GL reads this client memory at the draw call, so the batch must stay unchanged until
            // then; advance refills it for the next burst after this method has returned.
            glVertexAttribPointer(static_cast<GLuint>(mult), 1, GL_FLOAT, GL_FALSE, 0, batch.mults.data());
        }
        glDrawArrays(GL_POINTS, 0, batch.count);
        // Enabled arrays belong to the context, not to the program; left on, a later draw using
        // this index would read the old pointer.
        if (mult >= 0) glDisableVertexAttribArray(static_cast<GLuint>(mult));
    }

private:
    // The rocket program has no picture coordinate, but a pass may have left the array enabled.
    static void disableTcoord(Shader& program) {
        const GLint tcoord = program.attributeWithNameQuiet("tcoord");
        if (tcoord >= 0) glDisableVertexAttribArray(static_cast<GLuint>(tcoord));
    }

    FireworksEffect& effect_;
    float pointSize_;
    std::vector<float> sparkTcoords_;
};

void FireworksEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, std::string(sparkVertex), std::nullopt,
                                           std::string(sparkFragment)));
    launchShader_ = Shader::shaderWithVertexName(std::nullopt, std::string(rocketVertex), std::nullopt,
                                                 std::string(rocketFragment));
}

void FireworksEffect::setup() {
    DirectionsEffect::setup();
    std::lock_guard guard(lock_);
    fireworks_.clear();
    autoLaunch_ = true;
    launchTimer_ = 0;
}

void FireworksEffect::launchFireworkAtX(float tx, float ty) {
    std::lock_guard guard(lock_);
    // At the limit the launch is dropped silently. The automatic launch still resets its timer,
    // and a tap still ends automatic launches.
    if (fireworks_.size() >= maxFireworks) return;
    Firework f;
    const float now = t(), bottom = maxY();
    f.launching = true;
    f.timer = now + 2;
    f.x = randomFloat() - 0.5f;
    f.y = -bottom;
    // Velocities per fifth of a second: the rocket reaches the target in ten fifths.
    f.vx = (tx - f.x) / 10;
    // advance moves by 5 * dt * velocity, so two seconds cover ten times the velocity. From -1.5
    // to a target of 0.5, vy is 0.2 and the climb is 2.
    f.vy = (bottom + ty) / 10;
    for (float& c : f.col) c = randomFloat();
    // The brightest channel is scaled to 1.5: (0.2, 0.4, 0.1) becomes (0.75, 1.5, 0.375). The 1e-6
    // floor prevents a division by zero when the three draws are 0.
    const float largest = std::max({f.col[0], f.col[1], f.col[2], 1e-6f});
    for (float& c : f.col) c *= 1.5f / largest;
    f.texture = randomNext();
    f.dots.resize(dotsPerFirework);
    for (Dot& dot : f.dots) {
        float a = 0, b = 0;
        // Drawing again until the point falls within radius 0.5 spreads the sparks evenly over a
        // disc rather than a square.
        do {
            a = randomFloat() - 0.5f;
            b = randomFloat() - 0.5f;
        } while (a * a + b * b > 0.25f);
        // Velocity is 0.1 times the spark's place in the picture, so the burst unfolds as a
        // growing copy of it. For a = 0.3, b = 0.4 the velocity is (0.06, 0.08) and the place
        // (0.6, 0.8).
        dot.vx = 0.2f * a;
        dot.vy = 0.2f * b;
        dot.u = 2 * a;
        dot.v = 2 * b;
    }
    fireworks_.push_back(std::move(f));
}

void FireworksEffect::launchFirework() {
    launchFireworkAtX((randomFloat() - 0.5f) * maxX(), 0.5f * maxY() * randomFloat());
}

void FireworksEffect::returnToMenu() {
    std::lock_guard guard(lock_);
    autoLaunch_ = true;
}

void FireworksEffect::tapAtPoint(platform::Point point) {
    {
        // Held over both steps so that advance cannot start an automatic firework between the
        // tapped launch and the flag. The block ends before dismissDirections, which therefore
        // runs without this hold on the lock.
        std::lock_guard guard(lock_);
        launchFireworkAtX(point.x, point.y);
        autoLaunch_ = false;
    }
    dismissDirections();
}

std::string FireworksEffect::directions() { return platform::localized("Tap to launch firework."); }

std::string FireworksEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    return stateLine({{"fireworks", static_cast<double>(fireworks_.size())}, {"auto", autoLaunch_ ? 1 : 0}});
}

std::size_t FireworksEffect::fireworkCount() const {
    std::lock_guard guard(lock_);
    return fireworks_.size();
}

bool FireworksEffect::autoLaunch() const {
    std::lock_guard guard(lock_);
    return autoLaunch_;
}

std::vector<Firework> FireworksEffect::fireworks() const {
    std::lock_guard guard(lock_);
    return {fireworks_.begin(), fireworks_.end()};
}

int FireworksEffect::stepSparks(Firework& f, float now, float h, int n, float mx, float my) {
    SparkBatch& b = batch_;
    b.positions.clear();
    b.disc.clear();
    b.mults.clear();
    b.count = 0;
    // The dots are in random order, so a smaller n thins the disc evenly instead of cutting a
    // piece off.
    for (int k = 0; k < n && k < static_cast<int>(f.dots.size()); ++k) {
        Dot& d = f.dots[std::size_t(k)];
        // Sparks gone sideways or below the view are neither drawn nor moved; above it they fly on.
        if (now > d.endTime || d.x < -mx || d.x > mx || d.y < -my) continue;
        // Records the position before moving, so a burst's first drawn frame has its sparks at the
        // burst point. The arrays stay in step: two positions and two disc values per mult.
        b.positions.insert(b.positions.end(), {d.x, d.y});
        b.disc.insert(b.disc.end(), {d.u, d.v});
        // Drawn anew each frame, which makes the spark flicker about 1: with sparkle 2 a draw of
        // 0.75 gives 1.5, and with sparkle 0 the factor stays 1.
        b.mults.push_back(f.sparkle * (randomFloat() - 0.5f) + 1);
        d.x += h * d.vx;
        d.y += h * d.vy;
        // Gravity is the same for every spark, so the picture falls without being distorted.
        d.vy -= 0.01f * h;
        ++b.count;
    }
    return b.count;
}

void FireworksEffect::advance(FrameSink& sink) {
    std::lock_guard guard(lock_);
    // h counts fifths of a second, the unit of the velocities; timers and end times stay in
    // seconds.
    const float now = t(), h = 5 * dt(), mx = maxX(), my = maxY();
    if (now > launchTimer_ && autoLaunch_) {
        launchFirework();
        launchTimer_ = now + 4 * randomFloat();
    }
    // A menu cell steps and draws 6000 / 20 = 300 sparks per burst.
    const int divisor = fullScreen() ? 1 : menuCellDivisor;
    auto finished = fireworks_.end();
    for (auto it = fireworks_.begin(); it != fireworks_.end(); ++it) {
        Firework& f = *it;
        if (f.launching) {
            sink.rocket(f);
            f.x += h * f.vx;
            f.y += h * f.vy;
            // Overwritten while the rocket flies; the value from the bursting frame stays for the
            // whole burst.
            f.sparkle = 2 * randomFloat();
            if (f.timer < now) {
                f.launching = false;
                f.timer = now + 4;
                for (Dot& d : f.dots) {
                    d.x = f.x;
                    d.y = f.y;
                    // Adds the same share of the rocket's velocity to each spark, so the burst
                    // drifts onward and keeps its shape.
                    d.vx += 0.3f * f.vx;
                    d.vy += 0.3f * f.vy;
                    // Sparks die one by one instead of together, because each gets its own random
                    // extra time after the first two seconds.
                    d.endTime = now + 2 + 3 * randomFloat();
                }
            }
        } else {
            // Only a burst ever finishes: a rocket's sparks are not yet alive.
            if (stepSparks(f, now, h, static_cast<int>(f.dots.size()) / divisor, mx, my) > 0)
                sink.sparks(f, batch_);
            else
                finished = it;
        }
    }
    // Erased after the loop, so the iterator in use stays valid. If several bursts end in one
    // frame the last is removed; the others yield no sparks again and go in later frames.
    if (finished != fireworks_.end()) fireworks_.erase(finished);
}

void FireworksEffect::draw() {
    // GLSink dereferences both programs without checking them, so neither may be missing beyond
    // this point.
    if (!shader() || !launchShader_) return;
    loadAttribs();
    const platform::Size s = size();
    // A 480 by 800 view at scale 2 gives 8 pixels, or 4 when not on a phone; the rocket is drawn
    // ten times as large.
    float pointSize = std::min(s.width, s.height) / 120 * scaleFactor();
    if (!EffectEnvironment::current()->isPhone()) pointSize /= 2;
    GLSink sink(*this, std::max(1.0f, pointSize));
    advance(sink);
}

// Draws one point with each program, so that work a driver puts off until a program's first draw
// is done before the first firework. The list and timers are untouched, so no lock is taken.
void FireworksEffect::preload() {
    if (!shader() || !launchShader_) return;
    loadAttribs();
    const float point[2] = {0, 0};
    float tcoords[8];
    Shader& rocket = *launchShader_;
    loadAttribsForShader(rocket);
    glUniform1f(rocket.uniformWithNameQuiet("dotSize"), 1);
    selectTextureForShader(&rocket, 0, tcoords, 1);
    loadPointTextureMatrixForShader(rocket, tcoords);
    setPositions(point, 2);
    glDrawArrays(GL_POINTS, 0, 1);
    Shader& spark = *shader();
    loadAttribsForShader(spark);
    glUniform1f(spark.uniformWithNameQuiet("dotSize"), 1);
    glUniform3f(spark.uniformWithNameQuiet("color"), 0, 0, 0);
    const GLint mult = spark.attributeWithNameQuiet("mult");
    // With the array disabled, as sparks leaves it, this constant supplies the attribute.
    if (mult >= 0) glVertexAttrib1f(static_cast<GLuint>(mult), 1);
    const float tcoord[2] = {0.5f, 0.5f};
    setPositions(point, 2);
    setTcoords(tcoord);
    glDrawArrays(GL_POINTS, 0, 1);
}
