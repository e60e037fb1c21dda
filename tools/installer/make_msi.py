#!/usr/bin/env python3
"""Builds Plakora2.msi from the dist folder with wixl, the same bytes from
the same files whenever and wherever it runs: the files are staged with the
commit's time (SOURCE_DATE_EPOCH), the data folder's files are listed in
name order, and every code the package carries comes from a fixed name
rather than a random one.

    make_msi.py --dist DIR --icon Plakora2.ico --upgrade-code GUID
                --version 2.0.0 --out Plakora2.msi [--work DIR]
"""

import argparse
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import uuid
from pathlib import Path
from xml.sax.saxutils import quoteattr

HERE = Path(__file__).resolve().parent
TOP_FILES = ["Plakora2.exe", "Guide for parents.txt", "Plakora2.mid", "Licences.txt"]


def code(upgrade_code, name):
    """A GUID of its own for each name, the same in every build."""
    return str(uuid.uuid5(uuid.UUID(upgrade_code), name)).upper()


def stage(dist, folder, epoch):
    """The files the package takes, with the one time the build allows."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name in TOP_FILES:
        shutil.copyfile(dist / name, folder / name)
    shutil.copytree(dist / "data2", folder / "data2", copy_function=shutil.copyfile)
    for path in [folder, *folder.rglob("*")]:
        os.utime(path, (epoch, epoch))
    return sorted(p.name for p in (folder / "data2").iterdir())


def write_includes(work, data_files, upgrade_code):
    files, components = [], []
    for index, name in enumerate(data_files):
        component = f"Data{index:04d}"
        files.append(
            f'  <Component Id="{component}" Guid="{code(upgrade_code, "data2/" + name)}">\n'
            f'    <File Id="{component}" Name={quoteattr(name)} Source={quoteattr("stage/data2/" + name)}'
            f' KeyPath="yes" />\n'
            f'  </Component>\n')
        components.append(f'  <ComponentRef Id="{component}" />\n')
    (work / "files.wxi").write_text("<Include>\n" + "".join(files) + "</Include>\n")
    (work / "components.wxi").write_text("<Include>\n" + "".join(components) + "</Include>\n")


def package_code(upgrade_code, version, stage_folder):
    """Another package, another code: from the version and every file's bytes."""
    digest = hashlib.sha256(version.encode())
    for path in sorted(p for p in stage_folder.rglob("*") if p.is_file()):
        digest.update(str(path.relative_to(stage_folder)).encode())
        digest.update(path.read_bytes())
    return code(upgrade_code, "package " + digest.hexdigest())


# FILETIME counts 100 ns steps from 1601.
FILETIME_1970 = 116444736000000000
VT_FILETIME = struct.pack("<I", 64)


def fix_summary(msi, package, epoch):
    """wixl gives the package a random revision code and the build's time as
    its creation and save times, in the summary information; both are put
    right in place, where they lie: the code as a string of the same
    length, each time as the FILETIME that follows its type."""
    data = bytearray(msi.read_bytes())
    # A VT_LPSTR of 39 bytes: the braced code and its closing zero.
    codes = re.findall(rb"\x1e\0\0\0\x27\0\0\0(\{[0-9A-F-]{36}\})\0", data)
    wanted = ("{" + package + "}").encode()
    if len(codes) != 1 or data.count(codes[0]) != 1:
        raise SystemExit(f"make_msi.py: no single revision code to replace in {msi}: {codes}")
    data = data.replace(codes[0], wanted)
    now = FILETIME_1970 + int(time.time()) * 10_000_000
    fixed = struct.pack("<Q", FILETIME_1970 + epoch * 10_000_000)
    times = [m.start() + 4 for m in re.finditer(re.escape(VT_FILETIME), data)
             if abs(struct.unpack_from("<Q", data, m.start() + 4)[0] - now) < 86400 * 10_000_000]
    if len(times) != 2:
        raise SystemExit(f"make_msi.py: expected the creation and save times in {msi}, found {len(times)}")
    for at in times:
        data[at:at + 8] = fixed
    msi.write_bytes(bytes(data))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", type=Path, required=True)
    parser.add_argument("--icon", type=Path, required=True)
    parser.add_argument("--upgrade-code", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--work", type=Path)
    parser.add_argument("--wixl", default="wixl")
    args = parser.parse_args()

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    work = (args.work or args.out.with_suffix(".msi-work")).resolve()
    stage_folder = work / "stage"
    data_files = stage(args.dist, stage_folder, epoch)
    shutil.copyfile(args.icon, work / "Plakora2.ico")
    os.utime(work / "Plakora2.ico", (epoch, epoch))
    write_includes(work, data_files, args.upgrade_code)

    defines = {
        "Version": args.version,
        "UpgradeCode": args.upgrade_code.upper(),
        "ProductCode": code(args.upgrade_code, "product " + args.version),
        "PackageCode": package_code(args.upgrade_code, args.version, stage_folder),
        # wixl finds files by names relative to the folder it runs in.
        "Icon": "Plakora2.ico",
        "Stage": "stage",
        "SizeInKB": str(sum(p.stat().st_size for p in stage_folder.rglob("*") if p.is_file()) // 1024),
        **{f"{name}Component": code(args.upgrade_code, name) for name in ["Program", "Guide", "Music", "Licences"]},
    }
    command = [args.wixl, "-a", "x86", "-I", str(work), "-o", str(args.out.resolve())]
    for name, value in defines.items():
        command += ["-D", f"{name}={value}"]
    command.append(str(HERE / "Plakora2.wxs"))
    result = subprocess.run(command, cwd=work, env={**os.environ, "SOURCE_DATE_EPOCH": str(epoch)})
    if result.returncode != 0:
        return result.returncode
    fix_summary(args.out, defines["PackageCode"], epoch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
