#!/usr/bin/env python3
"""Writes the glTF loader's seed corpus (fuzz/corpus/fuzz_gltf/): small .gltf and
.glb models that between them reach every collection the loader reads,
each kind of URI, both containers and the extensions it knows. Run it again
after changing a seed; the output is committed."""
import base64
import json
import pathlib
import shutil
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "corpus" / "fuzz_gltf"
ROOT = pathlib.Path(__file__).resolve().parent.parent.parent

# glTF 2.0 files kept elsewhere in the repository, copied in as they are:
# the 2.0 reader (materials, skins, morph targets, texture sets, Draco and
# meshopt, embedded images) starts from real files, not from 1.0 mutations.
GLTF2_FILES = [
    "tests/data/realfiles2/BoxTextured.gltf",
    "tests/data/realfiles2/BoxVertexColors.gltf",
    "tests/data/realfiles2/RiggedSimple.gltf",
    "examples/fixtures/gltf2-morph-quad.gltf",
    "examples/fixtures/gltf2-skinned-strip.gltf",
    "examples/fixtures/gltf2-spot-light.gltf",
    "examples/fixtures/gltf2-texcoord-sets.gltf",
    "examples/alpha-modes.gltf",
    "examples/compressed-spheres.glb",
]

VERTEX = ("precision highp float;\nuniform mat4 u_mv;\nuniform mat4 u_p;\nattribute vec3 a_position;\n"
          "void main() { gl_Position = u_p * u_mv * vec4(a_position, 1.0); }\n")
FRAGMENT = "precision highp float;\nuniform vec4 u_colour;\nvoid main() { gl_FragColor = u_colour; }\n"


def data_uri(data, mime="application/octet-stream"):
    return "data:%s;base64,%s" % (mime, base64.b64encode(data).decode())


def triangle_bytes():
    return struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack("<3H", 0, 1, 2)


def technique():
    return {
        "program": "program0",
        "parameters": {
            "position": {"type": 35665, "semantic": "POSITION"},
            "mv": {"type": 35676, "semantic": "MODELVIEW"},
            "p": {"type": 35676, "semantic": "PROJECTION"},
            "colour": {"type": 35666, "value": [1, 0, 0, 1]},
            "diffuse": {"type": 35678},
            "light": {"type": 35676, "semantic": "MODELVIEW", "node": "child"},
            "inverse": {"type": 35675, "semantic": "MODELINVERSETRANSPOSE"},
            "viewport": {"type": 35666, "semantic": "VIEWPORT"},
        },
        "attributes": {"a_position": "position"},
        "uniforms": {"u_mv": "mv", "u_p": "p", "u_colour": "colour", "u_light": "light", "u_inverse": "inverse",
                     "u_viewport": "viewport"},
        "states": {
            "enable": [2884, 2929, 3042],
            "disable": [32926],
            "functions": {
                "blendEquationSeparate": [32774, 32774],
                "blendFuncSeparate": [770, 771, 1, 0],
                "cullFace": [1029],
                "depthFunc": [515],
                "depthMask": [False],
                "frontFace": [2305],
                "lineWidth": [1],
                "polygonOffset": [1, 1],
                "depthRange": [0, 1],
                "blendColor": [0, 0, 0, 0],
                "scissor": [0, 0, 8, 8],
            },
        },
    }


def triangle_model(buffer_uri, shader_uris, image_uri=None):
    model = {
        "asset": {"version": "1.0"},
        "buffers": {"buffer0": {"uri": buffer_uri, "byteLength": 42}},
        "bufferViews": {
            "positions": {"buffer": "buffer0", "byteOffset": 0, "byteLength": 36, "target": 34962},
            "indices": {"buffer": "buffer0", "byteOffset": 36, "byteLength": 6, "target": 34963},
        },
        "accessors": {
            "position": {"bufferView": "positions", "byteOffset": 0, "byteStride": 12, "componentType": 5126,
                         "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
            "index": {"bufferView": "indices", "componentType": 5123, "count": 3, "type": "SCALAR"},
        },
        "shaders": {
            "vs": {"type": 35633, "uri": shader_uris[0]},
            "fs": {"type": 35632, "uri": shader_uris[1]},
        },
        "programs": {"program0": {"attributes": ["a_position"], "vertexShader": "vs", "fragmentShader": "fs"}},
        "techniques": {"technique0": technique()},
        "materials": {"red": {"name": "Red", "technique": "technique0", "values": {"colour": [1, 0, 0, 1]}}},
        "meshes": {"triangle": {"name": "Triangle", "primitives": [
            {"attributes": {"POSITION": "position"}, "indices": "index", "material": "red", "mode": 4}]}},
        "nodes": {
            "root": {"children": ["child"], "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]},
            "child": {"meshes": ["triangle"], "translation": [1, 2, 3], "rotation": [0, 0, 0.7071, 0.7071],
                      "scale": [2, 2, 2], "camera": "camera0"},
        },
        "cameras": {"camera0": {"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1, "zfar": 100}}},
        "scenes": {"scene0": {"nodes": ["root"]}},
        "scene": "scene0",
    }
    if image_uri:
        model["images"] = {"image0": {"uri": image_uri}}
        model["samplers"] = {"sampler0": {"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 33071}}
        model["textures"] = {"texture0": {"source": "image0", "sampler": "sampler0"}}
        model["materials"]["red"]["values"]["diffuse"] = "texture0"
    return model


# A 1 x 1 grey PNG: the loader keeps image bytes as they are.
PNG = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==")


def common_material_model():
    model = triangle_model(data_uri(triangle_bytes()), (data_uri(VERTEX.encode()), data_uri(FRAGMENT.encode())))
    del model["techniques"], model["programs"], model["shaders"]
    model["extensionsUsed"] = ["KHR_materials_common", "CESIUM_RTC"]
    model["extensions"] = {"CESIUM_RTC": {"center": [1000, 2000, 3000]}}
    model["materials"] = {"red": {"extensions": {"KHR_materials_common": {
        "technique": "BLINN", "values": {"diffuse": [1, 0, 0, 1], "shininess": 10}}}}}
    model["nodes"]["child"].pop("camera")
    model["cameras"] = {"ortho": {"type": "orthographic", "orthographic": {"xmag": 1, "ymag": 1, "znear": 0.1,
                                                                         "zfar": 10}}}
    return model


def interleaved_model():
    # Position, normal and a byte colour interleaved: 28 bytes per vertex.
    data = b""
    for p in ((0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)):
        data += struct.pack("<3f3f4B", *p, 0, 0, 1, 255, 128, 0, 255)
    data += struct.pack("<6B", 0, 1, 2, 2, 1, 3)
    model = {
        "asset": {"version": 1.0},
        "buffers": {"b": {"uri": data_uri(data)}},
        "bufferViews": {"v": {"buffer": "b", "byteLength": 112, "byteStride": 28},
                        "i": {"buffer": "b", "byteOffset": 112, "byteLength": 6}},
        "accessors": {
            "p": {"bufferView": "v", "componentType": 5126, "count": 4, "type": "VEC3"},
            "n": {"bufferView": "v", "byteOffset": 12, "componentType": 5126, "count": 4, "type": "VEC3"},
            "c": {"bufferView": "v", "byteOffset": 24, "componentType": 5121, "count": 4, "type": "VEC4"},
            "s": {"bufferView": "v", "byteOffset": 0, "byteStride": 28, "componentType": 5122, "count": 4,
                  "type": "VEC2"},
            "m": {"bufferView": "v", "byteStride": 64, "componentType": 5126, "count": 1, "type": "MAT4"},
            "t": {"bufferView": "v", "componentType": 5126, "count": 4, "type": "SCALAR"},
            "i": {"bufferView": "i", "componentType": 5121, "count": 6, "type": "SCALAR"},
        },
        "materials": {"plain": {"values": {"diffuse": [0.5, 0.5, 0.5, 1]}}},
        "meshes": {"quad": {"primitives": [
            {"attributes": {"POSITION": "p", "NORMAL": "n", "COLOR": "c"}, "indices": "i", "material": "plain"},
            {"attributes": {"POSITION": "p"}, "mode": 0}]}},
        "nodes": {"a": {"meshes": ["quad"], "jointName": "j"},
                  "b": {"meshes": ["quad"], "children": ["a"], "skin": "y", "skeletons": ["a"]}},
        "animations": {"x": {
            "parameters": {"TIME": "t", "translation": "p", "rotation": "c"},
            "samplers": {"move": {"input": "TIME", "output": "translation"},
                         "turn": {"input": "TIME", "output": "rotation", "interpolation": "STEP"}},
            "channels": [{"sampler": "move", "target": {"id": "a", "path": "translation"}},
                         {"sampler": "turn", "target": {"id": "b", "path": "rotation"}}]}},
        "skins": {"y": {"inverseBindMatrices": "m", "jointNames": ["j"], "bindShapeMatrix": [
            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}},
    }
    return model


def glb(model, body):
    content = json.dumps(model, separators=(",", ":")).encode()
    content += b" " * (-len(content) % 4)
    length = 20 + len(content) + len(body)
    return b"glTF" + struct.pack("<4I", 1, length, len(content), 0) + content + body


def binary_model():
    vertex, fragment = VERTEX.encode(), FRAGMENT.encode()
    body = triangle_bytes() + b"\0\0" + vertex + fragment + PNG
    model = triangle_model("data:,", ("data:,", "data:,"), image_uri="data:,")
    model["extensionsUsed"] = ["KHR_binary_glTF"]
    model["buffers"] = {"binary_glTF": {"byteLength": len(body), "type": "arraybuffer"}}
    model["bufferViews"]["positions"]["buffer"] = "binary_glTF"
    model["bufferViews"]["indices"]["buffer"] = "binary_glTF"
    at = 44
    model["bufferViews"]["vsView"] = {"buffer": "binary_glTF", "byteOffset": at, "byteLength": len(vertex)}
    at += len(vertex)
    model["bufferViews"]["fsView"] = {"buffer": "binary_glTF", "byteOffset": at, "byteLength": len(fragment)}
    at += len(fragment)
    model["bufferViews"]["imageView"] = {"buffer": "binary_glTF", "byteOffset": at, "byteLength": len(PNG)}
    for shader, view in (("vs", "vsView"), ("fs", "fsView")):
        model["shaders"][shader] = {"type": model["shaders"][shader]["type"], "uri": "data:,",
                                    "extensions": {"KHR_binary_glTF": {"bufferView": view}}}
    model["images"]["image0"] = {"uri": "data:,", "extensions": {"KHR_binary_glTF": {
        "bufferView": "imageView", "mimeType": "image/png", "width": 1, "height": 1}}}
    return glb(model, body)


def nodes_model(count, node, roots=None):
    """`count` nodes, node(i) giving each one's members; a scene of `roots` when given."""
    model = {"asset": {"version": "1.0"}, "nodes": {"n%d" % i: node(i) for i in range(count)}}
    if roots is not None:
        model.update({"scene": "s", "scenes": {"s": {"nodes": roots}}})
    return model


def graph_seeds():
    """Graph shapes that recursive or naive walks cannot take: a deep chain, a
    wide scene, children named twice at every level, a long cycle, and JSON
    nested deeper than the loader allows."""
    return {
        "deep-chain.gltf": nodes_model(10000, lambda i: {"children": ["n%d" % (i + 1)]} if i < 9999 else {}, ["n0"]),
        "wide.gltf": nodes_model(10000, lambda i: {}),
        "doubled-children.gltf": nodes_model(41, lambda i: {"children": ["n%d" % (i + 1)] * 2} if i < 40 else {},
                                             ["n0"]),
        "long-cycle.gltf": nodes_model(5000, lambda i: {"children": ["n%d" % ((i + 1) % 5000)]}),
        "deep-json.gltf": ('{"asset": {"version": "1.0"}, "extras": ' + "[" * 600 + "]" * 600 + "}").encode(),
    }


def extreme_numbers_model(base):
    """The triangle with numbers beyond what the engine's types hold."""
    model = json.loads(json.dumps(base))
    model["nodes"]["child"]["scale"] = [1e300, 1, 1]
    model["materials"]["red"]["values"]["shininess"] = 1e300
    model["techniques"]["technique0"]["parameters"]["count"] = {"type": 5124, "value": 1e300}
    return model


def write(name, data):
    if isinstance(data, dict):
        compact = len(data.get("nodes", {})) > 100
        data = json.dumps(data, indent=None if compact else 1, separators=(",", ":") if compact else None).encode()
    (OUT / name).write_bytes(data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("minimal.gltf", {"asset": {"version": "1.0"}})
    write("triangle.gltf", triangle_model(
        data_uri(triangle_bytes()),
        (data_uri(VERTEX.encode(), "text/plain"), data_uri(FRAGMENT.encode(), "text/plain")),
        image_uri=data_uri(PNG, "image/png")))
    write("external-uris.gltf", triangle_model("triangle.bin", ("shaders/a%20b.glsl", "shaders/../shaders/./a%20b.glsl"),
                                               image_uri="image.png"))
    write("common-material.gltf", common_material_model())
    write("interleaved.gltf", interleaved_model())
    write("triangle.glb", binary_model())
    for name, model in graph_seeds().items():
        write(name, model)
    write("extreme-numbers.gltf", extreme_numbers_model(triangle_model(
        data_uri(triangle_bytes()),
        (data_uri(VERTEX.encode(), "text/plain"), data_uri(FRAGMENT.encode(), "text/plain")))))
    for path in GLTF2_FILES:
        shutil.copyfile(ROOT / path, OUT / ("gltf2-" + pathlib.Path(path).name.replace("gltf2-", "")))


if __name__ == "__main__":
    main()
