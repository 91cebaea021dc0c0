// The built-ins of the client that most tiles of the glTF 1.0 era were
// written for: their technique shaders use its `czm_` uniforms and functions
// without declaring them, since that client put its own declarations in
// front of every shader. The viewer, as the host, declares the ones those
// tiles use and provides their values or bodies; a shader gets only the
// declarations of names it uses and does not declare itself.
#pragma once

#include <string>
#include <vector>

namespace tiles {

// The prefix of the client's built-in names.
constexpr const char* kProducerPrefix = "czm_";

// The uniform the host binds for the sun's built-ins: the direction the
// viewer's light "SunLight" shines in, in eye space, from the engine.
constexpr const char* kSunLightUniform = "vx_sunLightEC";
constexpr const char* kSunLightSemantic = "OGRELIGHTPOS";

struct ProducerBuiltin {
    const char* name;
    const char* kind;        // "uniform" or "function", for the listing in the docs
    const char* declaration; // GLSL ES 1.00, placed before the shader's own code
    bool sunLight;           // reads the host's sun-light uniform
};

// Every built-in the host provides, in the order the declarations are placed.
const std::vector<ProducerBuiltin>& ProducerBuiltins();

struct DialectText {
    std::string text;      // the shader with the declarations it needs
    bool sunLight = false; // the shader now reads kSunLightUniform
    std::string unknown;   // the first `czm_` name it uses undeclared that the host does not provide
};

// The shader text with the declarations of the built-ins it uses
// undeclared, placed after its leading #version and #extension lines; a
// #line directive keeps the file's own line numbers in the compiler's log.
// The text is unchanged when it uses none.
DialectText DeclareProducerBuiltins(const std::string& text);

} // namespace tiles
