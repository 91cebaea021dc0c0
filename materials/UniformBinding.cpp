/*
 * Connects each uniform record to a named constant in a program's parameters. A semantic is first
 * resolved to a source: an engine auto constant, which OGRE refreshes by itself, or a window
 * constant, which is registered under the material and program type and written at draw time.
 * BindUniforms sends the remaining records to SetValue, which converts the stored value once and
 * writes it straight away. BindSemanticUniforms shares the semantic path but writes no values. The
 * parameters must be the ones currently on the pass, since attaching a program with a reset
 * discards earlier bindings.
 */
#include "materials/UniformBinding.h"

#include "VexaOgreAppGLTF/GLTFUtils.h"
#include "frame/EngineString.h"
#include "materials/ConstantWrites.h"
#include "materials/WindowConstants.h"
#include "records/AutoConstantBridge.h"

namespace {

using Params = Ogre::GpuProgramParameters;

// Where a uniform's semantic comes from on this engine.
struct SemanticSource {
    // The kind tells which of the two fields below counts; the other one just holds its default
    // and must not be read.
    enum Kind { None, EngineConstant, WindowConstantOfLibrary } kind = None;
    Params::AutoConstantType engineConstant = Params::ACT_WORLD_MATRIX;
    WindowConstant windowConstant = WindowConstant::NdcToWindow;
};

// The time constant runs through a cycle of this many seconds.
constexpr Ogre::Real kTimeCycleSeconds = 100.0f;

void BindSemantic(Params& params, const Ogre::String& name, const SemanticSource& source,
                  Ogre::ResourceHandle material, Ogre::GpuProgramType type, bool withTimeCycle)
{
    if (source.kind == SemanticSource::EngineConstant) {
        params.setNamedAutoConstant(name, source.engineConstant, 0);
        // The time constant needs a real-valued cycle length, so this second call replaces the
        // entry made above. With a cycle of 100, an elapsed time of 250 seconds reaches the shader
        // as 50.
        if (withTimeCycle && source.engineConstant == Params::ACT_TIME_0_X)
            params.setNamedAutoConstantReal(name, Params::ACT_TIME_0_X, kTimeCycleSeconds);
    } else if (source.kind == SemanticSource::WindowConstantOfLibrary) {
        // Passing false makes the lookup answer null for a missing name instead of throwing.
        // Without this test a uniform the program lacks would be registered and looked up again at
        // draw time.
        if (params._findNamedConstantDefinition(name, false))
            BindWindowConstant(material, type, name, source.windowConstant);
    }
}

void FloatsFromDoubles(const double* values, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(values[i]);
}

Ogre::Matrix3 Matrix3FromRows(const double* v)
{
    return Ogre::Matrix3(static_cast<Ogre::Real>(v[0]), static_cast<Ogre::Real>(v[1]), static_cast<Ogre::Real>(v[2]),
                         static_cast<Ogre::Real>(v[3]), static_cast<Ogre::Real>(v[4]), static_cast<Ogre::Real>(v[5]),
                         static_cast<Ogre::Real>(v[6]), static_cast<Ogre::Real>(v[7]), static_cast<Ogre::Real>(v[8]));
}

Ogre::Matrix4 Matrix4FromRows(const double* v)
{
    // The sixteen values are read row by row: row 1, column 2 comes from v[1 * 4 + 2], which is
    // v[6].
    Ogre::Matrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = static_cast<Ogre::Real>(v[r * 4 + c]);
    return m;
}

// The default covers a single float; SetValue calls this for the four float types only.
size_t FloatComponents(GLTFUtils::eQK_DataType type)
{
    switch (type) {
    case GLTFUtils::DT_FLOAT_VEC2: return 2;
    case GLTFUtils::DT_FLOAT_VEC3: return 3;
    case GLTFUtils::DT_FLOAT_VEC4: return 4;
    default: return 1;
    }
}

void SetValue(Params& params, const GLTFUtils::UniformsData& u)
{
    const Ogre::String name = ToEngine(u.name);
    // Four floats are enough for the largest vector type; matrices take their own path.
    float floats[4];
    switch (u.dataType) {
    case GLTFUtils::DT_INT:
    case GLTFUtils::DT_UNSIGNED_SHORT:
    // A sampler uniform holds the index of a texture unit, so it is written as an integer.
    case GLTFUtils::DT_SAMPLER_2D:
        WriteInt(params, name, u.value.i);
        break;
    case GLTFUtils::DT_FLOAT:
    case GLTFUtils::DT_FLOAT_VEC2:
    case GLTFUtils::DT_FLOAT_VEC3:
    case GLTFUtils::DT_FLOAT_VEC4: {
        const size_t count = FloatComponents(u.dataType);
        // The record stores doubles while the constants are single precision, so values are
        // narrowed before writing.
        FloatsFromDoubles(u.value.d, count, floats);
        WriteFloats(params, name, floats, count);
        break;
    }
    case GLTFUtils::DT_FLOAT_MAT3:
        WriteMatrix3(params, name, Matrix3FromRows(u.value.d));
        break;
    case GLTFUtils::DT_FLOAT_MAT4:
        WriteMatrix(params, name, Matrix4FromRows(u.value.d));
        break;
    default:
        break; // no type, or one without a value form
    }
}

bool IsEngineSuppliedSemantic(GLTFUtils::eQK_Semantic semantic)
{
    // Semantics that IsOgreSemantic accepts count as plain values here, so BindUniforms writes
    // what the record holds for them.
    return semantic != GLTFUtils::SEM_NONE && !GLTFUtils::IsOgreSemantic(semantic);
}

SemanticSource SourceOfSemantic(GLTFUtils::eQK_Semantic semantic, GLTFUtils::eQK_DataType dataType)
{
    SemanticSource source;
    const int number = GLTFUtils::SemanticEnumToAutoConstantType(semantic, dataType);
    // A negative number means the semantic has no constant for this data type; the source keeps
    // kind None and BindSemantic then does nothing.
    if (number < 0)
        return source;
    // The numbers are OGRE 1.8's; this engine numbers its constants
    // differently, so they are translated by name, never passed through.
    if (const auto engineConstant = EngineAutoConstantFor(number)) {
        // The engine's own constant takes precedence; the window constants are tried only when the
        // translation finds none. If neither knows the number, the kind stays None.
        source.kind = SemanticSource::EngineConstant;
        source.engineConstant = *engineConstant;
    } else if (const auto windowConstant = WindowConstantFor(number)) {
        source.kind = SemanticSource::WindowConstantOfLibrary;
        source.windowConstant = *windowConstant;
    }
    return source;
}

} // namespace

void BindUniforms(Params& params, const AcArray<GLTFUtils::UniformsData>& uniforms, Ogre::ResourceHandle material,
                  Ogre::GpuProgramType type)
{
    for (int i = 0; i < uniforms.length(); ++i) {
        const GLTFUtils::UniformsData& u = uniforms[i];
        // A semantic that resolves to no source is left unbound; it does not fall back to the
        // value in its record.
        if (IsEngineSuppliedSemantic(u.semantic))
            BindSemantic(params, ToEngine(u.name), SourceOfSemantic(u.semantic, u.dataType), material, type,
                         true);
        else
            SetValue(params, u);
    }
}

void BindSemanticUniforms(Params& params, const AcArray<GLTFUtils::UniformParam>& uniforms,
                          Ogre::ResourceHandle material, Ogre::GpuProgramType type)
{
    for (int i = 0; i < uniforms.length(); ++i) {
        const GLTFUtils::UniformParam& u = uniforms[i];
        const SemanticSource source = SourceOfSemantic(u.semantic, u.dataType);
        if (source.kind == SemanticSource::None)
            continue;
        // Set here because callers are not required to do it; otherwise OGRE throws when a
        // semantic names a uniform the program lacks.
        params.setIgnoreMissingParams(true);
        BindSemantic(params, ToEngine(u.name), source, material, type, false);
    }
}
