#!/usr/bin/env python3
"""Reads a Windows Installer package's tables back with msiinfo and checks what Windows checks
and Wine lets pass: the summary's word count (a per-user package asks for no elevation), the
ALLUSERS property of its scope, the rules of Windows Installer's validation for files and
shortcuts under the user's profile (ICE38 and ICE43: a key path in HKCU; ICE64: each folder it
makes there is removed), the major upgrade's rows, and the properties of the uninstall entry.

Usage: check_windows_msi_tables.py <msi> <perUser|perMachine> <version> <maker> <web address>
"""
import os
import subprocess
import sys
import tempfile

msi, scope, version, maker, web_address = sys.argv[1:6]
msi = os.path.abspath(msi)
# msiinfo export writes a table's binary streams (the icon) into files where it runs.
scratch = tempfile.TemporaryDirectory()
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def table(name):
    """The rows of a table as dicts by column name (msiinfo export: names, types, key line)."""
    out = subprocess.run(["msiinfo", "export", msi, name], check=True, capture_output=True, text=True,
                         cwd=scratch.name).stdout
    lines = out.split("\r\n") if "\r\n" in out else out.split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


summary = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True, text=True).stdout
word_count = next(int(line.split()[1]) for line in summary.splitlines() if line.startswith("Source:"))
template = next(line.split(":", 1)[1].strip() for line in summary.splitlines() if line.startswith("Template:"))
properties = {row["Property"]: row["Value"] for row in table("Property")}
per_user = scope == "perUser"

# Who installs it: a per-user package runs without elevation (word count bit 8) and names no
# ALLUSERS; a per-machine one asks for an administrator and says ALLUSERS=1.
if bool(word_count & 8) != per_user:
    fail(f"word count {word_count}: elevation {'asked for' if per_user else 'not asked for'} in a {scope} package")
if not word_count & 2:
    fail(f"word count {word_count}: files not compressed into the package")
if properties.get("ALLUSERS", "") != ("" if per_user else "1"):
    fail(f"ALLUSERS is [{properties.get('ALLUSERS', '')}] in a {scope} package")
if template != "x64;1033":
    fail(f"template is {template}, not x64;1033")

# The entry in the installed programs' list.
expected = {"ProductName": "Vireldo", "ProductVersion": version, "Manufacturer": maker,
            "ARPHELPLINK": web_address, "ARPURLINFOABOUT": web_address, "ARPNOMODIFY": "1", "ARPNOREPAIR": "1",
            "UpgradeCode": "{4C1B2F0E-8E3D-4F7A-9B52-6D0A1E7C3F21}"}
for name, value in expected.items():
    if properties.get(name) != value:
        fail(f"property {name} is [{properties.get(name)}], not [{value}]")
if properties.get("ARPPRODUCTICON") not in {row["Name"] for row in table("Icon")}:
    fail(f"ARPPRODUCTICON [{properties.get('ARPPRODUCTICON')}] names no icon of the Icon table")
sequence = {row["Action"]: int(row["Sequence"]) for row in table("InstallExecuteSequence")}
location = next((row for row in table("CustomAction") if row["Source"] == "ARPINSTALLLOCATION"), None)
if not location or location["Target"] != "[INSTALLDIR]":
    fail("no action sets ARPINSTALLLOCATION to [INSTALLDIR]")
elif not sequence["CostFinalize"] < sequence.get(location["Action"], 0) < sequence["InstallValidate"]:
    fail(f"{location['Action']} runs at {sequence.get(location['Action'])}, not between CostFinalize and InstallValidate")

# The major upgrade: older versions are found and removed, a newer one is found and stops it.
upgrades = table("Upgrade")
older = [row for row in upgrades if row["VersionMax"] == version and not int(row["Attributes"]) & 2]
newer = [row for row in upgrades if row["VersionMin"] == version and int(row["Attributes"]) & 2]
if not older or not newer:
    fail(f"the Upgrade table finds no older versions to replace or no newer one to stop at: {upgrades}")
if newer and not any(row["Condition"] == "NOT " + newer[0]["ActionProperty"] for row in table("LaunchCondition")):
    fail("no launch condition stops the package below a newer version")
if "RemoveExistingProducts" not in sequence:
    fail("RemoveExistingProducts is not sequenced")

# Files and shortcuts under the user's profile (ICE38, ICE43, ICE64).
directories = {row["Directory"]: row for row in table("Directory")}


def under_profile(directory):
    while directory:
        if directory in ("LocalAppDataFolder", "AppDataFolder", "ProgramMenuFolder", "DesktopFolder"):
            return True
        directory = directories[directory]["Directory_Parent"]
    return False


registry = {row["Registry"]: row for row in table("Registry")}
shortcut_components = {row["Component_"] for row in table("Shortcut")}
components = table("Component")
if not all(int(row["Attributes"]) & 256 for row in components):
    fail("a component is not marked 64-bit")
for component in components:
    if not (under_profile(component["Directory_"]) and (per_user or component["Component"] in shortcut_components)):
        continue
    key_path = registry.get(component["KeyPath"])
    if not int(component["Attributes"]) & 4 or not key_path or key_path["Root"] != "1":
        fail(f"component {component['Component']} under the profile has no HKCU key path (ICE38/ICE43)")
removed = {row["DirProperty"] for row in table("RemoveFile") if row["FileName"] == "" and int(row["InstallMode"]) & 2}
for name, row in directories.items():
    made = row["DefaultDir"] != "." and row["Directory_Parent"]
    if made and under_profile(name) and name not in removed:
        fail(f"folder {name} under the profile is not removed on uninstall (ICE64)")

print(f"{msi}: {'all checks passed' if not failures else str(len(failures)) + ' failed'}")
sys.exit(1 if failures else 0)
