#include "engine/effect/EffectEnvironment.h"

#include <GLES2/gl2.h>

#include <mutex>

namespace {

std::mutex environmentMutex;
std::shared_ptr<EffectEnvironment> installedEnvironment;

const std::shared_ptr<EffectEnvironment>& neutralEnvironment() {
    static const auto neutral = std::make_shared<EffectEnvironment>();
    return neutral;
}

} // namespace

std::shared_ptr<EffectEnvironment> EffectEnvironment::current() {
    std::lock_guard lock(environmentMutex);
    return installedEnvironment ? installedEnvironment : neutralEnvironment();
}

void EffectEnvironment::setCurrent(std::shared_ptr<EffectEnvironment> environment) {
    std::lock_guard lock(environmentMutex);
    installedEnvironment = std::move(environment);
}

void EffectEnvironment::loadMatrix(Mat3& matrix, platform::Size) const { matrix = mat3Identity(); }

void EffectEnvironment::getTextureInfo(float info[3], platform::Size) const {
    const float w = sourceWidth(), h = sourceHeight();
    info[0] = 1;
    info[1] = 1;
    if (w > 0 && h > 0) {
        if (w > h)
            info[0] = w / h;
        else
            info[1] = h / w;
    }
    info[2] = average();
}

void EffectEnvironment::enableVertexAttribArray(int index) const {
    if (index >= 0) glEnableVertexAttribArray(static_cast<GLuint>(index));
}

bool EffectEnvironment::drawingIntoDestFrameBuffer() const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound == destFrameBuffer();
}
