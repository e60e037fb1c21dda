"""Reads the application manifest back out of the built Plakora2.exe, the way
the system's loader finds it (resource type 24, id 1), and checks each entry;
and that the setup program, too, asks for no administrator."""
import os
import struct
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

DIST = Path(os.environ.get("PLAKORA_DIST", "../../build/dist"))
BUILD = Path(os.environ.get("PLAKORA_BUILD", "../../build"))
MANIFEST = 24
GROUP_ICON = 14
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_SETTINGS = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SUPPORTED_OS = {
    "Windows 7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "Windows 8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def resources(exe):
    """Every resource of a PE file: {(type, id): bytes} for numbered types and
    ids, first language of each."""
    data = exe.read_bytes()
    assert data[:2] == b"MZ"
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", data, optional)[0] == 0x10B, "not a 32-bit image"
    resource_rva = struct.unpack_from("<I", data, optional + 96 + 2 * 8)[0]
    table = optional + optional_size
    section_of = []
    for i in range(sections):
        size, rva, _, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        section_of.append((rva, size, raw))

    def offset(rva):
        for start, size, raw in section_of:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    root = offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, root + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, root + directory + 16 + 8 * i)
            yield (None if name & 0x80000000 else name), target

    found = {}
    for kind, types in entries(0):
        for ident, languages in entries(types & 0x7FFFFFFF):
            if kind is None or ident is None:
                continue
            _, leaf = next(entries(languages & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", data, root + leaf)
            found[(kind, ident)] = data[offset(rva):offset(rva) + size]
    return found


@pytest.fixture(scope="module")
def program_resources():
    return resources(DIST / "Plakora2.exe")


@pytest.fixture(scope="module")
def manifest(program_resources):
    return ElementTree.fromstring(program_resources[(MANIFEST, 1)])


def test_the_reader_finds_the_programs_icon_beside_the_manifest(program_resources):
    # The icon group 100 is what the shortcuts and the installer show.
    count = struct.unpack_from("<HHH", program_resources[(GROUP_ICON, 100)])[2]
    assert count >= 1
    assert [key for key in program_resources if key[0] == MANIFEST] == [(MANIFEST, 1)]


def test_the_manifest_is_version_1_and_names_a_32_bit_program(manifest):
    assert manifest.tag == f"{ASM_V1}assembly"
    assert manifest.get("manifestVersion") == "1.0"
    identity = manifest.find(f"{ASM_V1}assemblyIdentity")
    assert identity.get("type") == "win32"
    assert identity.get("processorArchitecture") == "x86"
    assert identity.get("version") == "2.0.0.0"


@pytest.mark.parametrize("exe", [DIST / "Plakora2.exe", BUILD / "Plakora2-setup.exe"], ids=["program", "setup"])
def test_the_program_and_its_setup_run_as_the_user_who_starts_them(exe):
    manifest = ElementTree.fromstring(resources(exe)[(MANIFEST, 1)])
    levels = manifest.findall(f".//{ASM_V3}requestedExecutionLevel")
    assert [(level.get("level"), level.get("uiAccess")) for level in levels] == [("asInvoker", "false")]


def test_the_program_is_dpi_aware_so_the_system_does_not_stretch_it(manifest):
    aware = manifest.findall(f"./{ASM_V3}application/{ASM_V3}windowsSettings/{WINDOWS_SETTINGS}dpiAware")
    assert [element.text.strip().lower() for element in aware] == ["true"]


@pytest.mark.parametrize("system, guid", SUPPORTED_OS.items())
def test_the_manifest_declares_each_supported_windows(manifest, system, guid):
    declared = [element.get("Id").lower()
                for element in manifest.findall(f"./{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                                                f"{COMPATIBILITY}supportedOS")]
    assert declared.count(guid) == 1, system


def test_the_manifest_asks_for_common_controls_6(manifest):
    dependencies = manifest.findall(f"./{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity")
    assert [(d.get("name"), d.get("version"), d.get("processorArchitecture"), d.get("publicKeyToken"))
            for d in dependencies] == [("Microsoft.Windows.Common-Controls", "6.0.0.0", "x86", "6595b64144ccf1df")]
