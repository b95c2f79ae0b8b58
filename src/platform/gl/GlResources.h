#pragma once
// GPU copies of the game's meshes and textures, made on first use and refreshed when the
// source's version changes. Internal to the GL back end (includes GL headers).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"

namespace engine::gl {

// Compiles a program from sources written in the subset shared by GLSL 3.30 and GLSL ES 3.00;
// the version line is put in front here. Returns 0 (logged with the compiler's message) on
// failure.
GLuint CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource, bool gles);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
};

// Vertex attribute slots shared by the scene shader and the mesh layout.
enum AttribSlot : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribColor = 2,
    kAttribUv = 3,
    kAttribInstanceRow0 = 4,   // model-view rows 0..2 (vec4 each)
    kAttribInstanceLast = 6,
};

class MeshCache {
public:
    ~MeshCache();
    // The GPU copy of `mesh`, uploaded now if new or changed; nullptr for an empty mesh.
    const GpuMesh* Get(const MeshPtr& mesh);
    // Frees copies whose mesh is gone.
    void Purge();

private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

class TextureCache {
public:
    ~TextureCache();
    // The GL texture for `tex` (uploaded on first use or change); a white texel for null or a
    // texture whose pixels do not match its size (logged once).
    GLuint Get(const TexturePtr& tex);
    GLuint White();
    void Purge();

private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture> owner;
        bool warned = false;
    };
    std::unordered_map<const Texture*, Entry> textures_;
    GLuint white_ = 0;
};

} // namespace engine::gl
