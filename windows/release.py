#!/usr/bin/env python3
"""The Windows release's files, made the same way each time:

    release.py zip --epoch SECONDS --top NAME FOLDER OUTPUT.zip
        FOLDER's files in a zip under the folder NAME, in a fixed order, each with the given
        time and fixed permissions, so that the same files give the same bytes.
    release.py manifests --facts FACTS.json --installer FILE.exe --zip FILE.zip --out FOLDER
        The winget manifests (version, installer, default locale and the other locales) and
        the scoop manifest of that installer and zip, with their SHA-256, into FOLDER/winget/
        and FOLDER/scoop/. FACTS.json, written by CMake, holds everything else.
"""

import argparse
import hashlib
import json
import os
import sys
import time
import zipfile
from pathlib import Path

WINGET_MANIFEST_VERSION = "1.6.0"
WINGET_SCHEMA = "https://aka.ms/winget-manifest.{kind}.{version}.schema.json"


def write_zip(folder, output, top, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    entries = []
    for directory, folders, files in os.walk(folder):
        folders.sort()
        relative = Path(directory).relative_to(folder)
        entries.append((top / relative, True))
        entries += [(top / relative / name, False) for name in sorted(files)]
    temporary = output.with_name(output.name + ".part")
    with zipfile.ZipFile(temporary, "w") as archive:
        for name, is_folder in entries:
            info = zipfile.ZipInfo(name.as_posix() + ("/" if is_folder else ""), stamp)
            info.create_system = 3
            if is_folder:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            mode = 0o755 if name.suffix in (".exe", ".dll") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            source = Path(folder) / name.relative_to(top)
            archive.writestr(info, source.read_bytes(), compresslevel=9)
    temporary.replace(output)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def yaml_scalar(value):
    """A YAML scalar: JSON's quoted strings are YAML's too, and keep every text a text."""
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    return str(value)


def yaml_lines(value, indent=""):
    """Nested mappings and lists of scalars as block YAML."""
    lines = []
    for key, item in value.items():
        if isinstance(item, dict):
            lines.append(f"{indent}{key}:")
            lines += yaml_lines(item, indent + "  ")
        elif isinstance(item, list):
            lines.append(f"{indent}{key}:")
            for element in item:
                if isinstance(element, dict):
                    inner = yaml_lines(element, indent + "    ")
                    lines.append(f"{indent}  - {inner[0].lstrip()}")
                    lines += inner[1:]
                else:
                    lines.append(f"{indent}  - {yaml_scalar(element)}")
        else:
            lines.append(f"{indent}{key}: {yaml_scalar(item)}")
    return lines


def write_yaml(path, kind, content):
    schema = WINGET_SCHEMA.format(kind=kind, version=WINGET_MANIFEST_VERSION)
    text = [f"# yaml-language-server: $schema={schema}",
            "# Made by make windows from the built installer (windows/release.py)."]
    text += yaml_lines({**content, "ManifestType": kind,
                        "ManifestVersion": WINGET_MANIFEST_VERSION})
    path.write_text("\n".join(text) + "\n", encoding="utf-8")


def write_manifests(facts, installer, archive, out):
    identifier = facts["identifier"]
    version = facts["version"]
    url = facts["release_url"].rstrip("/")
    common = {"PackageIdentifier": identifier, "PackageVersion": version}
    default_locale = facts["default_locale"]
    locales = facts["locales"]
    locales = {default_locale: locales[default_locale], **locales}

    folder = out / "winget" / identifier.replace(".", "/") / version
    folder.mkdir(parents=True, exist_ok=True)
    for stale in folder.glob("*.yaml"):
        stale.unlink()
    write_yaml(folder / f"{identifier}.yaml", "version",
               {**common, "DefaultLocale": default_locale})

    entry = {"DisplayName": facts["product_name"], "Publisher": facts["publisher"],
             "DisplayVersion": version, "ProductCode": facts["product_code"]}
    installers = []
    for scope, switch in (("user", "/CurrentUser"), ("machine", "/AllUsers")):
        installers.append({
            "Architecture": "x64",
            "Scope": scope,
            "InstallerUrl": f"{url}/{installer.name}",
            "InstallerSha256": sha256(installer).upper(),
            "InstallerSwitches": {"Custom": switch},
            "ProductCode": facts["product_code"],
            "AppsAndFeaturesEntries": [entry],
        })
    write_yaml(folder / f"{identifier}.installer.yaml", "installer", {
        **common,
        "InstallerType": "nullsoft",
        "InstallModes": ["interactive", "silent", "silentWithProgress"],
        "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S",
                              "InstallLocation": "/D=<INSTALLPATH>"},
        "UpgradeBehavior": "install",
        "ReleaseDate": time.strftime("%Y-%m-%d", time.gmtime(facts["epoch"])),
        "Installers": installers,
    })
    for index, (locale, summary) in enumerate(locales.items()):
        content = {**common, "PackageLocale": locale}
        if index == 0:
            content.update({
                "Publisher": facts["publisher"],
                "PublisherUrl": facts["homepage"],
                "Author": facts["author"],
                "PackageName": facts["product_name"],
                "PackageUrl": facts["homepage"],
                "License": facts["licence"],
                "Copyright": facts["copyright"],
            })
        content["ShortDescription"] = summary
        if index == 0:
            content["Moniker"] = facts["moniker"]
        kind = "defaultLocale" if index == 0 else "locale"
        write_yaml(folder / f"{identifier}.locale.{locale}.yaml", kind, content)

    scoop = out / "scoop"
    scoop.mkdir(parents=True, exist_ok=True)
    manifest = {
        "version": version,
        "description": locales[default_locale],
        "homepage": facts["homepage"],
        "license": facts["licence"],
        "architecture": {"64bit": {
            "url": f"{url}/{archive.name}",
            "hash": sha256(archive),
            "extract_dir": archive.stem,
        }},
        "bin": facts["exe"],
        "shortcuts": [[facts["exe"], facts["product_name"]]],
    }
    (scoop / f"{facts['moniker']}.json").write_text(
        json.dumps(manifest, ensure_ascii=False, indent=4) + "\n", encoding="utf-8")
    return folder


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    pack = commands.add_parser("zip")
    pack.add_argument("--epoch", type=int, required=True)
    pack.add_argument("--top", type=Path, required=True)
    pack.add_argument("folder", type=Path)
    pack.add_argument("output", type=Path)
    manifests = commands.add_parser("manifests")
    manifests.add_argument("--facts", type=Path, required=True)
    manifests.add_argument("--installer", type=Path, required=True)
    manifests.add_argument("--zip", type=Path, required=True)
    manifests.add_argument("--out", type=Path, required=True)
    arguments = parser.parse_args()

    if arguments.command == "zip":
        write_zip(arguments.folder, arguments.output, arguments.top, arguments.epoch)
        return 0
    for path in (arguments.installer, arguments.zip):
        if not path.is_file():
            print(f"{path} is not there: make it first (cpack)", file=sys.stderr)
            return 1
    facts = json.loads(arguments.facts.read_text(encoding="utf-8"))
    folder = write_manifests(facts, arguments.installer, arguments.zip, arguments.out)
    print(f"winget manifests in {folder}, the scoop manifest in {arguments.out / 'scoop'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
