#pragma once

#include <initializer_list>
#include <vector>

namespace platform {

// The GL state a drawing over someone else's picture may change, taken when made and put back
// when destroyed: the program, the active texture unit and unit 0's 2D texture, the array and
// element array buffers, the viewport and scissor box, the clear colour, the blend equations and
// factors, the blend, cull-face, depth, stencil and scissor switches, and, for each vertex
// attribute named, whether its array is on and where it points. Leaves unit 0 active. Needs the
// GL lock.
class SavedGLState {
public:
    explicit SavedGLState(std::initializer_list<unsigned> attributes);
    ~SavedGLState();
    SavedGLState(const SavedGLState&) = delete;
    SavedGLState& operator=(const SavedGLState&) = delete;

    static void setEnabled(unsigned capability, bool enabled);

private:
    struct Attribute {
        unsigned index = 0;
        int enabled = 0, buffer = 0, size = 4, type = 0, normalized = 0, stride = 0;
        void* pointer = nullptr;
    };
    struct Switch {
        unsigned capability = 0;
        bool enabled = false;
    };

    int program_ = 0, activeTexture_ = 0, texture_ = 0, arrayBuffer_ = 0, elementBuffer_ = 0;
    int viewport_[4] = {0, 0, 0, 0}, scissorBox_[4] = {0, 0, 0, 0};
    float clearColour_[4] = {0, 0, 0, 0};
    int blendEquationRGB_ = 0, blendEquationAlpha_ = 0;
    int blendSourceRGB_ = 0, blendDestinationRGB_ = 0, blendSourceAlpha_ = 0, blendDestinationAlpha_ = 0;
    std::vector<Switch> switches_;
    std::vector<Attribute> attributes_;
};

} // namespace platform
