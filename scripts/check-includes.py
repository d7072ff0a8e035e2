#!/usr/bin/env python3
"""Fails when an #include runs up the library graph.

The libraries are layered os -> core -> rules, platform, portal -> ui -> game; the host
program sees only os and the plug-in interface of platform. Inside core the subfolders
are layered in the order of CORE_ORDER. Tests, tools and benchmarks may include what the
code they exercise may include, plus that code itself and the test support.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# What each top-level folder may include (besides itself).
LAYERS = {
    "os": set(),
    "core": {"os"},
    "rules": {"os", "core"},
    "platform": {"os", "core"},
    "portal": {"os", "core"},
    "ui": {"os", "core", "rules", "platform", "portal"},
    "game": {"os", "core", "rules", "platform", "portal", "ui"},
    "host": {"os", "platform"},
    "tools": {"os", "core"},
}
CORE_ORDER = ["object", "text", "crypto", "properties", "storage", "resources", "scene",
              "profiles"]
# Folders whose files may include anything of the engine.
FREE = {"benchmarks", "fuzz"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def core_rank(parts):
    """Rank of a core path; the core folder's own files come above every subfolder."""
    if len(parts) > 2 and parts[1] in CORE_ORDER:
        return CORE_ORDER.index(parts[1])
    return len(CORE_ORDER)


def allowed(source, target):
    """Whether the file at `source` (a path of parts) may include `target`."""
    src_top, dst_top = source[0], target[0]
    if src_top in FREE:
        return True
    if src_top == "tests":
        if dst_top == "tests":
            return target[1] in ("support", source[1])
        under_test = source[1:]
        if under_test[0] == dst_top:
            return True
        return allowed(under_test, target)
    if src_top == dst_top:
        if src_top == "core":
            return core_rank(target) <= core_rank(source)
        return True
    if src_top == "host" and dst_top == "platform":
        return target[-1] == "HostInterface.h"
    return dst_top in LAYERS.get(src_top, set())


def main():
    faults = []
    folders = list(LAYERS) + ["tests"] + sorted(FREE)
    for folder in folders:
        base = ROOT / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp") or "build" in path.parts:
                continue
            source = path.relative_to(ROOT).parts
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = tuple(match.group(1).split("/"))
                if len(target) < 2 or target[0] not in set(LAYERS) | {"tests"}:
                    continue
                if not allowed(source, target):
                    faults.append(f"{'/'.join(source)}:{number}: includes {match.group(1)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) run up the library graph", file=sys.stderr)
        return 1
    print("includes follow the library graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
