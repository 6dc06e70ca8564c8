#!/usr/bin/env python3
"""The release's winget and scoop manifests, made from stand-ins of the installer and the zip:

    check_manifests.py RELEASE.py FACTS.json INSTALLER_NAME ZIP_NAME

Each manifest parses, the winget files agree on the package and version and hold what winget
requires, each download is the release's file with its own SHA-256, and both scopes install
with their own switch.
"""

import hashlib
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import yaml

# winget's own pattern: two to eight parts of up to 32 characters, without these.
PART = r"[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}"
IDENTIFIER = re.compile(rf"^{PART}(\.{PART}){{1,7}}$")
REQUIRED = {
    "version": {"PackageIdentifier", "PackageVersion", "DefaultLocale"},
    "installer": {"PackageIdentifier", "PackageVersion", "Installers"},
    "defaultLocale": {"PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                      "PackageName", "License", "ShortDescription"},
    "locale": {"PackageIdentifier", "PackageVersion", "PackageLocale"},
}


def main(release, facts_path, installer_name, zip_name):
    facts = json.loads(Path(facts_path).read_text(encoding="utf-8"))
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        installer = folder / installer_name
        archive = folder / zip_name
        installer.write_bytes(b"installer of " + facts["version"].encode())
        archive.write_bytes(b"zip of " + facts["version"].encode())
        digests = {path.name: hashlib.sha256(path.read_bytes()).hexdigest()
                   for path in (installer, archive)}
        out = folder / "out"
        subprocess.run([sys.executable, release, "manifests", "--facts", facts_path,
                        "--installer", str(installer), "--zip", str(archive),
                        "--out", str(out)], check=True)

        manifests = {}
        for path in sorted((out / "winget").rglob("*.yaml")):
            manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
            manifests.setdefault(manifest["ManifestType"], []).append(manifest)
            missing = REQUIRED[manifest["ManifestType"]] - manifest.keys()
            if missing:
                faults.append(f"{path.name} lacks {sorted(missing)}")
            identity = (manifest.get("PackageIdentifier"), manifest.get("PackageVersion"))
            if identity != (facts["identifier"], facts["version"]):
                faults.append(f"{path.name} is of {identity}")
            if not IDENTIFIER.match(str(manifest.get("PackageIdentifier"))):
                faults.append(f"{path.name}: not an identifier winget takes")
        if sorted(manifests) != sorted(REQUIRED):
            faults.append(f"winget manifests of kinds {sorted(manifests)}")
        else:
            (version,) = manifests["version"]
            (default,) = manifests["defaultLocale"]
            if default["PackageLocale"] != version["DefaultLocale"]:
                faults.append("the default locale's manifest is of another locale")
            (installers,) = manifests["installer"]
            if installers.get("InstallerType") != "nullsoft":
                faults.append(f"installer type {installers.get('InstallerType')}")
            scopes = {}
            for entry in installers["Installers"]:
                url = entry["InstallerUrl"]
                if url != f"{facts['release_url'].rstrip('/')}/{installer_name}":
                    faults.append(f"installer address {url}")
                if entry["InstallerSha256"].lower() != digests[installer_name]:
                    faults.append(f"{entry['Scope']} installer's SHA-256 is another file's")
                scopes[entry["Scope"]] = entry["InstallerSwitches"]["Custom"]
                (shown,) = entry["AppsAndFeaturesEntries"]
                if (entry["ProductCode"], shown["ProductCode"], shown["DisplayVersion"]) != (
                        facts["product_code"], facts["product_code"], facts["version"]):
                    faults.append(f"{entry['Scope']} installer registers as {shown}")
            if scopes != {"user": "/CurrentUser", "machine": "/AllUsers"}:
                faults.append(f"scopes {scopes}")

        scoop = json.loads((out / "scoop" / f"{facts['moniker']}.json").read_text("utf-8"))
        download = scoop["architecture"]["64bit"]
        if download["url"] != f"{facts['release_url'].rstrip('/')}/{zip_name}":
            faults.append(f"zip address {download['url']}")
        if download["hash"] != digests[zip_name]:
            faults.append("the zip's SHA-256 is another file's")
        if download["extract_dir"] + ".zip" != zip_name or scoop["version"] != facts["version"]:
            faults.append(f"scoop unpacks {download['extract_dir']} of {scoop['version']}")
        if scoop["bin"] != facts["exe"]:
            faults.append(f"scoop starts {scoop['bin']}")
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: check_manifests.py RELEASE.py FACTS.json INSTALLER_NAME ZIP_NAME")
    # Each fault on a line of its own, and a status of 1 when there is any.
    sys.exit("\n".join(main(*sys.argv[1:])) or None)
