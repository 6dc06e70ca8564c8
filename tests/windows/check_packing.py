#!/usr/bin/env python3
"""Two packings of one build give the same bytes, a day apart: check_packing.py CPACK CONFIG

cpack makes the zip (and the debug zip beside it) once now and once under faketime a day later,
each into a folder of its own; the zips must be equal and the program's at most 12 MB.
"""

import argparse
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

LIMIT = 12 * 1000 * 1000


def pack(cpack, config, folder, later):
    command = [cpack, "--config", config, "-G", "ZIP", "-B", str(folder)]
    if later:
        command = ["faketime", "-f", "+1d"] + command
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return {path.name: path.read_bytes() for path in sorted(folder.glob("*.zip"))}


def main(cpack, config):
    with tempfile.TemporaryDirectory() as folder:
        first = pack(cpack, config, Path(folder) / "first", False)
        second = pack(cpack, config, Path(folder) / "second", True)
        faults = []
        if sorted(first) != sorted(second) or len(first) != 2:
            faults.append(f"packings made {sorted(first)} and {sorted(second)}")
        for name in sorted(set(first) & set(second)):
            if first[name] != second[name]:
                faults.append(f"{name} differs between the packings")
        for name, data in first.items():
            path = Path(folder) / "first" / name
            with zipfile.ZipFile(path) as archive:
                unpacked = sum(entry.file_size for entry in archive.infolist())
            print(f"{name}: {len(data) / 1e6:.1f} MB, unpacked {unpacked / 1e6:.1f} MB")
            if not name.endswith("-debug.zip") and len(data) > LIMIT:
                faults.append(f"{name} is larger than {LIMIT / 1e6:.0f} MB")
    return faults


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cpack", help="the cpack command")
    parser.add_argument("config", help="the build's CPackConfig.cmake")
    args = parser.parse_args()
    # Each fault on a line of its own, and a status of 1 when there is any.
    sys.exit("\n".join(main(args.cpack, args.config)) or None)
