/*
 * Turns a list of UI quads into GL draw calls. Draw expands each quad into four vertices that
 * carry its clip rectangle and fill settings, Upload sends them with a repeating index pattern,
 * and neighbouring quads with the same texture then go out in one call. List order is kept, so
 * later quads blend over earlier ones. Init has to succeed first, with the GL context current;
 * without a program Draw returns 0.
 */
#include "platform/gl/UiOverlayPass.h"

#include <cmath>
#include <cstddef>

namespace engine::gl {

namespace {

// Maps 0..uRef to clip space: with uRef 480 x 800, the point (240, 800) becomes (0, 1). Fill and
// clip are flat because a quad's four corners hold equal values.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;
uniform vec2 uRef;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vRef;
flat out vec4 vFill;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vRef = aPos;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPos / uRef * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Clipping tests the reference position, so it stays axis-aligned when a quad turns, while fills
// test the quad's local 0..1 position and turn with it. Method 1 fills from the left, 2 from the
// bottom, higher values by angle around the centre. With amount 0.25 clockwise, a point straight
// right of the centre has t = 0.25 and stays; one straight left has 0.75 and is discarded.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vRef;
flat in vec4 vFill;
flat in vec4 vClip;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    if (vRef.x < vClip.x || vRef.y < vClip.y || vRef.x > vClip.z || vRef.y > vClip.w) discard;
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method != 0 && amount < 1.0) {
        if (amount <= 0.0) discard;
        float shown;
        if (method == 1) shown = vLocal.x;
        else if (method == 2) shown = vLocal.y;
        else {
            vec2 d = vLocal - vec2(0.5);
            float t = atan(d.x, d.y) / TAU;   // 0 at the top, growing clockwise
            if (t < 0.0) t += 1.0;
            shown = vFill.z > 0.5 ? t : 1.0 - t;
        }
        if (shown > amount) discard;
    }
    fragColor = texture(uTex, vUv) * vColor;
}
)";

} // namespace

// Names still 0 are skipped, so an object that was never initialised makes no GL calls here.
UiOverlayPass::~UiOverlayPass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiOverlayPass::Init(bool gles) {
    program_ = CompileProgram("ui", kUiVertex, kUiFragment, gles);
    if (!program_) return false;
    uRef_ = glGetUniformLocation(program_, "uRef");
    uTex_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo_
    // has to be bound before this is used.
    auto attrib = [&](GLuint slot, GLint n, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, pos));
    attrib(1, 2, offsetof(UiVertex, uv));
    attrib(2, 4, offsetof(UiVertex, color));
    attrib(3, 2, offsetof(UiVertex, local));
    attrib(4, 4, offsetof(UiVertex, fill));
    attrib(5, 4, offsetof(UiVertex, clip));
    // The index buffer binding is stored in the vertex array, so it is made while vao_ is bound.
    // Upload and Draw then bind only vao_ to reach ibo_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

void UiOverlayPass::Upload(const std::vector<UiVertex>& verts, size_t quadCount) {
    glBindVertexArray(vao_);
    // The indices depend only on the quad count, so they are rewritten only when the buffer must
    // grow. Growth at least doubles: with 10 quads held, a request for 11 allocates 20.
    if (quadCount > indexQuads_) {
        size_t n = std::max(quadCount, indexQuads_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(n * 6);
        for (uint32_t q = 0; q < n; ++q) {
            uint32_t b = q * 4;
            // Two triangles share the diagonal: quad 1 has b = 4 and gives 4, 5, 6 and 4, 6, 7.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
        indexQuads_ = n;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(UiVertex), verts.data(), GL_STREAM_DRAW);
}

int UiOverlayPass::Draw(const UiDrawList& list, TextureCache& textures, GLuint linearSampler,
                        GLuint nearestSampler) {
    if (!program_ || list.quads.empty()) return 0;
    verts_.clear();
    verts_.reserve(list.quads.size() * 4);
    for (const UiQuad& q : list.quads) {
        vec2 c = (q.min + q.max) * 0.5f, h = (q.max - q.min) * 0.5f;
        float a = q.rotationDegrees * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Unclipped quads get a huge rectangle, so the shader needs no separate case for them.
        vec4 clip = q.clip ? vec4(q.clipMin, q.clipMax) : vec4(-1e9f, -1e9f, 1e9f, 1e9f);
        float fill[4] = {static_cast<float>(q.fill), q.fillAmount, q.fillClockwise ? 1.0f : 0.0f, 0.0f};
        // Corners counter-clockwise from the bottom left; uv v = 0 is the texture's top row.
        const vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const vec2& l : local) {
            // The corner becomes an offset of plus or minus the half size, rotated
            // counter-clockwise about the centre. With h = (10, 5), corner (1, 0) gives (10, -5),
            // which a 90 degree turn makes (5, 10).
            vec2 o = (l * 2.0f - 1.0f) * h;
            vec2 p = c + vec2(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
            UiVertex v{};
            v.pos[0] = p.x;
            v.pos[1] = p.y;
            v.uv[0] = Mathf::LerpUnclamped(q.uvMin.x, q.uvMax.x, l.x);
            v.uv[1] = Mathf::LerpUnclamped(q.uvMax.y, q.uvMin.y, l.y);
            for (int i = 0; i < 4; ++i) {
                v.color[i] = q.color[i];
                v.fill[i] = fill[i];
                v.clip[i] = clip[i];
            }
            v.local[0] = l.x;
            v.local[1] = l.y;
            verts_.push_back(v);
        }
    }
    Upload(verts_, list.quads.size());

    glUseProgram(program_);
    // At least 1 on each axis, since the vertex shader divides by it.
    glUniform2f(uRef_, std::max(list.referenceSize.x, 1.0f), std::max(list.referenceSize.y, 1.0f));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Of the depth, culling and blending states set here, only blending is switched back at the
    // end; a later pass that needs the others must set them itself.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that an opaque target stays opaque: 0.5 drawn over
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int draws = 0;
    size_t runStart = 0;
    // Runs one step past the last quad to flush the final run; the size test comes first, so that
    // step reads no quad. Textures A, A, B draw at i = 2 (12 indices from byte 0) and at i = 3 (6
    // indices from byte 48).
    for (size_t i = 1; i <= list.quads.size(); ++i) {
        const Texture* runTex = list.quads[runStart].texture.get();
        if (i < list.quads.size() && list.quads[i].texture.get() == runTex) continue;
        const TexturePtr& tex = list.quads[runStart].texture;
        glBindTexture(GL_TEXTURE_2D, textures.Get(tex));
        // A bound sampler object overrides the texture's own filter settings. Quads without a
        // texture use the linear one.
        glBindSampler(0, (!tex || tex->filterLinear) ? linearSampler : nearestSampler);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - runStart) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(runStart * 6 * sizeof(uint32_t)));
        ++draws;
        runStart = i;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return draws;
}

// Goes through Draw itself, so Init must have run; it also makes the first index buffer
// allocation.
void UiOverlayPass::Warm(TextureCache& textures, GLuint sampler) {
    UiDrawList list;
    UiQuad q;
    q.min = {0, 0};
    q.max = {1, 1};
    list.quads.push_back(q);
    Draw(list, textures, sampler, sampler);
}

} // namespace engine::gl
