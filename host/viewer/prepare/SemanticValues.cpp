/*
 * Computes a uniform's value from a node's transforms and the camera. SemanticMatrix builds the
 * full 4 x 4 matrix for a semantic, and SemanticValue cuts it to the parameter's type and writes
 * it as a JSON array in glTF's column order. That is the order UniformRecord expects when it turns
 * the value into a record.
 */
#include "SemanticValues.h"

#include "gltf/Transforms.h"

namespace prepare {

namespace {

constexpr int kMat3 = 35675;
constexpr int kMat4 = 35676;

using gltf::Inverse;
using gltf::Multiply;
using gltf::Transposed;

} // namespace

gltf::Matrix SemanticMatrix(gltf::UniformSemantic semantic, const gltf::Matrix& local, const gltf::Matrix& world,
                            const ViewState& view)
{
    using S = gltf::UniformSemantic;
    const gltf::Matrix& v = view.view;
    const gltf::Matrix& p = view.projection;
    switch (semantic) {
    case S::Local: return local;
    case S::Model: return world;
    case S::View: return v;
    case S::Projection: return p;
    // In the combined matrices the world transform is the innermost factor, then the view, then
    // the projection. The inverses are taken of the finished product, so they undo the whole
    // chain.
    case S::ModelView: return Multiply(v, world);
    case S::ModelViewProjection: return Multiply(p, Multiply(v, world));
    case S::ModelInverse: return Inverse(world);
    case S::ViewInverse: return Inverse(v);
    case S::ProjectionInverse: return Inverse(p);
    case S::ModelViewInverse: return Inverse(Multiply(v, world));
    case S::ModelViewProjectionInverse: return Inverse(Multiply(p, Multiply(v, world)));
    case S::ModelInverseTranspose: return Transposed(Inverse(world));
    case S::ModelViewInverseTranspose: return Transposed(Inverse(Multiply(v, world)));
    default: return gltf::kIdentity;
    }
}

gltf::Json SemanticValue(gltf::UniformSemantic semantic, int type, const gltf::Matrix& local,
                         const gltf::Matrix& world, const ViewState& view)
{
    // The viewport is no matrix, so it has to be answered before the matrix test below turns it
    // away.
    if (semantic == gltf::UniformSemantic::Viewport)
        return gltf::Json::array({0.0, 0.0, view.width, view.height});
    // The null JSON holds no numbers, so UniformRecord would make zeros of it.
    if (!gltf::IsMatrixSemantic(semantic) || (type != kMat3 && type != kMat4))
        return gltf::Json();
    const gltf::Matrix m = SemanticMatrix(semantic, local, world, view);
    gltf::Json out = gltf::Json::array();
    const int side = type == kMat3 ? 3 : 4;
    // The stride stays 4 even for a mat3, since the source is always 4 x 4: a mat3 takes elements
    // 0 1 2, 4 5 6 and 8 9 10.
    for (int column = 0; column < side; ++column)
        for (int row = 0; row < side; ++row)
            out.push_back(m[static_cast<size_t>(column * 4 + row)]);
    return out;
}

} // namespace prepare
