/*
 * Builds an OpenGL program from a vertex and a fragment body and sets its uniforms by name. The
 * constructor compiles both stages, links them and throws GlShaderError with the driver log if a
 * step fails. The object owns the program name, and moving hands it over. It also keeps the
 * context generation it was made in, which decides whether the name may still be deleted. Uniform
 * locations are looked up on first use and cached.
 */
#include "engine/render/gl/gl_shader.h"

#include "engine/render/gl/gl_context.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <sstream>
#include <vector>

namespace engine::gl {

namespace {

// The driver log followed by the numbered source, so "0:12(3): error" can be read in place.
std::string Describe(const std::string& i_Source, const std::string& i_Log) {
  std::string out = i_Log;
  std::istringstream lines(i_Source);
  std::string line;
  int number = 1;
  out += "\n--- source ---\n";
  while (std::getline(lines, line)) out += fmt::format("{:4} | {}\n", number++, line);
  return out;
}

GLuint Compile(std::string_view i_Name, GLenum i_Stage, std::string_view i_Body) {
  std::string source = std::string(ShaderHeader()) + "#line 1\n" + std::string(i_Body);
  GLuint shader = glCreateShader(i_Stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one byte even when the driver reports length 0. Passing log.c_str() on drops
    // the trailing NULs.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw GlShaderError(fmt::format("shader '{}': {} stage does not compile:\n{}", i_Name,
                                    i_Stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                    Describe(std::string(i_Body), log.c_str())));
  }
  return shader;
}

}  // namespace

GlShader::GlShader(std::string_view i_Name, std::string_view i_VertexBody, std::string_view i_FragmentBody)
    : m_Name(i_Name) {
  if (!HasContext()) throw GlShaderError(fmt::format("shader '{}': no GL context", i_Name));
  GLuint vs = Compile(i_Name, GL_VERTEX_SHADER, i_VertexBody);
  GLuint fs = 0;
  // If the fragment stage throws, the vertex shader has no other owner and must be deleted here.
  try {
    fs = Compile(i_Name, GL_FRAGMENT_SHADER, i_FragmentBody);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  m_Program = glCreateProgram();
  m_Generation = ContextGeneration();
  glAttachShader(m_Program, vs);
  glAttachShader(m_Program, fs);
  glLinkProgram(m_Program);
  // A deleted shader lives on while attached, so both are detached first. The linked program no
  // longer needs them.
  glDetachShader(m_Program, vs);
  glDetachShader(m_Program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(m_Program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(m_Program, length, nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program is freed here, after
    // its log has been read.
    Release();
    throw GlShaderError(fmt::format("shader '{}': program does not link:\n{}", i_Name, log.c_str()));
  }
}

GlShader::GlShader(GlShader&& o) noexcept
    : m_Program(o.m_Program), m_Generation(o.m_Generation), m_Name(std::move(o.m_Name)),
      m_Locations(std::move(o.m_Locations)) {
  // With 0 left behind, the source's Release deletes nothing.
  o.m_Program = 0;
}

GlShader& GlShader::operator=(GlShader&& o) noexcept {
  if (this != &o) {
    Release();
    m_Program = o.m_Program;
    m_Generation = o.m_Generation;
    m_Name = std::move(o.m_Name);
    m_Locations = std::move(o.m_Locations);
    o.m_Program = 0;
  }
  return *this;
}

GlShader::~GlShader() { Release(); }

void GlShader::Release() {
  // After a context change the old number could name another object, so it is only forgotten, not
  // deleted.
  if (m_Program != 0 && m_Generation == ContextGeneration()) glDeleteProgram(m_Program);
  m_Program = 0;
  m_Locations.clear();
}

void GlShader::Use() const { glUseProgram(m_Program); }

GLint GlShader::Location(const char* i_Name) const {
  auto it = m_Locations.find(i_Name);
  if (it != m_Locations.end()) return it->second;
  // A missing uniform gives -1, which is cached too. GL silently ignores writes to location -1.
  GLint location = m_Program ? glGetUniformLocation(m_Program, i_Name) : -1;
  m_Locations.emplace(i_Name, location);
  return location;
}

// Setters act on the program in use (call Use() first), as GLES 3.0 has no glProgramUniform.
void GlShader::Set(const char* i_Name, int i_Value) const { glUniform1i(Location(i_Name), i_Value); }
void GlShader::Set(const char* i_Name, float i_Value) const { glUniform1f(Location(i_Name), i_Value); }
void GlShader::Set(const char* i_Name, const glm::vec2& i_Value) const {
  glUniform2fv(Location(i_Name), 1, glm::value_ptr(i_Value));
}
void GlShader::Set(const char* i_Name, const glm::vec3& i_Value) const {
  glUniform3fv(Location(i_Name), 1, glm::value_ptr(i_Value));
}
void GlShader::Set(const char* i_Name, const glm::vec4& i_Value) const {
  glUniform4fv(Location(i_Name), 1, glm::value_ptr(i_Value));
}
void GlShader::Set(const char* i_Name, const glm::mat3& i_Value) const {
  // GL_FALSE means no transpose, as glm stores matrices by column like GL.
  glUniformMatrix3fv(Location(i_Name), 1, GL_FALSE, glm::value_ptr(i_Value));
}
void GlShader::Set(const char* i_Name, const glm::mat4& i_Value) const {
  glUniformMatrix4fv(Location(i_Name), 1, GL_FALSE, glm::value_ptr(i_Value));
}

}  // namespace engine::gl
