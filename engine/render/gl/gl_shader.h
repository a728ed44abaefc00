#pragma once
// A linked GL program from a vertex and a fragment body (no #version line: ShaderHeader() is
// prepended). Compile and link failures throw GlShaderError naming the shader, the stage and
// the driver's log with the offending source lines.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

class GlShaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlShader {
 public:
  GlShader() = default;
  GlShader(std::string_view i_Name, std::string_view i_VertexBody, std::string_view i_FragmentBody);
  GlShader(GlShader&& o) noexcept;
  GlShader& operator=(GlShader&& o) noexcept;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  bool IsValid() const { return m_Program != 0; }
  GLuint Id() const { return m_Program; }
  const std::string& Name() const { return m_Name; }
  void Use() const;

  // -1 when the uniform is absent or optimised away (setting it is then a no-op).
  GLint Location(const char* i_Name) const;
  void Set(const char* i_Name, int i_Value) const;
  void Set(const char* i_Name, float i_Value) const;
  void Set(const char* i_Name, const glm::vec2& i_Value) const;
  void Set(const char* i_Name, const glm::vec3& i_Value) const;
  void Set(const char* i_Name, const glm::vec4& i_Value) const;
  void Set(const char* i_Name, const glm::mat3& i_Value) const;
  void Set(const char* i_Name, const glm::mat4& i_Value) const;

 private:
  void Release();
  GLuint m_Program = 0;
  uint64_t m_Generation = 0;
  std::string m_Name;
  mutable std::unordered_map<std::string, GLint> m_Locations;
};

}  // namespace engine::gl
