/*
 * Holds groups of point particles, which a caller's block fills in. One call both draws and moves
 * them, so calling it twice in a frame also moves them twice. For each group the delegate prepares
 * the program, the living particles are gathered into two shared arrays, and these are drawn;
 * spent groups go at the end.
 */
#include "effects/games/plain/ParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/Shader.h"

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::createParticleGroupWithId(int groupId, int count, const InitBlock& init) {
    ParticleGroup group;
    group.groupId = groupId;
    group.parts.resize(std::size_t(std::max(count, 0)));
    // A negative count gives an empty group without calling init; the next drawAtTime removes it.
    for (int i = 0; i < count; ++i) init(group.parts[std::size_t(i)], i);
    groups_.push_back(std::move(group));
}

void ParticleSystem::drawAtTime(float time, float step) {
    const auto program = shader();
    const GLint position = program ? program->attributeWithNameQuiet("position") : -1;
    const GLint tcoord = program ? program->attributeWithNameQuiet("tcoord") : -1;
    for (ParticleGroup& group : groups_) {
        if (delegate_) delegate_->prepareToDrawParticleGroupWithId(group.groupId);
        positions_.clear();
        tcoords_.clear();
        for (Particle& p : group.parts) {
            if (p.endTime < time) continue;
            positions_.insert(positions_.end(), {p.x, p.y});
            tcoords_.insert(tcoords_.end(), {p.tx, p.ty});
            // Moved after its position is stored, so the first frame shows the starting point.
            // With vy 1 and step 0.1, y rises by 0.1 and vy falls to 0.9.
            p.x += step * p.vx;
            p.y += step * p.vy;
            p.vy -= step;
        }
        // Without a position attribute nothing is drawn, yet particles still move and groups still
        // expire.
        if (positions_.empty() || position < 0) continue;
        glEnableVertexAttribArray(GLuint(position));
        glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions_.data());
        if (tcoord >= 0) {
            glEnableVertexAttribArray(GLuint(tcoord));
            glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords_.data());
        }
        glDrawArrays(GL_POINTS, 0, GLsizei(positions_.size() / 2));
    }
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [time](const ParticleGroup& group) {
                                     return std::none_of(group.parts.begin(), group.parts.end(),
                                                         [time](const Particle& p) { return p.endTime >= time; });
                                 }),
                  groups_.end());
}
