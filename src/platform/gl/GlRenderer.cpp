/*
 * Draws the game's 3D scene and then its UI into the letterboxed area of the GL target. Render
 * gathers the visible mesh renderers afresh, groups them into batches, uploads their matrices in
 * one buffer and draws each batch with a single instanced call. Shader programs, samplers and the
 * mesh and texture caches live on in Impl between frames. Init needs a current GL context, and
 * until it succeeds Render only clears the target and serves screenshot requests. SetTarget
 * supplies the size and area that both drawing and read-back use.
 */
#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/UiDrawList.h"
#include "platform/core/World.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/PngWriter.h"
#include "platform/gl/UiOverlayPass.h"
#include "platform/gl/ViewCulling.h"

namespace engine {

namespace {

// Lighting and fog are worked out per vertex: the software rasteriser the game must run on
// spends most of a frame on pixels, and the low-poly look needs nothing finer. An untextured
// surface (most of the track) gets its fogged colour whole from the vertex stage, so its pixel
// code only writes the interpolated colour; a textured one gets the colour scaled by the fog
// (vColor) and the fog's own share (vFogAdd), one multiply-add a pixel after the texture fetch.
// TEXTURED is defined for the textured variant of both stages.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uProj;
uniform vec4 uBend;        // x, y strength; x, y start distance
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;     // view space
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;         // start, end, on
uniform vec3 uFogColor;
uniform int uLit;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out vec3 vFogAdd;
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 v = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    float dx = max(v.z - uBend.z, 0.0);
    float dy = max(v.z - uBend.w, 0.0);
    v.x += uBend.x * dx * dx;
    v.y += uBend.y * dy * dy;
    vec3 light = vec3(1.0);
    if (uLit != 0) {
        // The inverse transpose of a rotation-and-scale matrix is the matrix itself with each
        // column divided by its squared length; working it out here saves three attributes a
        // vertex, and attribute fetches dominate the rasteriser's vertex cost.
        vec3 s2 = iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz;
        vec3 m = aNormal / max(s2, vec3(1e-12));
        vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
        light = uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
    }
    vec4 base = aColor * uColor;
    vec3 lit = base.rgb * light + uEmission;
    float fog = uFog.z > 0.5 ? clamp((uFog.y - v.z) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
#ifdef TEXTURED
    vColor = vec4(lit * fog, base.a);
    vFogAdd = uFogColor * (1.0 - fog);
    vUv = vec2(aUv.x, 1.0 - aUv.y);
#else
    vColor = vec4(mix(uFogColor, lit, fog), base.a);
#endif
    gl_Position = uProj * vec4(v, 1.0);
}
)";

// The textured sum gives the same colour as mixing after the texture fetch. With fog at 0.25,
// vColor holds a quarter of the lit colour and vFogAdd three quarters of the fog colour, so the
// texel tints the surface but not the fog.
const char* kSceneFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vFogAdd;
uniform sampler2D uTex;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    fragColor = vec4(vColor.rgb * t.rgb + vFogAdd, vColor.a * t.a);
#else
    fragColor = vColor;
#endif
}
)";

// Per instance: the model-view matrix's top three rows.
constexpr int kInstanceFloats = 12;

// One visible renderer in this frame. The pointers are borrowed and the lists are rebuilt by every
// Collect, so an item must not be kept past the frame.
struct DrawItem {
    MeshRenderer* renderer;
    const gl::GpuMesh* mesh;
    mat4 modelView;
    // View-space z of the centre of the mesh's bounds, larger being farther away; the bend is not
    // counted in it.
    float depth;
    // The matrix flips handedness (a negative scale on one or three axes), which reverses the
    // winding of the triangles on screen.
    bool mirrored;
};

} // namespace

// Holds the GL objects that last as long as the renderer, and the lists that are refilled each
// frame but keep their memory. The frame lists pass from Collect to BuildBatches, UploadInstances
// and DrawBatches, in that order.
struct GlRenderer::Impl {
    bool ready = false;
    bool gles = false;
    // The scene shader in its two variants: [0] plain colour, [1] textured.
    struct SceneProgram {
        GLuint id = 0;
        // GL ignores a uniform set at location -1, so a name absent from one variant does no harm;
        // uTex is declared only in the textured one.
        GLint uProj = -1, uBend = -1, uColor = -1, uEmission = -1, uToLight = -1, uLightColor = -1, uAmbient = -1,
              uFog = -1, uLit = -1, uTex = -1, uFogColor = -1;
        // The define goes in front of both stages, so that the outputs of the vertex stage match
        // the inputs of the fragment stage.
        bool Build(bool textured, bool gles) {
            std::string head = textured ? "#define TEXTURED\n" : "";
            id = gl::CompileProgram(textured ? "scene-textured" : "scene", (head + kSceneVertex).c_str(),
                                    (head + kSceneFragment).c_str(), gles);
            if (!id) return false;
            auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
            uProj = loc("uProj");
            uBend = loc("uBend");
            uColor = loc("uColor");
            uEmission = loc("uEmission");
            uToLight = loc("uToLight");
            uLightColor = loc("uLightColor");
            uAmbient = loc("uAmbient");
            uFog = loc("uFog");
            uLit = loc("uLit");
            uTex = loc("uTex");
            uFogColor = loc("uFogColor");
            return true;
        }
    };
    SceneProgram programs[2];
    GLuint instanceBuffer = 0;
    // In bytes, not floats or instances. It only grows.
    size_t instanceCapacity = 0;
    GLuint samplers[4] = {};  // repeat/clamp x linear/nearest
    gl::MeshCache meshes;
    gl::TextureCache textures;
    gl::UiOverlayPass ui;
    std::vector<DrawItem> opaque, transparent;
    std::vector<float> instanceData;
    int64_t frames = 0;

    // A run of neighbouring items that one instanced draw can cover. The indices refer to the
    // sorted lists, so neither list may be reordered once the batches exist.
    struct Batch {
        size_t first, count;  // a run of `opaque` or `transparent`
        bool transparent;
        float depth;
        // Counted in instances, not bytes, from the start of the shared buffer; UploadInstances
        // fills it in.
        size_t instanceOffset;
    };
    std::vector<Batch> batches;

    // The index must agree with the loop in Init: repeat and nearest gives 0 + 1 = 1, clamp and
    // linear gives 2 + 0 = 2.
    GLuint Sampler(bool repeat, bool linear) const { return samplers[(repeat ? 0 : 2) + (linear ? 0 : 1)]; }

    // Every enabled renderer that may show, split into opaque and transparent.
    void Collect(const mat4& view, const ViewFrustum& frustum, Stats& stats) {
        opaque.clear();
        transparent.clear();
        const BendSettings& bend = RenderSettings::bend;
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r || !r->mesh || !r->material || !r->enabled() || !r->gameObject() ||
                !r->gameObject()->activeInHierarchy())
                continue;
            // Uploaded even when off screen, so a pooled piece coming into view costs nothing then.
            const gl::GpuMesh* g = meshes.Get(r->mesh);
            if (!g) continue;
            mat4 mv = view * r->transform()->LocalToWorldMatrix();
            // The bend moves vertices in the shader, so the visibility test has to know about it
            // for materials that use it; a test on the straight position alone could drop a piece
            // that bends into view.
            if (!ViewCulling::MayBeVisible(r->mesh->boundsMin, r->mesh->boundsMax, mv, frustum,
                                           r->material->bend ? &bend : nullptr)) {
                ++stats.culled;
                continue;
            }
            vec3 centre = vec3(mv * vec4((r->mesh->boundsMin + r->mesh->boundsMax) * 0.5f, 1.0f));
            // The view matrix is a plain rotation and move, so the sign of the determinant depends
            // on the object's own scale alone.
            DrawItem item{r, g, mv, centre.z, glm::determinant(glm::mat3(mv)) < 0.0f};
            (r->material->transparent ? transparent : opaque).push_back(item);
        }
    }

    // Opaque items are grouped by mesh and material and the groups drawn nearest first, so that
    // hidden pixels fail the depth test before they are shaded. Transparent items go strictly
    // far to near; neighbours that share mesh and material still share a draw.
    void BuildBatches() {
        // Mirrored is part of the key because the winding is set once per draw. Materials are
        // compared by identity, so two with equal values still make two batches.
        auto sameBatch = [](const DrawItem& a, const DrawItem& b) {
            return a.mesh == b.mesh && a.renderer->material == b.renderer->material && a.mirrored == b.mirrored;
        };
        // Depth is the last key, so the first item of each run is its nearest one, and that is the
        // depth split records for the batch.
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.renderer->material != b.renderer->material) return a.renderer->material < b.renderer->material;
            if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
            return a.depth < b.depth;
        });
        // Stable, so that items at equal depth keep their collection order instead of swapping
        // places between frames and flickering.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        batches.clear();
        // Cuts a sorted list wherever the key changes. Transparent items A, A, B, A from far to
        // near become runs of 2, 1 and 1: the last A may not join the first two, or it would be
        // drawn before B.
        auto split = [&](const std::vector<DrawItem>& items, bool isTransparent) {
            for (size_t i = 0; i < items.size();) {
                size_t j = i + 1;
                while (j < items.size() && sameBatch(items[i], items[j])) ++j;
                batches.push_back({i, j - i, isTransparent, items[i].depth, 0});
                i = j;
            }
        };
        split(opaque, false);
        // Must run before the transparent batches are appended. Sorted together, a transparent
        // batch at depth 5 would land between opaque ones at 3 and 9, and the one at 9 would then
        // be drawn over it with blending still on.
        std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
        split(transparent, true);
    }

    // One upload for the instance data of every batch, in draw order.
    void UploadInstances() {
        instanceData.clear();
        instanceData.reserve((opaque.size() + transparent.size()) * kInstanceFloats);
        for (Batch& b : batches) {
            // Batches of 3 and 2 items get offsets 0 and 3.
            b.instanceOffset = instanceData.size() / kInstanceFloats;
            const auto& items = b.transparent ? transparent : opaque;
            for (size_t k = 0; k < b.count; ++k) {
                const mat4& a = items[b.first + k].modelView;
                // glm stores columns, so a[c][r] walks the matrix row by row. The fourth row is
                // left out because it is 0, 0, 0, 1 for these matrices; the shader relies on that.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) instanceData.push_back(a[c][r]);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        size_t bytes = instanceData.size() * sizeof(float);
        // Doubling keeps reallocation rare as the scene grows: 100 instances take 4800 bytes, and
        // one more raises the capacity to 9600 rather than 4848.
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // Asking for fresh storage each frame lets the driver leave the old contents to draws
        // still in flight, instead of making the upload wait for them.
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData.data());
    }

    // Relies on UploadInstances having left the instance buffer bound to GL_ARRAY_BUFFER, since
    // the attribute pointers set below take whichever buffer is bound there.
    void DrawBatches(const mat4& view, const mat4& proj, Stats& stats) {
        const LightSettings& light = RenderSettings::light;
        // Normalising a zero vector would give NaN and spoil all lit surfaces, so a missing
        // direction counts as straight down.
        vec3 dir = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : vec3(0, -1, 0);
        // The setting says which way the light travels; the shader wants the way back to it, in
        // view space.
        vec3 toLight = -glm::normalize(glm::mat3(view) * dir);
        const FogSettings& fog = RenderSettings::fog;
        // Uniform values belong to a program, so what is constant for the frame is set in both
        // variants.
        for (const SceneProgram& p : programs) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.uProj, 1, GL_FALSE, &proj[0][0]);
            glUniform3fv(p.uToLight, 1, &toLight[0]);
            glUniform3fv(p.uLightColor, 1, &light.color[0]);
            glUniform3fv(p.uAmbient, 1, &light.ambient[0]);
            glUniform3fv(p.uFogColor, 1, &fog.color[0]);
            if (p.uTex >= 0) glUniform1i(p.uTex, 0);
        }
        // The loop above leaves the textured program in use. This must name the same one, or the
        // first batch could skip a switch it needs.
        const SceneProgram* current = &programs[1];
        glActiveTexture(GL_TEXTURE0);
        const vec4 bendU = ViewCulling::BendUniform(RenderSettings::bend);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glCullFace(GL_BACK);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        bool blending = false;
        for (const Batch& b : batches) {
            // Happens once, as the transparent batches all come last. Depth writes stop but the
            // test stays on, so opaque geometry still hides transparent pieces while those do not
            // hide each other.
            if (b.transparent && !blending) {
                blending = true;
                glEnable(GL_BLEND);
                // Alpha has its own factors so that the target stays opaque: drawing 0.5 over 1
                // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75 and show up in
                // read-back pixels.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            // The first item speaks for the whole batch, because mesh, material and winding are
            // the same throughout.
            const DrawItem& d = (b.transparent ? transparent : opaque)[b.first];
            const Material& mat = *d.renderer->material;
            const SceneProgram* p = &programs[mat.texture ? 1 : 0];
            if (p != current) {
                current = p;
                glUseProgram(p->id);
            }
            glUniform4fv(p->uColor, 1, &mat.color[0]);
            glUniform3fv(p->uEmission, 1, &mat.emission[0]);
            glUniform1i(p->uLit, mat.unlit ? 0 : 1);
            // Zero strength switches the bend off without another shader variant.
            vec4 bu = mat.bend ? bendU : vec4(0.0f);
            glUniform4fv(p->uBend, 1, &bu[0]);
            glUniform3f(p->uFog, fog.start, fog.end, (fog.enabled && mat.fog) ? 1.0f : 0.0f);
            if (mat.texture) {
                glBindTexture(GL_TEXTURE_2D, textures.Get(mat.texture));
                // A bound sampler overrides the texture's own wrap and filter settings. Scene
                // textures repeat; the clamped samplers serve the UI.
                glBindSampler(0, Sampler(true, mat.texture->filterLinear));
            }
            if (mat.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            // Front faces are clockwise on screen because of the z flip in the projection, and a
            // mirrored matrix turns them round once more.
            glFrontFace(d.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(d.mesh->vao);
            // In bytes. An instance offset of 3 gives 3 * 48 = 144, and the three rows start at
            // 144, 160 and 176. The pointers are stored in the bound vertex array, so they are set
            // after binding it and again for each batch.
            size_t base = b.instanceOffset * stride;
            for (int r = 0; r < 3; ++r)
                glVertexAttribPointer(gl::kAttribInstanceRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                      (void*)(base + sizeof(float) * 4 * r));
            glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            stats.triangles += d.mesh->indexCount / 3 * static_cast<int>(b.count);
            stats.instances += static_cast<int>(b.count);
        }
        // Later drawing must not inherit the last batch's blending, culling or winding, and a
        // depth clear has no effect while depth writes are off.
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// The GL context must still be current here. The checks pass over whatever Init did not get to
// create; the samplers are generated together, so the first stands for all four.
GlRenderer::~GlRenderer() {
    for (auto& p : impl_->programs)
        if (p.id) glDeleteProgram(p.id);
    if (impl_->instanceBuffer) glDeleteBuffers(1, &impl_->instanceBuffer);
    if (impl_->samplers[0]) glDeleteSamplers(4, impl_->samplers);
}

// On failure ready stays false, which keeps Render away from the programs and buffers.
bool GlRenderer::Init(bool gles) {
    Impl& m = *impl_;
    m.gles = gles;
#if defined(__GLIBC__)
    // Mesa's software rasteriser allocates and frees large vertex buffers at every draw; with
    // glibc's defaults each of those is a fresh mapping, and the page faults cost more than
    // the vertex work itself (about half of a frame here). Keeping freed memory in the heap
    // removes them.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    // Both settings hold for the whole process: free memory at the top of the heap is given back
    // only beyond 512 MiB, and each growth asks for 64 MiB extra.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
    bool sceneOk = m.programs[0].Build(false, gles) && m.programs[1].Build(true, gles);
    bool uiOk = m.ui.Init(gles);
    if (!sceneOk || !uiOk) {
        LOGE("GL") << "renderer unavailable: shaders did not build";
        return false;
    }
    glGenBuffers(1, &m.instanceBuffer);
    glGenSamplers(4, m.samplers);
    // Indices 0 and 1 repeat, 2 and 3 clamp; even ones are linear, odd ones nearest.
    for (int i = 0; i < 4; ++i) {
        GLenum wrap = i < 2 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        GLenum filter = (i % 2 == 0) ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(m.samplers[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(m.samplers[i], GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(m.samplers[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(m.samplers[i], GL_TEXTURE_MAG_FILTER, filter);
    }

    // Warm-up: the driver builds its pixel code at the first draw with each state, so draw a
    // one-pixel triangle with every state a frame uses (opaque, transparent, UI), then clear.
    glViewport(0, 0, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto tri = std::make_shared<Mesh>();
    tri->vertices.resize(3);
    tri->vertices[0].position = {-1, -1, 1};
    tri->vertices[1].position = {1, -1, 1};
    tri->vertices[2].position = {0, 1, 1};
    tri->indices = {0, 1, 2};
    const gl::GpuMesh* g = m.meshes.Get(tri);
    // The top three rows of an identity matrix, laid out as UploadInstances writes them.
    float inst[kInstanceFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof inst, inst, GL_STREAM_DRAW);
    glBindVertexArray(g->vao);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(gl::kAttribInstanceRow0 + r, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 4 * r));
    // Built the same way as in Render. The triangle's z of 1 lies between the clip distances of
    // 0.1 and 10, so it is really drawn. Uniforms not set here are zero from linking, which means
    // no bend and no fog.
    mat4 proj = glm::perspective(1.0f, 1.0f, 0.1f, 10.0f) * glm::scale(mat4(1.0f), vec3(1, 1, -1));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.textures.White());
    glBindSampler(0, m.Sampler(true, true));
    glEnable(GL_DEPTH_TEST);
    for (const Impl::SceneProgram& p : m.programs) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uProj, 1, GL_FALSE, &proj[0][0]);
        glUniform4f(p.uColor, 1, 1, 1, 1);
        if (p.uTex >= 0) glUniform1i(p.uTex, 0);
        // Pass 0 is unlit and opaque, pass 1 lit and blended, for each of the two programs.
        for (int pass = 0; pass < 2; ++pass) {
            glUniform1i(p.uLit, pass);
            if (pass == 0) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        }
    }
    glBindVertexArray(0);
    // Pass 1 left depth writes off, and the final clear needs them on to reset the depth buffer.
    glDepthMask(GL_TRUE);
    m.ui.Warm(m.textures, m.Sampler(false, true));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Waits for the warm-up draws to complete, so that their cost falls here and not in the first
    // frame.
    glFinish();
    m.ready = true;
    return true;
}

// The drawable size is kept at 1 or more, for a window that reports nothing. The area is used as
// given, with y counted from the bottom as GL does.
void GlRenderer::SetTarget(int drawableWidth, int drawableHeight, const Letterbox& area) {
    drawableW_ = std::max(drawableWidth, 1);
    drawableH_ = std::max(drawableHeight, 1);
    area_ = area;
}

void GlRenderer::Finish() const { glFinish(); }

// Only queues the path; the next Render writes the file once its picture is complete.
void GlRenderer::RequestScreenshot(std::string path) { pendingShots_.push_back(std::move(path)); }

std::vector<uint8_t> GlRenderer::ReadGameArea(int& width, int& height) const {
    width = area_.width;
    height = area_.height;
    return ReadPixels(area_.x, area_.y, width, height);
}

// Returns RGBA bytes with the top row first. A negative size counts as zero, and an empty
// rectangle returns an empty vector without calling GL.
std::vector<uint8_t> GlRenderer::ReadPixels(int x, int y, int width, int height) const {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    if (bottomUp.empty()) return bottomUp;
    // No padding between rows, which the row arithmetic below depends on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, so with a height of 3 the rows 2, 1, 0 become 0, 1, 2.
    for (int r = 0; r < height; ++r)
        std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, topDown.data() + r * row);
    return topDown;
}

void GlRenderer::Render(World& world) {
    Impl& m = *impl_;
    stats_ = {};
    // Clears obey the scissor rectangle but not the viewport. It must be off here for the bars
    // around the game area to turn black, and on below so that the camera's colour stays inside
    // the area.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(area_.x, area_.y, area_.width, area_.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area_.x, area_.y, area_.width, area_.height);

    Camera* cam = Camera::Main();
    vec4 clear = cam ? cam->clearColor : vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // Colour only, as the depth of the whole target was cleared above.
    glClear(GL_COLOR_BUFFER_BIT);

    if (m.ready && cam && cam->gameObject()) {
        // View space keeps the game's axes (+z ahead); the z flip into GL's clip space is part of
        // the projection, which makes front faces come out clockwise on screen.
        Transform* ct = cam->transform();
        // The camera's scale is left out, so a scaled parent cannot distort the view, and the
        // light direction and mirror test can treat the view as a pure rotation and move.
        mat4 camWorld = glm::translate(mat4(1.0f), ct->position()) * glm::mat4_cast(ct->rotation());
        mat4 view = glm::inverse(camWorld);
        float aspect = static_cast<float>(area_.width) / std::max(area_.height, 1);
        // The projection breaks down at 0 and 180 degrees, at a near distance of zero, and where
        // near and far meet. The clamps here keep clear of these: near 0.3 with far 0 gives a far
        // distance of 0.303.
        float fovY = Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
        float nearClip = std::max(cam->nearClip, 1e-3f);
        float farClip = std::max(cam->farClip, nearClip * 1.01f);
        mat4 proj = glm::perspective(fovY, aspect, nearClip, farClip) * glm::scale(mat4(1.0f), vec3(1, 1, -1));
        // Filled from the clamped values, so culling and projection agree. A 90 degree field of
        // view gives a half-height of 1 per unit of depth, and the aspect ratio scales that to the
        // half-width.
        ViewFrustum frustum;
        frustum.tanHalfY = std::tan(fovY * 0.5f);
        frustum.tanHalfX = frustum.tanHalfY * aspect;
        frustum.nearClip = nearClip;
        frustum.farClip = farClip;

        m.Collect(view, frustum, stats_);
        m.BuildBatches();
        m.UploadInstances();
        m.DrawBatches(view, proj, stats_);
    }

    if (m.ready) stats_.drawCalls += m.ui.Draw(UiDrawList::Current(), m.textures, m.Sampler(false, true),
                                               m.Sampler(false, false));
    // Drawn last so that it lies on top of the game's UI. Its draw calls are left out of the
    // statistics.
    if (m.ready && overlay_) m.ui.Draw(*overlay_, m.textures, m.Sampler(false, true), m.Sampler(false, false));
    glDisable(GL_SCISSOR_TEST);

    // Purging the caches is spread out to once in 600 frames, about ten seconds at 60 frames a
    // second.
    if (++m.frames % 600 == 0) {
        m.meshes.Purge();
        m.textures.Purge();
    }
    // Comes after the UI and overlay so that both are in the picture. All waiting paths share one
    // read-back, which makes the CPU wait for the GPU.
    if (!pendingShots_.empty()) {
        int w = 0, h = 0;
        std::vector<uint8_t> px = ReadGameArea(w, h);
        for (const std::string& path : pendingShots_) PngWriter::Write(path, w, h, px);
        pendingShots_.clear();
    }
}

} // namespace engine
