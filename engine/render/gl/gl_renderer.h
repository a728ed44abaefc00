#pragma once
// The OpenGL 3.3 backend of the renderer (shaders in the GLES 3.0 subset): a shadow pass for
// the sun, instanced lit meshes, a sky gradient, blended meshes, particles and trails. Needs the
// window's context to be current while it draws.
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <memory>

namespace engine::gl {

class GlRenderer;

std::unique_ptr<RenderBackend> MakeGlRenderBackend();

// The GL texture behind an engine texture, uploaded on first use: what the interface binds to
// draw a texture or a camera's render texture. 0 when there is no context or a render texture
// has not been drawn yet.
GLuint TextureName(const Texture& i_Texture);

}  // namespace engine::gl
