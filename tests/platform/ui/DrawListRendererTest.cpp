#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <string>

#include "platform/ui/DrawListRenderer.h"
#include "tests/support/HeadlessGL.h"

using platform::DrawListRenderer;

namespace {

constexpr ImU32 red = IM_COL32(255, 0, 0, 255);
constexpr ImU32 green = IM_COL32(0, 255, 0, 255);
constexpr ImU32 white = IM_COL32(255, 255, 255, 255);

// A 32 × 32 point ImGui display drawn into a 64 × 64 target (two pixels a point), in ImGui's
// own font from its atlas. Pixels are checked in GL's rows (bottom first); ImGui's y runs down.
class DrawListRendererTest : public HeadlessGLTest {
protected:
    static constexpr int size = 64;

    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (!sharedContext()) GTEST_SKIP() << "no headless GL context";
        target = std::make_unique<RenderTarget>(size, size);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        imgui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.Fonts->AddFontDefault();
        io.DisplaySize = {32, 32};
        io.DisplayFramebufferScale = {2, 2};
        io.DeltaTime = 1.0f / 60.0f;
    }
    void TearDown() override {
        renderer.reset();
        if (imgui) ImGui::DestroyContext(imgui);
        target.reset();
        HeadlessGLTest::TearDown();
    }

    // One ImGui frame whose background list `fill` draws into, through the renderer (set up on
    // the first frame).
    const ImDrawData& drawFrame(const std::function<void(ImDrawList&)>& fill) {
        if (!renderer) {
            renderer = std::make_unique<DrawListRenderer>();
            EXPECT_TRUE(renderer->setUp(ImGui::GetIO()));
        }
        ImGui::NewFrame();
        fill(*ImGui::GetBackgroundDrawList());
        ImGui::Render();
        renderer->render(*ImGui::GetDrawData());
        return *ImGui::GetDrawData();
    }
    Rgba topDown(int x, int y) { return pixelAt(x, size - 1 - y); }
    // Pixels with any red in the rectangle [x0, x1) × [y0, y1) of top-down pixels.
    int litPixels(int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += topDown(x, y).r > 0;
        return lit;
    }

    std::unique_ptr<RenderTarget> target;
    ImGuiContext* imgui = nullptr;
    std::unique_ptr<DrawListRenderer> renderer;
};

// What the renderer must leave as it found it, by name, so that a difference reads plainly.
std::map<std::string, GLint> observedState() {
    std::map<std::string, GLint> state;
    auto integer = [&](const char* name, GLenum parameter, int count = 1) {
        GLint values[4] = {};
        glGetIntegerv(parameter, values);
        for (int i = 0; i < count; ++i) state[std::string(name) + (count > 1 ? "[" + std::to_string(i) + "]" : "")] = values[i];
    };
    integer("program", GL_CURRENT_PROGRAM);
    integer("active texture", GL_ACTIVE_TEXTURE);
    GLint active = state["active texture"];
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        integer(("texture of unit " + std::to_string(unit)).c_str(), GL_TEXTURE_BINDING_2D);
    }
    glActiveTexture(GLenum(active));
    integer("array buffer", GL_ARRAY_BUFFER_BINDING);
    integer("element array buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING);
    integer("viewport", GL_VIEWPORT, 4);
    integer("scissor box", GL_SCISSOR_BOX, 4);
    integer("blend equation rgb", GL_BLEND_EQUATION_RGB);
    integer("blend equation alpha", GL_BLEND_EQUATION_ALPHA);
    integer("blend source rgb", GL_BLEND_SRC_RGB);
    integer("blend destination rgb", GL_BLEND_DST_RGB);
    integer("blend source alpha", GL_BLEND_SRC_ALPHA);
    integer("blend destination alpha", GL_BLEND_DST_ALPHA);
    integer("unpack alignment", GL_UNPACK_ALIGNMENT);
    for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST})
        state["switch " + std::to_string(capability)] = glIsEnabled(capability);
    for (GLuint index = 0; index < 4; ++index) {
        GLint enabled = 0, buffer = 0, components = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
        const std::string name = "attribute " + std::to_string(index);
        state[name + " enabled"] = enabled;
        state[name + " buffer"] = buffer;
        state[name + " components"] = components;
    }
    return state;
}

// The GL defaults that the fixture's reset does not cover, so the next test starts clean.
void putBackDefaults() {
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    for (GLuint index = 0; index < 4; ++index) glDisableVertexAttribArray(index);
}

} // namespace

TEST_F(DrawListRendererTest, DrawsFilledClippedAndTextCommandsAtTheFramebufferScale) {
    ImVec2 textSize;
    drawFrame([&](ImDrawList& list) {
        list.AddRectFilled({0, 0}, {16, 8}, red);
        list.AddRectFilled({0, 0}, {8, 8}, IM_COL32(0, 0, 255, 128));  // half blue over the red
        // A wide green bar that only its clip, x 20..28 and y 0..8, lets through.
        list.PushClipRect({20, 0}, {28, 8}, true);
        list.AddRectFilled({16, 0}, {32, 16}, green);
        list.PopClipRect();
        textSize = ImGui::CalcTextSize("W");
        list.AddText({2, 16}, white, "W");
    });

    expectPixelNear(20, size - 1 - 6, {255, 0, 0, 255}, 2);    // red, in pixels 0..31 × 0..15
    expectPixelNear(6, size - 1 - 6, {127, 0, 128, 255}, 3);   // blue blended half over red
    expectPixelNear(36, size - 1 - 6, {0, 0, 0, 255}, 2);      // where the clip cuts the green off
    expectPixelNear(44, size - 1 - 6, {0, 255, 0, 255}, 2);    // inside the clip
    expectPixelNear(60, size - 1 - 6, {0, 0, 0, 255}, 2);
    expectPixelNear(44, size - 1 - 24, {0, 0, 0, 255}, 2);     // the bar's lower half, below the clip
    EXPECT_EQ(topDown(31, 4).r, 255);
    EXPECT_EQ(topDown(32, 4).r, 0);

    // The glyph lights pixels within the box ImGui gives it, at twice its point size, and none
    // beyond.
    const int textRight = 2 * int(2 + textSize.x + 1), textBottom = 2 * int(16 + textSize.y + 1);
    ASSERT_LT(textRight, size);
    EXPECT_GT(litPixels(4, 32, textRight, textBottom), 10);
    EXPECT_EQ(litPixels(textRight, 32, size, size), 0);
}

TEST_F(DrawListRendererTest, DrawsOverAnyStateAndPutsItBack) {
    // Whatever a view drew with last, its program, textures, buffers, blending, culling and cut.
    GLuint program = compileProgram("attribute vec4 p; void main() { gl_Position = p; }",
                                    "void main() { gl_FragColor = vec4(1.0); }");
    GLuint unit0 = createTexture(1, 1), unit1 = createTexture(1, 1);
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    static const GLfloat clientArray[] = {0, 0, 0, 0};
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, unit0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, unit1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, 0, clientArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glViewport(5, 6, 7, 8);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_SUBTRACT);
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ONE, GL_ZERO);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const auto before = observedState();

    drawFrame([](ImDrawList& list) { list.AddRectFilled({0, 0}, {32, 32}, green); });
    for (const auto& [name, value] : observedState()) EXPECT_EQ(value, before.at(name)) << name;
    glCullFace(GL_BACK);
    putBackDefaults();
    target->bind();
    glDisable(GL_SCISSOR_TEST);
    // The whole target is green: none of that state reached the drawing.
    for (int y : {0, size / 2, size - 1})
        for (int x : {0, size / 2, size - 1}) expectPixelNear(x, y, {0, 255, 0, 255}, 2);

    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &unit0);
    glDeleteTextures(1, &unit1);
    glDeleteProgram(program);
}

TEST_F(DrawListRendererTest, DrawsListsBeyondSixteenBitIndices) {
    // Four vertices a rectangle: the red ones fill more than 16-bit indices reach, so ImGui
    // starts the green one's vertices afresh, which the renderer must honour.
    const ImDrawData& data = drawFrame([](ImDrawList& list) {
        for (int i = 0; i < 16400; ++i) list.AddRectFilled({0, 0}, {4, 4}, red);
        list.AddRectFilled({16, 16}, {32, 32}, green);
    });
    ASSERT_EQ(data.CmdListsCount, 1);
    ASSERT_GT(data.CmdLists[0]->CmdBuffer.back().VtxOffset, 0u);
    expectPixelNear(48, 16, {0, 255, 0, 255}, 2);  // bottom-right quarter
    expectPixelNear(4, size - 1 - 4, {255, 0, 0, 255}, 2);
    expectPixelNear(16, size - 1 - 16, {0, 0, 0, 255}, 2);
}
