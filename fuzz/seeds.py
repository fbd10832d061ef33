#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into <out>/<target>: small valid
documents, archives, animation files and maps, the sample game's data files
of each kind, saved games and console lines for the fuzzer to mutate."""

import glob
import os
import shutil
import struct
import sys
import zlib


def superfasthash64(data):
    """The engine's 64-bit SuperFastHash of a byte string."""
    mask = (1 << 64) - 1
    if not data:
        return 0

    def sx(b):
        return (b - 256 if b >= 128 else b) & mask

    h = len(data)
    i = 0
    for _ in range(len(data) // 4):
        h = (h + (data[i] | data[i + 1] << 8)) & mask
        tmp = (((data[i + 2] | data[i + 3] << 8) << 11) ^ h) & mask
        h = ((h << 16) ^ tmp) & mask
        h = (h + (h >> 11)) & mask
        i += 4
    rem = len(data) % 4
    if rem == 3:
        h = (h + (data[i] | data[i + 1] << 8)) & mask
        h ^= (h << 16) & mask
        h ^= (sx(data[i + 2]) << 18) & mask
        h = (h + (h >> 11)) & mask
    elif rem == 2:
        h = (h + (data[i] | data[i + 1] << 8)) & mask
        h ^= (h << 11) & mask
        h = (h + (h >> 17)) & mask
    elif rem == 1:
        h = (h + sx(data[i])) & mask
        h ^= (h << 10) & mask
        h = (h + (h >> 1)) & mask
    h ^= (h << 3) & mask
    h = (h + (h >> 5)) & mask
    h ^= (h << 4) & mask
    h = (h + (h >> 17)) & mask
    h ^= (h << 25) & mask
    h = (h + (h >> 6)) & mask
    return (h + 0x10000000) & mask


def archive(members, compressed, list_self=False):
    listed = [n for n, _ in members] + ([b"$$filenames$$"] if list_self else [])
    names = b"".join(b"%d\t%s\n" % (superfasthash64(n), n) for n in listed)
    if list_self:
        names += b"a line without a tab\n"
    members = members + [(b"$$filenames$$", names)]
    n = len(members)
    out = b"VFS\0" + struct.pack("<6I", 256, 28, 24, n, 28, 28 + 24 * n)
    data = b""
    for name, content in members:
        stored = zlib.compress(content) if compressed else content
        out += struct.pack("<QIIII", superfasthash64(name), 1 if compressed else 0, len(stored), len(content),
                           len(data))
        data += stored
    return out + data


def bomb(count, size):
    """An archive whose members all name one compressed run of zeros."""
    names = [b"data/bomb/%d" % i for i in range(count)]
    listing = b"".join(b"%d\t%s\n" % (superfasthash64(n), n) for n in names)
    run = zlib.compress(b"\0" * size, 9)
    n = count + 1
    out = b"VFS\0" + struct.pack("<6I", 256, 28, 24, n, 28, 28 + 24 * n)
    for name in names:
        out += struct.pack("<QIIII", superfasthash64(name), 1, len(run), size, 0)
    out += struct.pack("<QIIII", superfasthash64(b"$$filenames$$"), 0, len(listing), len(listing), len(run))
    return out + run + listing


def write_seeds(out, target, seeds):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed%d" % i), "wb") as f:
            f.write(seed)


def copy_files(out, root, target, patterns):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    for pattern in patterns:
        for source in sorted(glob.glob(os.path.join(root, pattern))):
            name = os.path.relpath(source, root).replace(os.sep, "-")
            shutil.copyfile(source, os.path.join(folder, name))


def main():
    out = sys.argv[1]
    xml_dir = os.path.join(out, "xml_reader")
    vfs_dir = os.path.join(out, "vfs_reader")
    os.makedirs(xml_dir, exist_ok=True)
    os.makedirs(vfs_dir, exist_ok=True)
    docs = [
        b'<?xml version="1.0"?>\n<root type="enemy" x="3" f="2.5"><child x="1">text</child></root>',
        b'<root><!-- c --><a v="&amp;&lt;"><![CDATA[<raw>]]></a><b/></root>',
        b'\xef\xbb\xbf<root aspect="level"><count> 42 </count></root>',
    ]
    for i, doc in enumerate(docs):
        with open(os.path.join(xml_dir, "seed%d.xml" % i), "wb") as f:
            f.write(doc)
    members = [(b"data/a.txt", b"alpha"), (b"data/sub/b.bin", bytes(range(64)))]
    for i, compressed in enumerate([True, False]):
        with open(os.path.join(vfs_dir, "seed%d.vfs" % i), "wb") as f:
            f.write(archive(members, compressed))
    # An archive saved twice lists its own name list, which a save rewrites.
    with open(os.path.join(vfs_dir, "seed2.vfs"), "wb") as f:
        f.write(archive(members, True, list_self=True))
    # A decompression bomb: the reader must refuse it whole, or the target's
    # bound on what an archive may make it hold trips at once.
    with open(os.path.join(vfs_dir, "seed3.vfs"), "wb") as f:
        f.write(bomb(100, 1 << 20))

    anims_dir = os.path.join(out, "anims_reader")
    os.makedirs(anims_dir, exist_ok=True)
    anims = [
        b'# comment\nwalk\n{\n0.1 "a.png" 0 0 32 32\n0.2 "a.png" 32 0 64 32 40 20 1 48 48\n}\n',
        b'a\n{\n{\n1 "b.png"\n}\n}\nb\r\n{\r\n\t0.5\t"c.png"\t1 2 3 4 0 9\r\n// x\r\n}\r\n',
    ]
    for i, text in enumerate(anims):
        with open(os.path.join(anims_dir, "seed%d.anims" % i), "wb") as f:
            f.write(text)

    # The sample maps and the tests' maps, whose images and templates lie
    # under data/, plus one with every kind of content in a few lines.
    map_dir = os.path.join(out, "map_reader")
    os.makedirs(map_dir, exist_ok=True)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for source in sorted(glob.glob(os.path.join(root, "data/maps/*.xml")) +
                         glob.glob(os.path.join(root, "tests/data/maps/*.xml"))):
        name = os.path.basename(os.path.dirname(source)) + "-" + os.path.basename(source)
        shutil.copyfile(source, os.path.join(map_dir, name))
    small = (b'<map>\n<version>3</version>\n<width>3</width>\n<height>2</height>\n'
             b'<max-living-monsters>4</max-living-monsters>\n'
             b'<tiletype code="aa" image="data/maps/themes/test/rgrass.png"/>\n'
             b'<tiletype code="ab" image="data/maps/themes/test/tileset.png" index="1"/>\n'
             b'<tiles>aa ab aa\nab</tiles>\n'
             b'<objtype code="w" file="data/physicals/invisible-wall.xml"/>\n'
             b'<obj code="w" name="gate" x="1.5" y="0.5" rot="90"/>\n'
             b'<region name="exit" x="2" y="1" scale="0.5"><next-map>data/maps/test2.xml</next-map>'
             b'<next-map-region>entry</next-map-region></region>\n'
             b'<sprite file="data/maps/doodahs/rock.png" x="0.5" y="1.5" z="foreground" rot="45" '
             b'scale="0.8"/>\n</map>')
    with open(os.path.join(map_dir, "small.xml"), "wb") as f:
        f.write(small)

    # The readers of the game's data: the sample game's files of each kind.
    copy_files(out, root, "effect_reader", ["tests/data/effects/every-family.xml", "data/abilities/*.xml",
                                            "tests/data/effects/*.xml"])
    copy_files(out, root, "ability_reader", ["data/abilities/*.xml", "data/abilities/trees/*.xml",
                                             "data/player/trigger-effects.xml"])
    copy_files(out, root, "template_reader", ["data/physicals/*/*.xml", "data/physicals/*.xml",
                                              "data/player/player*.xml", "data/items/*.xml"])
    copy_files(out, root, "story_reader", ["data/plot/*.xml", "data/plot/achievements/*.xml",
                                           "data/dialogs/*.xml", "data/cutscene/*.xml"])
    copy_files(out, root, "particle_reader", ["data/particles/*.xml", "data/effects/effects.xml"])
    copy_files(out, root, "save_loader", ["tests/data/saves/*.save"])
    saved = (b"#20101212153045\nexec pre-new-game\nset-arcade-mode off\nnew-player 0\n"
             b"add-skill-points player0 3\nforce-buy-ability player0 fire firebolt 1\n"
             b"set-slot-ability 0 0 fire firebolt\nadd-xp 120 ignore-skill-points silent player0\n"
             b"set-difficulty-factor 1.2\nset-score 10\npreload-map data/maps/sample.xml entry false\n"
             b"define-quest-flag met-villager\n"
             b"spawn-physical-rot data/physicals/monsters/walker.xml \"a walker\" 5 6 90\n"
             b"set-physical-position player0 4 4\nexec post-new-game\n")
    write_seeds(out, "save_loader", [saved])
    write_seeds(out, "data_lines", [
        b"msg hello\necho $MSG_LEVEL_UP\nadd-xp 40 player0\nadd-skill-points player0 2\n",
        b"spawn-physical data/physicals/monsters/walker.xml 4 4\nkill-all monster\nclear-physicals\n",
        b"[\necho one\ndelay 1\necho two\n]\n",
        "load-map \u012e\u012e/\u012e\u012e/data/maps/sample.xml entry\nexec \u012f\n".encode("utf-8"),
        b"play-sound data/sounds/click.wav\nset-physical-image player0 data/player/hero.png\n"
        b"play-cutscene data/cutscene/sample.xml\nset-aspect player0 speed 2\n",
        b"load-map sample.xml entry\nshow-region entry off\nset-physical-position player0 3 3\n"
        b"add-score 10\nset-difficulty-factor 2\nprint-screen\nquit\n",
    ])


if __name__ == "__main__":
    main()
