#!/usr/bin/env python3
"""The Windows program as Windows and its users see it, read from the installed files:

    check_binaries.py --epoch SECONDS --icon-sizes 16,...,256 --string Name=Value...
                      --forbid TEXT... FOLDER

The .exe carries the icon at every size, the version information and the manifest; every .exe
and DLL in FOLDER is stripped, carries the given time in its header and holds none of the
forbidden texts (the build's own paths).
"""

import argparse
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
COMMON_CONTROLS = "Microsoft.Windows.Common-Controls"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


class PortableExecutable:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        (_, sections, self.timestamp, _, self.symbols, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, header + 4)
        optional = header + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        for index in range(sections):
            entry = optional + optional_size + 40 * index
            name, size, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, entry)
            self.sections.append((name.rstrip(b"\0"), rva, max(size, raw_size), raw))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    def resources(self):
        """{(type, name): bytes} of the first language of each resource."""
        if not self.resource_rva:
            return {}
        base = self.offset(self.resource_rva)

        def entries(offset):
            named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
            for index in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * index)
                if key & 0x80000000:
                    at = base + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        found = {}
        for kind, names in entries(0):
            for name, languages in entries(names & 0x7FFFFFFF):
                _, leaf = next(entries(languages & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[(kind, name)] = self.data[self.offset(rva):self.offset(rva) + size]
        return found


def version_nodes(data, offset=0):
    """The VS_VERSIONINFO tree as (key, value, children); text values decoded."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    end = data.index(b"\0\0", offset + 6)
    while (end - offset - 6) % 2:
        end = data.index(b"\0\0", end + 1)
    key = data[offset + 6:end].decode("utf-16-le")
    at = (end + 2 + 3) & ~3
    size = value_length * 2 if text else value_length
    value = data[at:at + size]
    if text:
        value = value.decode("utf-16-le").rstrip("\0")
    at = (at + size + 3) & ~3
    children = []
    while at < offset + length:
        child = version_nodes(data, at)
        children.append(child[:3])
        at = (at + child[3] + 3) & ~3
    return key, value, children, length


def check_exe(path, expected_strings, icon_sizes):
    faults = []
    resources = PortableExecutable(path.read_bytes()).resources()
    groups = [data for (kind, _), data in resources.items() if kind == RT_GROUP_ICON]
    if not groups:
        faults.append("no icon")
    else:
        count = struct.unpack_from("<H", groups[0], 4)[0]
        sizes = set()
        for index in range(count):
            width, height, _, _, _, _, _, number = struct.unpack_from(
                "<BBBBHHIH", groups[0], 6 + 14 * index)
            if (RT_ICON, number) not in resources:
                faults.append(f"icon image {number} missing")
            sizes.add((width or 256, height or 256))
        missing = {(size, size) for size in icon_sizes} - sizes
        if missing:
            faults.append(f"icon sizes missing: {sorted(missing)}")

    versions = [data for (kind, _), data in resources.items() if kind == RT_VERSION]
    if not versions:
        faults.append("no version information")
    else:
        key, fixed, children, _ = version_nodes(versions[0])
        signature = struct.unpack_from("<I", fixed)[0] if len(fixed) >= 4 else None
        if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
            faults.append("version information malformed")
        strings = {}
        for name, _, tables in children:
            if name == "StringFileInfo":
                for _, _, values in tables:
                    strings.update({key: value for key, value, _ in values})
        for name, value in expected_strings.items():
            if strings.get(name) != value:
                faults.append(f"version {name} is {strings.get(name)!r}, not {value!r}")

    manifests = [data for (kind, _), data in resources.items() if kind == RT_MANIFEST]
    if not manifests:
        faults.append("no manifest")
    else:
        root = ElementTree.fromstring(manifests[0])
        levels = [element.get("level") for element in root.iter()
                  if element.tag.endswith("}requestedExecutionLevel")]
        if levels != ["asInvoker"]:
            faults.append(f"execution levels {levels}")
        systems = [element.get("Id") for element in root.iter()
                   if element.tag.endswith("}supportedOS")]
        if WINDOWS_10 not in systems:
            faults.append("Windows 10 and 11 not among the supported systems")
        controls = [element.get("version") for element in root.iter()
                    if element.tag.endswith("}assemblyIdentity")
                    and element.get("name") == COMMON_CONTROLS]
        if controls != ["6.0.0.0"]:
            faults.append(f"Common Controls {controls}")
        # Qt sets the DPI awareness itself, which a declared one would make fail.
        dpi = [element.tag for element in root.iter() if "dpiaware" in element.tag.lower()]
        if dpi:
            faults.append(f"DPI awareness declared: {dpi}")
    return faults


def check_binary(path, epoch, forbidden):
    faults = []
    data = path.read_bytes()
    binary = PortableExecutable(data)
    if binary.symbols:
        faults.append(f"not stripped: {binary.symbols} symbols")
    debug = [name for name, *_ in binary.sections if name.startswith(b".debug")]
    if debug:
        faults.append(f"debugging sections {debug}")
    if binary.timestamp != epoch:
        faults.append(f"header time {binary.timestamp}, not {epoch}")
    for text in forbidden:
        for encoded in (text.encode(), text.encode("utf-16-le")):
            if encoded in data:
                faults.append(f"holds {text!r}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--icon-sizes", required=True)
    parser.add_argument("--string", action="append", default=[])
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("folder", type=Path)
    arguments = parser.parse_args()
    expected = dict(entry.split("=", 1) for entry in arguments.string)
    sizes = [int(size) for size in arguments.icon_sizes.split(",")]

    faults = []
    binaries = sorted(arguments.folder.rglob("*.exe")) + sorted(arguments.folder.rglob("*.dll"))
    exes = [path for path in binaries if path.suffix == ".exe"]
    if len(exes) != 1:
        faults.append(f"one program expected, found {exes}")
    for path in exes:
        faults += [f"{path.name}: {fault}" for fault in check_exe(path, expected, sizes)]
    for path in binaries:
        name = path.relative_to(arguments.folder)
        faults += [f"{name}: {fault}"
                   for fault in check_binary(path, arguments.epoch, arguments.forbid)]
    for fault in faults:
        print(fault)
    print(f"{len(binaries)} binaries read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
