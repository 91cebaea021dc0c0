// Imports a file with assimp and nothing else: the reference the loading
// benchmark holds the viewer against. Prints what it read.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_assimp_import FILE\n");
        return 1;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    if (!scene) {
        std::fprintf(stderr, "assimp: %s\n", importer.GetErrorString());
        return 2;
    }
    unsigned long faces = 0;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m)
        faces += scene->mMeshes[m]->mNumFaces;
    std::printf("meshes %u faces %lu\n", scene->mNumMeshes, faces);
    return 0;
}
