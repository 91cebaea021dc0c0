/*
 * Assembles the vertex program texts for the full-screen quad. The public builders choose by
 * language, and the two GLSL cases share one text. Each variant derives its texture coordinate
 * from the signs of the corner's position, so the quad's size does not matter, only that its
 * corners lie in the four quadrants around the origin.
 */
#include "postprocess/QuadVertexSource.h"

namespace {

CString GlslQuadVertexSource()
{
    CString text;
    text += "varying vec2 v_textureCoordinates; \n";
    text += "void main(void) \n";
    text += "{ \n";
    // ftransform uses the built-in matrices, which is why this text declares no u_worldViewProj.
    text += "\tgl_Position = ftransform(); \n";
    text += "\tvec2 inPos = sign(gl_Vertex.xy); \n";
    // Corner (-1, 1) becomes (-1, -1), then (0, 0); corner (1, -1) becomes (1, 1). A corner on an
    // axis would give 0.5 there, since sign(0) is 0.
    text += "\tv_textureCoordinates = (vec2(inPos.x, -inPos.y) + 1.0)/2.0; \n";
    text += "} \n";
    return text;
}

CString HlslQuadVertexSource()
{
    CString text;
    text += "float4x4 u_worldViewProj; \n";
    text += "struct VS_INPUT \n";
    text += "{ \n";
    text += "\tfloat4 position:  POSITION; \n";
    text += "}; \n";
    text += "struct VS_OUTPUT \n";
    text += "{ \n";
    text += "\tfloat4 oPosition: POSITION; \n";
    text += "\tfloat2 oUv:TEXCOORD0; \n";
    text += "}; \n";
    text += "VS_OUTPUT VS(VS_INPUT input) \n";
    text += "{ \n";
    // The zero cast gives every output member a value before the real ones are written.
    text += "\tVS_OUTPUT Out = (VS_OUTPUT)0; \n";
    text += "\tOut.oPosition = mul(u_worldViewProj, input.position); \n";
    text += "\tfloat2 inPos = sign(input.position.xy); \n";
    text += "\tOut.oUv = (float2(inPos.x, -inPos.y) + 1.0)/2.0; \n";
    text += "\treturn Out; \n";
    text += "}; \n";
    return text;
}

CString HlslQuadVertexSourceWithFragCoord()
{
    CString text;
    text += "float4x4 u_worldViewProj; \n";
    text += "struct VS_INPUT \n";
    text += "{ \n";
    text += "\tfloat4 position:  POSITION; \n";
    text += "}; \n";
    text += "struct VS_OUTPUT \n";
    text += "{ \n";
    text += "\tfloat4 oPosition: POSITION; \n";
    text += "\tfloat2 oUv:TEXCOORD0; \n";
    // A fragment program cannot read the POSITION output in older shader models, so the position
    // travels in a texture coordinate set of its own.
    text += "\tfloat4 oFragCoord:TEXCOORD1; \n";
    text += "}; \n";
    text += "VS_OUTPUT VS(VS_INPUT input) \n";
    text += "{ \n";
    text += "\tVS_OUTPUT Out = (VS_OUTPUT)0; \n";
    text += "\tOut.oPosition = mul(u_worldViewProj, input.position); \n";
    text += "\tfloat4 projectedPosition = Out.oPosition; \n";
    text += "\tfloat4 normalizedPosition = projectedPosition / projectedPosition.w; \n";
    text += "\tfloat4x4 ndcBiasMatrix = float4x4( 0.5, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0,0.0, 0.0, 0.5, 0.0,0.5, 0.5, 0.5, 1.0 ); \n";
    text += "\tfloat4 ndcPosition = mul(ndcBiasMatrix, normalizedPosition); \n";
    text += "\tOut.oFragCoord = ndcPosition; \n";
    text += "\tfloat2 inPos = sign(input.position.xy); \n";
    text += "\tOut.oUv = (float2(inPos.x, -inPos.y) + 1.0)/2.0; \n";
    text += "\treturn Out; \n";
    text += "}; \n";
    return text;
}

} // namespace

CString BuildQuadVertexSource(bool glsl)
{
    return glsl ? GlslQuadVertexSource() : HlslQuadVertexSource();
}

CString BuildQuadVertexSourceWithFragCoord(bool glsl)
{
    // GLSL reads gl_FragCoord in the fragment program, so its vertex text is the plain one.
    return glsl ? GlslQuadVertexSource() : HlslQuadVertexSourceWithFragCoord();
}
