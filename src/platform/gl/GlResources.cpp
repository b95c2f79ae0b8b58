/*
 * Turns shader sources into linked programs and keeps GL buffers and textures in step with the
 * meshes and textures in main memory. Both caches are keyed by the source's address and store a
 * weak owner and a version: Get uploads when either no longer matches, and Purge drops entries
 * whose source has been freed. The caches do not keep their sources alive, so without Purge the GL
 * objects of freed sources stay until the cache is destroyed. Uploading, purging and destroying
 * all need a current GL context.
 */
#include "platform/gl/GlResources.h"

#include <cstddef>
#include <vector>

#include "platform/core/Log.h"

namespace engine::gl {

namespace {

GLuint CompileStage(const char* name, GLenum stage, const char* source, bool gles) {
    // Desktop 3.30 and ES 3.00 read the same bodies; ES needs default precisions.
    const char* prefix = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
    // GLSL wants the version line ahead of all other code, so the prefix is the first of two
    // strings that GL joins. The null lengths tell GL that both are zero-terminated.
    const char* parts[] = {prefix, source};
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        LOGE("GL") << name << (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") << " shader: " << log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint CompileProgram(const char* name, const char* vs, const char* fs, bool gles) {
    GLuint v = CompileStage(name, GL_VERTEX_SHADER, vs, gles);
    GLuint f = CompileStage(name, GL_FRAGMENT_SHADER, fs, gles);
    // Both stages are compiled before this test, so a single run logs the errors of both.
    // Whichever stage succeeded is freed here.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Shaders that are still attached are only marked for deletion and go away with the program,
    // so nobody has to keep their names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        LOGE("GL") << name << " link: " << log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

MeshCache::~MeshCache() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

// The returned pointer lasts as long as the entry, because a growing unordered_map does not move
// its elements. Purge can end it, and a later Get may refresh the same GpuMesh in place.
const GpuMesh* MeshCache::Get(const MeshPtr& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    // The address may belong to a new mesh once the old one is freed: the weak owner tells.
    bool same = !g.owner.expired() && g.owner.lock() == mesh;
    if (same && g.version == mesh->version) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(kAttribNormal);
        glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(kAttribColor);
        glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
        glEnableVertexAttribArray(kAttribUv);
        glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
        // The rows advance once per instance, not once per vertex. Their slots are only enabled
        // here, so the drawing code must point them at a buffer before it draws.
        for (GLuint a = kAttribInstanceRow0; a <= kAttribInstanceLast; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // The index buffer binding is part of the vertex array's state, so the array has to be
        // bound first.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    // Indices past the vertex list would read outside the buffer on the GPU; such a mesh is
    // drawn without its broken triangles.
    std::vector<uint32_t> safe;
    const std::vector<uint32_t>* idx = &mesh->indices;
    const auto count = static_cast<uint32_t>(mesh->vertices.size());
    for (uint32_t i : mesh->indices) {
        if (i >= count) {
            LOGW("GL") << "mesh with an index past its " << count << " vertices; bad triangles dropped";
            // With 4 vertices, the indices 0 1 2 2 3 9 keep their first triangle and lose the
            // second, as 9 is out of range.
            for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
                if (mesh->indices[t] < count && mesh->indices[t + 1] < count && mesh->indices[t + 2] < count)
                    safe.insert(safe.end(), mesh->indices.begin() + t, mesh->indices.begin() + t + 3);
            idx = &safe;
            break;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh->vertices.size() * sizeof(Vertex), mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx->size() * sizeof(uint32_t), idx->data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Rounded down to whole triangles: 8 indices draw as 6.
    g.indexCount = static_cast<GLsizei>(idx->size() / 3 * 3);
    g.version = mesh->version;
    g.owner = mesh;
    return g.indexCount > 0 ? &g : nullptr;
}

void MeshCache::Purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    return white_;
}

GLuint TextureCache::Get(const TexturePtr& tex) {
    if (!tex) return White();
    Entry& e = textures_[tex.get()];
    bool same = !e.owner.expired() && e.owner.lock() == tex;
    // An entry without a GL texture never passes, so bad pixel data is checked again on each call.
    if (same && e.version == tex->version && e.id) return e.id;
    // Another texture at a reused address gets a warning of its own.
    if (!same) e.warned = false;
    e.owner = tex;
    e.version = tex->version;
    // Negative sizes count as 0 so that they cannot wrap to a huge size_t; a 2x2 texture needs 16
    // bytes.
    size_t need = static_cast<size_t>(std::max(tex->width, 0)) * std::max(tex->height, 0) * 4;
    if (tex->width <= 0 || tex->height <= 0 || tex->rgba.size() < need) {
        if (!e.warned)
            LOGW("GL") << "texture " << tex->width << "x" << tex->height << " has " << tex->rgba.size()
                       << " bytes of pixels; drawn white";
        e.warned = true;
        if (e.id) glDeleteTextures(1, &e.id);
        e.id = 0;
        return White();
    }
    if (!e.id) glGenTextures(1, &e.id);
    // An upload changes the binding of the active texture unit while a cache hit does not, so
    // callers must bind the returned name themselves.
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->rgba.data());
    return e.id;
}

void TextureCache::Purge() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
