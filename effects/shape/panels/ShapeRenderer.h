#pragma once

#include <array>
#include <functional>

struct ShapeCode;

// Collects textured triangles of many small pieces of a picture and hands them on in batches, one
// draw call each: ready-made triangles, or discs, five-pointed stars and regular polygons as fans
// around their centre with the picture's texture window on them. It knows nothing of programs or
// textures; the flush block draws each batch with whatever the effect has bound.
//
// A batch is handed on when the fixed buffers could not take another triangle, and at `finish`
// (also when empty); the pointers are valid only during the call. Nothing is allocated per shape.
// Used on the render queue within one effect's draw.
class ShapeRenderer {
public:
    static constexpr int bufferFloats = 10000;
    // The inner corners of the star, as a fraction of its radius.
    static constexpr float starInnerRatio = 0.3819444f;
    // A disc's corners at most, and at least when drawn so small that fewer would do.
    static constexpr int circleCorners = 60;
    static constexpr int fewestCircleCorners = 8;
    static constexpr int starCorners = 10;

    using FlushBlock = std::function<void(unsigned count, const float* vertices, const float* tcoords)>;

    // Two or three coordinates a vertex; the shapes are made for three.
    explicit ShapeRenderer(int dimension);

    // Enough corners for a disc of this radius on screen that its rim strays from the circle by
    // at most an eighth of a pixel: a wall of thousands of small discs draws a fraction of the
    // triangles (llvmpipe sets each up on the drawing thread). All of them when the radius is unknown (not a positive number).
    static int circleCornersForRadius(float pixels);
    // The corners of the discs drawn from now on, within fewestCircleCorners..circleCorners.
    void setCircleCorners(int corners);

    void setFlushBlock(FlushBlock block) { flushBlock_ = std::move(block); }
    const FlushBlock& flushBlock() const { return flushBlock_; }
    int triangleSize() const { return triangleSize_; }

    // `count` triangles: triangleSize vertex floats and 6 texture floats each.
    void addTriangles(const float* vertices, const float* tcoords, int count);
    // Hands on the batch, also an empty one, and starts a new one.
    void finish();

    // `baseTcoords` is a picture's texture quad; its third and sixth floats give the half extents
    // of the window about (0.5, 0.5), scaled by `tscale`. `axis` 2 spins the shape by `rot` about
    // the vertical axis through its centre; any other turns it by `rot` in its plane (a circle's
    // outline stays, only its picture turns).
    void drawCircleAt(double x, double y, float scale, float tscale, float rot, int axis, const float baseTcoords[8],
                      float z);
    void drawStarAt(double x, double y, float scale, float tscale, float rot, int axis, const float baseTcoords[8],
                    float z);
    // Nothing for fewer than three sides.
    void drawPolygonAt(double x, double y, float scale, float tscale, float rot, int axis, const float baseTcoords[8],
                       float z, int sides);
    // The shape a code names, turned by the effect's turning angle as the code says; nothing for
    // a rectangle, which the effect draws itself.
    void drawShape(const ShapeCode& code, double x, double y, float scale, float tscale, float angle,
                   const float baseTcoords[8], float z);

private:
    struct Fan;
    void addFan(const Fan& fan);
    void appendTriangle(const float* vertices, const float* tcoords);
    void flush();

    std::array<float, bufferFloats> vertbuf_{};
    std::array<float, bufferFloats> tcoordbuf_{};
    int vptr_ = 0;
    int tptr_ = 0;
    int triangleSize_;
    int circleCorners_ = circleCorners;
    FlushBlock flushBlock_;
};
