#!/usr/bin/env python3
"""Writes seeds of hostile input into the glTF, tile and tileset corpora
(fuzz/corpus/): small files that once aborted on a number, read past a
container, or decoded to far more than they read. Each is a smaller copy of
a case in tests/viewer/test_hostile_*.cpp, so that mutation starts next to
each refusal. Run it again after changing a seed; the output is committed."""
import base64
import gzip
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
TILESET = ROOT / "examples" / "tileset"
NAN = struct.pack("<f", float("nan"))


def data_uri(data):
    return "data:application/octet-stream;base64," + base64.b64encode(data).decode()


def padded(data, fill=b" "):
    return data + fill * (-len(data) % 8)


class Tile:
    """A tile of the current layout split into its tables, and joined again."""

    def __init__(self, name):
        data = (TILESET / name).read_bytes()
        self.magic = data[:4]
        header = 32 if self.magic == b"i3dm" else 28
        lengths = struct.unpack("<6I", data[4:28])
        self.extra = data[28:header]
        at = header
        parts = []
        for length in lengths[2:]:
            parts.append(data[at:at + length])
            at += length
        self.feature_json, self.feature_body, self.batch_json, self.batch_body = parts
        self.rest = data[at:lengths[1]]

    def bytes(self):
        def text(part):
            return padded(part if isinstance(part, bytes) else json.dumps(part).encode())
        tables = [text(self.feature_json), padded(self.feature_body, b"\0"), text(self.batch_json),
                  padded(self.batch_body, b"\0")]
        header = 28 + len(self.extra)
        total = header + sum(len(t) for t in tables) + len(self.rest)
        return (self.magic + struct.pack("<6I", 1, total, *[len(t) for t in tables]) + self.extra +
                b"".join(tables) + self.rest)


def triangle_glb2(bin_length_lie=0):
    body = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    document = {"asset": {"version": "2.0"}, "buffers": [{"byteLength": len(body)}],
                "bufferViews": [{"buffer": 0, "byteLength": len(body)}],
                "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                               "min": [0, 0, 0], "max": [1, 1, 0]}],
                "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
                "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0}
    text = json.dumps(document).encode()
    text += b" " * (-len(text) % 4)
    chunks = struct.pack("<2I", len(text), 0x4E4F534A) + text + struct.pack("<2I", len(body) + bin_length_lie,
                                                                            0x004E4942) + body
    return b"glTF" + struct.pack("<2I", 2, 12 + len(chunks)) + chunks


def shared_accessors(vertices, primitives, attributes=None):
    primitive = {"attributes": dict({"POSITION": 0, "NORMAL": 1}, **(attributes or {}))}
    return {"asset": {"version": "2.0"},
            "accessors": [{"componentType": 5126, "count": vertices, "type": "VEC3", "min": [0, 0, 0],
                           "max": [0, 0, 0]},
                          {"componentType": 5126, "count": vertices, "type": "VEC3"}],
            "meshes": [{"primitives": [primitive] * primitives}],
            "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0}


def gltf_seeds():
    meshopt = shared_accessors(3, 1)
    meshopt["extensionsUsed"] = ["EXT_meshopt_compression"]
    meshopt["buffers"] = [{"byteLength": 4, "uri": data_uri(bytes(4))}]
    meshopt["bufferViews"] = [{"buffer": 0, "byteLength": 4, "extensions": {"EXT_meshopt_compression": {
        "buffer": 0, "byteLength": 4, "byteStride": 16, "count": 4000000, "mode": "ATTRIBUTES"}}}] * 64
    nul_uri = {"asset": {"version": "1.0"}, "buffers": {"b": {"uri": "a\u0000b/../../x.bin", "byteLength": 4}}}
    tree = '{"asset":{"version":"1.0"},"extras":[' + ",".join(["[]"] * 100000) + "]}"
    return {
        "hostile-bin-chunk.glb": triangle_glb2(8),
        "hostile-nul-uri.gltf": json.dumps(nul_uri).encode(),
        "hostile-zero-fill.gltf": json.dumps(shared_accessors(4000000, 1)).encode(),
        "hostile-shared-accessor.gltf": json.dumps(shared_accessors(3000, 200)).encode(),
        "hostile-texcoords.gltf": json.dumps(shared_accessors(300, 1, {"TEXCOORD_%d" % s: 0 for s in range(1000)})).encode(),
        "hostile-meshopt.gltf": json.dumps(meshopt).encode(),
        "hostile-json-tree.gltf": tree.encode(),
    }


def tile_seeds():
    seeds = {}
    city = Tile("city.b3dm")
    city.feature_json = dict(json.loads(city.feature_json), RTC_CENTER={"byteOffset": 0})
    city.feature_body = NAN * 3
    seeds["hostile-nan-rtc.b3dm"] = city.bytes()
    trees = Tile("trees.i3dm")
    trees.feature_body = trees.feature_body[:12] + NAN + trees.feature_body[16:]
    seeds["hostile-nan-instance.i3dm"] = trees.bytes()
    points = Tile("points.pnts")
    points.feature_json = dict(json.loads(points.feature_json), QUANTIZED_VOLUME_SCALE=[1e300, 1e300, 1e300])
    seeds["hostile-volume-scale.pnts"] = points.bytes()
    shared = Tile("city.b3dm")
    shared.feature_json = dict(json.loads(shared.feature_json), BATCH_LENGTH=200)
    shared.batch_json = {"p%d" % p: {"byteOffset": 0, "componentType": "DOUBLE", "type": "VEC4"} for p in range(500)}
    shared.batch_body = bytes(200 * 32)
    seeds["hostile-shared-batch.b3dm"] = shared.bytes()
    many = Tile("trees.i3dm")
    many.feature_json = {"INSTANCES_LENGTH": 4000000, "POSITION": {"byteOffset": 0}}
    many.feature_body = bytes(4000000 * 12)
    many.batch_json, many.batch_body = b"", b""
    seeds["hostile-many-instances.i3dm"] = gzip.compress(many.bytes(), 9, mtime=0)
    chunk = Tile("city.b3dm")
    chunk.feature_json = {"BATCH_LENGTH": 0}
    chunk.batch_json, chunk.batch_body = b"", b""
    chunk.rest = triangle_glb2(8)
    seeds["hostile-bin-chunk.b3dm"] = chunk.bytes()
    seeds["hostile-draco-points.pnts"] = draco_stating(100000000)
    return seeds


def draco_stating(points):
    """The Draco point cloud of the tile readings, its bitstream stating
    `points` points."""
    tile = bytearray((CORPUS / "fuzz_tile" / "plane-draco.pnts").read_bytes())
    json_length = struct.unpack_from("<I", tile, 12)[0]
    features = json.loads(tile[28:28 + json_length])
    stream = 28 + json_length + features["extensions"]["3DTILES_draco_point_compression"]["byteOffset"]
    struct.pack_into("<I", tile, stream + 11, points)
    return bytes(tile)


def tileset(root):
    return json.dumps({"asset": {"version": "1.0"}, "geometricError": 100, "root": root}).encode()


def tileset_seeds():
    box = {"boundingVolume": {"box": [0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5]}, "geometricError": 0,
           "content": {"uri": "city.b3dm"}}
    return {
        "hostile-huge-box.json": tileset(dict(box, boundingVolume={"box": [0, 0, 0, 1e38, 0, 0, 0, 1e38, 0, 0, 0, 1e38]})),
        "hostile-huge-transform.json": tileset(dict(box, transform=[1e30, 0, 0, 0, 0, 1e30, 0, 0, 0, 0, 1e30, 0, 0, 0, 0, 1])),
        "hostile-children.json": tileset(dict(box, children=[0] * 300000)),
        "hostile-json-tree.json": gzip.compress(tileset(dict(box, extras=[[]] * 300000)), 9, mtime=0),
    }


def bundle(tileset_text, files):
    """A tileset and the files it names, as the engine-side tile target reads
    them (fuzz/TileBundle.h)."""
    return tileset_text + b"".join(b"\n#file " + name.encode() + b"\n" + data for name, data in files.items())


def example_files(*names):
    return {name: (TILESET / name).read_bytes() for name in names}


def tile_view_seeds():
    example = json.loads((TILESET / "tileset.json").read_text())
    # Sub-folders are out of a bundle's reach: the external tileset goes.
    example["root"]["children"] = [c for c in example["root"]["children"]
                                   if "external" not in json.dumps(c.get("content", {}))]
    box = {"boundingVolume": {"box": [0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5]}, "geometricError": 0}
    city = example_files("city.b3dm")
    # One tile drawn again and again: every drawing named and placed, the
    # programs made once for all of them.
    again = dict(box, geometricError=1, refine="ADD", content={"uri": "city.b3dm"},
                 children=[dict(box, content={"uri": "city.b3dm"}) for _ in range(60)])
    nan_rtc = tile_seeds()["hostile-nan-rtc.b3dm"]
    return {
        "example.bundle": bundle(json.dumps(example).encode(), example_files(
            "lowres.b3dm", "city.b3dm", "trees.i3dm", "tree.glb", "points.pnts", "park.cmpt")),
        "drawn-again.bundle": bundle(tileset(again), city),
        "hostile-nan-rtc.bundle": bundle(tileset(dict(box, content={"uri": "nan.b3dm"})), {"nan.b3dm": nan_rtc}),
        "hostile-huge-transform.bundle": bundle(tileset(dict(
            box, content={"uri": "city.b3dm"}, transform=[1e30, 0, 0, 0, 0, 1e30, 0, 0, 0, 0, 1e30, 0, 0, 0, 0, 1])),
            city),
        "hostile-rtc-far.bundle": bundle(tileset(dict(box, content={"uri": "far.b3dm"})), {"far.b3dm": far_rtc()}),
    }


def far_rtc():
    far = Tile("city.b3dm")
    far.feature_json = dict(json.loads(far.feature_json), RTC_CENTER=[1e300, 0, 0])
    return far.bytes()


def main():
    for target, seeds in (("fuzz_gltf", gltf_seeds()), ("fuzz_tile", tile_seeds()), ("fuzz_tileset", tileset_seeds()),
                          ("fuzz_tile_view", tile_view_seeds())):
        for name, data in seeds.items():
            assert len(data) <= 1 << 20, name
            (CORPUS / target).mkdir(exist_ok=True)
            (CORPUS / target / name).write_bytes(data)


if __name__ == "__main__":
    main()
