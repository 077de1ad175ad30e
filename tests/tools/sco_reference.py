#!/usr/bin/env python3
"""An independent writer of scenario files, used to check rpg-tool.

Writes random scenarios straight from the file layout (tagged records, the
leading fields, one block of sections per scene), then checks that
`rpg-tool dump` prints exactly what was written and that `rpg-tool resave`
reproduces the same bytes. Also checks the exit codes on refused, truncated
and malformed files.

usage: sco_reference.py RPG_TOOL [ROUNDS]
"""

import json
import os
import random
import struct
import subprocess
import sys
import tempfile


def section(name):
    n = name.encode("cp1252")
    return bytes([0, len(n)]) + n


def field(name, data):
    n = name.encode("ascii")
    return bytes([1]) + struct.pack("<I", len(n) + len(data) + 5) + bytes([len(n)]) + n + struct.pack("<I", len(data)) + data


def string(name, value):
    return field(name, value)


def word(name, value):
    return field(name, struct.pack("<H", value))


def byte(name, value):
    return field(name, bytes([value]))


def boolean(name, value):
    return field(name, bytes([1 if value else 0]))


def random_text(rng, longest):
    # Any byte but 0; the five bytes code page 1252 leaves undefined stand for the C1 controls.
    return bytes(rng.randrange(1, 256) for _ in range(rng.randrange(longest + 1)))


def text(raw):
    return raw.decode("cp1252", errors="strict") if all(b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) for b in raw) \
        else "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in raw)


def random_scenario(rng):
    scn = {"Title": random_text(rng, 30), "MainMusic": random_text(rng, 12), "Scenes": []}
    for _ in range(rng.randrange(4)):
        w, h = rng.randrange(2, 25), rng.randrange(2, 25)
        scene = {
            "Code": random_text(rng, 8), "Caption": random_text(rng, 20), "DecorsFile": random_text(rng, 12),
            "MusicFile": random_text(rng, 12), "AmbianceFile": random_text(rng, 12),
            "StartX": rng.randrange(65536), "StartY": rng.randrange(65536), "StartDirection": rng.randrange(65536),
            "ActiveAtStart": rng.random() < 0.5, "Width": w, "Height": h,
            "Cells": [rng.randrange(65536) for _ in range(w * h)],
            "DecorsObjects": [], "Actions": [], "Bruitages": [],
            # The names a library had when the scene was saved, or none.
            "TextureNames": [random_text(rng, 23) for _ in range(rng.choice([0, 0, 1, 4]))],
        }
        for _ in range(rng.randrange(5)):
            scene["DecorsObjects"].append({
                "Code": random_text(rng, 8), "Group": random_text(rng, 8), "DecorsCode": random_text(rng, 8),
                "X": rng.randrange(65536), "Y": rng.randrange(65536), "Reversed": rng.random() < 0.5})
        for _ in range(rng.randrange(4)):
            scene["Actions"].append({
                "Code": random_text(rng, 6), "Caption": random_text(rng, 20), "X": rng.randrange(65536),
                "Y": rng.randrange(65536), "Width": rng.randrange(65536), "Height": rng.randrange(65536),
                "Directions": rng.randrange(256), "ObjectCode": random_text(rng, 6)})
        for _ in range(rng.randrange(4)):
            scene["Bruitages"].append({
                "Code": random_text(rng, 6), "FileName": random_text(rng, 12), "Group": random_text(rng, 6),
                "X": rng.randrange(65536), "Y": rng.randrange(65536), "Radius": rng.randrange(256),
                "Thickness": rng.randrange(256), "Automatic": rng.random() < 0.5, "Repeating": rng.random() < 0.5,
                "WaitMin": rng.randrange(65536), "WaitAmplitude": rng.randrange(65536)})
        scn["Scenes"].append(scene)
    return scn


def encode(scn):
    out = [string("VERS", b"1.1"), string("TYPE", b"SCENARIO"), string("LIB", scn["Title"]),
           string("FM", scn["MainMusic"]), word("NBR", len(scn["Scenes"]))]
    for s in scn["Scenes"]:
        out += [section("SCE"), string("CODE", s["Code"]), string("LIB", s["Caption"]), word("PDX", s["StartX"]),
                word("PDY", s["StartY"]), word("DD", s["StartDirection"]), boolean("AD", s["ActiveAtStart"]),
                string("FILD", s["DecorsFile"]), string("FILM", s["MusicFile"]), string("FILA", s["AmbianceFile"])]
        if s["TextureNames"]:
            out.append(word("NBRTEX", len(s["TextureNames"])))
            out += [string("T%d" % i, name) for i, name in enumerate(s["TextureNames"])]
        out += [word("TERL", s["Width"]), word("TERH", s["Height"]),
                field("SURFACE", struct.pack("<%dH" % len(s["Cells"]), *s["Cells"])),
                word("NBRDEC", len(s["DecorsObjects"]))]
        for o in s["DecorsObjects"]:
            out += [section("DEC"), string("C", o["Code"]), string("GR", o["Group"]), string("CD", o["DecorsCode"]),
                    word("X", o["X"]), word("Y", o["Y"]), boolean("RV", o["Reversed"])]
        out.append(word("NBRACT", len(s["Actions"])))
        for a in s["Actions"]:
            out += [section("ACT"), string("LIB", a["Caption"]), string("CD", a["Code"]), word("X", a["X"]),
                    word("Y", a["Y"]), word("L", a["Width"]), word("H", a["Height"]), byte("D", a["Directions"]),
                    string("OB", a["ObjectCode"])]
        out.append(word("NBRBRUIT", len(s["Bruitages"])))
        for b in s["Bruitages"]:
            out += [section("BRU"), string("C", b["Code"]), string("GR", b["Group"]), string("FILE", b["FileName"]),
                    word("X", b["X"]), word("Y", b["Y"]), byte("RY", b["Radius"]), byte("EP", b["Thickness"]),
                    boolean("A", b["Automatic"]), boolean("R", b["Repeating"]), word("AM", b["WaitMin"]),
                    word("AA", b["WaitAmplitude"])]
    return b"".join(out)


def expected_json(scn):
    def conv(v):
        if isinstance(v, bytes):
            return text(v)
        if isinstance(v, list):
            return [conv(x) for x in v]
        if isinstance(v, dict):
            return {k: conv(x) for k, x in v.items()}
        return v
    return conv(scn)


def run(tool, *args):
    return subprocess.run([tool, *args], capture_output=True)


def main():
    tool = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(1252)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.sco")
        out = os.path.join(tmp, "out.sco")
        for i in range(rounds):
            scn = random_scenario(rng)
            data = encode(scn)
            with open(path, "wb") as f:
                f.write(data)
            r = run(tool, "dump", path)
            if r.returncode != 0 or json.loads(r.stdout.decode("utf-8")) != expected_json(scn):
                print("round %d: dump differs (exit %d) %s" % (i, r.returncode, r.stderr.decode(errors="replace")))
                failures += 1
            r = run(tool, "resave", path, out)
            with open(out, "rb") as f:
                if r.returncode != 0 or f.read() != data:
                    print("round %d: resave differs (exit %d)" % (i, r.returncode))
                    failures += 1
            os.remove(out)

        # Exit codes of the contract.
        def check(name, data, code):
            nonlocal failures
            with open(path, "wb") as f:
                f.write(data)
            for cmd in (["dump", path], ["resave", path, out]):
                r = run(tool, *cmd)
                ok = r.returncode == code and r.stderr.startswith(b"rpg-tool: ") and (code == 0 or r.stdout == b"")
                if not ok:
                    print("%s: %s exit %d, wanted %d" % (name, cmd[0], r.returncode, code))
                    failures += 1
                if code != 0 and os.path.exists(out):
                    print("%s: %s wrote an output file" % (name, cmd[0]))
                    failures += 1

        check("library file", string("TYPE", b"DECORS") + word("NBR", 0), 3)
        check("no type", word("NBR", 0), 3)
        two = {"Title": b"t", "MainMusic": b"", "Scenes": []}
        two_data = encode(two)[:-2] + struct.pack("<H", 2)  # announces two scenes, holds none
        check("missing scenes", two_data, 4)
        one = random_scenario(random.Random(9))
        while not one["Scenes"]:
            one = random_scenario(rng)
        sample = encode(one)
        check("cut inside the cell block", sample[: sample.index(b"SURFACE") + 12], 4)
        r = run(tool, "dump", os.path.join(tmp, "missing.sco"))
        if r.returncode != 2:
            print("missing file: exit %d" % r.returncode)
            failures += 1
        with open(path, "wb") as f:
            f.write(two_data)
        r = run(tool, "resave", path, path)
        if r.returncode != 2 or open(path, "rb").read() != two_data:
            print("resave onto itself: exit %d" % r.returncode)
            failures += 1
    print("%d rounds checked, %d failures" % (rounds, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
