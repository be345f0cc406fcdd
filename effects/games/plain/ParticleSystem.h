#pragma once

#include <functional>
#include <memory>
#include <vector>

class Shader;

// One point of a burst: where it is and goes, where in its picture it samples, and when it ends.
struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float tx = 0, ty = 0;
    float endTime = 0;
};

// The particles of one burst, drawn together under the group's id.
struct ParticleGroup {
    std::vector<Particle> parts;
    int groupId = 0;
};

// Sets the program up (picture, tint, point size) for the group about to be drawn.
class ParticleSystemDelegate {
public:
    virtual ~ParticleSystemDelegate() = default;
    virtual void prepareToDrawParticleGroupWithId(int groupId) = 0;
};

// Bursts of point particles with gravity, each group drawn as GL points through the program's
// "position" and "tcoord" attributes after the delegate has prepared it; a group with no particle
// left alive goes.
class ParticleSystem {
public:
    using InitBlock = std::function<void(Particle& particle, int index)>;

    ParticleSystem();

    // Draws the particles alive at `time`, then moves them by `step` seconds.
    void drawAtTime(float time, float step);
    void createParticleGroupWithId(int groupId, int count, const InitBlock& init);

    const std::vector<ParticleGroup>& groups() const { return groups_; }
    std::shared_ptr<Shader> shader() const { return shader_.lock(); }
    void setShader(const std::shared_ptr<Shader>& shader) { shader_ = shader; }
    ParticleSystemDelegate* delegate() const { return delegate_; }
    void setDelegate(ParticleSystemDelegate* delegate) { delegate_ = delegate; }

private:
    std::vector<ParticleGroup> groups_;
    std::weak_ptr<Shader> shader_;
    ParticleSystemDelegate* delegate_ = nullptr;
    // Reused from frame to frame: the positions and picture coordinates of the living particles.
    std::vector<float> positions_, tcoords_;
};
