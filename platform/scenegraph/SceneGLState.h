#pragma once

namespace platform {

// The framework's record of the GL state its drawing sets: which of its vertex attribute arrays
// are enabled and which blend function is in force. Drawing code states what it needs and only
// the differences reach GL. Foreign drawing in the middle of a visit (a callback node) may change
// anything, so after it the record is forgotten and the next draw sets every part again.
// Calls need the GL lock.
class SceneGLState {
public:
    // The fixed attribute locations of every framework program.
    static constexpr unsigned positionAttribute = 0;
    static constexpr unsigned colorAttribute = 1;
    static constexpr unsigned texCoordAttribute = 2;

    static constexpr unsigned position = 1u << positionAttribute;
    static constexpr unsigned color = 1u << colorAttribute;
    static constexpr unsigned texCoord = 1u << texCoordAttribute;

    // Enables exactly the arrays in `mask` among the framework's three.
    static void enableVertexAttribs(unsigned mask);
    // Disables the framework's arrays it had enabled (all three when the record is forgotten)
    // and records none.
    static void resetVertexAttribs();
    // Enables blending with this function.
    static void blendFunc(unsigned source, unsigned destination);
    // Drops the whole record: the next request sets GL again.
    static void forget();

    // The recorded mask; for tests.
    static unsigned enabledVertexAttribs();
};

} // namespace platform
