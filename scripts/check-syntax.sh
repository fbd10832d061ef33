#!/usr/bin/env bash
# Compiles every source of the engine, the editor and the tests alone, syntax
# only, with the flags of a tree configured without unity units
# (build-syntax): a file that leans on a header it does not include fails
# here, though the unity build hides it. Every engine source is compiled so
# for arm64 by Debian's cross compiler, which takes the plain C++ paths in
# place of the x86-64 vector ones; for x86-64 only the editor's and the
# tests' sources and the engine sources with vector paths are, as the others
# read the same text on both. A warning fails as an error does.
#   scripts/check-syntax.sh [jobs]   (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${1:-$(nproc)}"
dir=build-syntax
# Configured on every run, so that sources added since are listed too.
mkdir -p "$dir"
cmake -S . -B "$dir" -G Ninja -DHV_UNITY_BUILD=OFF -DHV_BUILD_TESTS=ON -DHV_BUILD_BENCHMARKS=OFF \
  >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; exit 1; }

python3 - "$dir/compile_commands.json" "$jobs" <<'EOF'
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

commands, jobs = sys.argv[1], int(sys.argv[2])
root = os.getcwd()
ENGINE = os.path.join(root, "game", "src") + os.sep
EDITOR = os.path.join(root, "tools", "HVEdytor") + os.sep
TESTS = os.path.join(root, "tests") + os.sep
CROSS = "aarch64-linux-gnu-g++"


def syntax_only(entry, compiler=None):
    """The entry's compile command, checking syntax only, by `compiler` if given."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            kept.append(arg)
    if compiler:
        kept[0] = compiler
    return kept + ["-fsyntax-only"]


entries = [e for e in json.load(open(commands)) if e["file"].startswith((ENGINE, EDITOR, TESTS))]
engine = [e for e in entries if e["file"].startswith(ENGINE)]


def differs_by_architecture(entry):
    """Whether the source has paths of its own for x86-64."""
    with open(entry["file"], encoding="utf-8") as source:
        return "HV_X86_VECTORS" in source.read()


# The tests and the editor only for x86-64: they run on no other processor.
# Theirs are the longest compiles, so they start before the arm64 ones.
passes = [(e["file"], syntax_only(e)) for e in entries
          if not e["file"].startswith(ENGINE) or differs_by_architecture(e)]
arm64 = [(e["file"], syntax_only(e, CROSS)) for e in engine]
# The cross compiler reads the headers of /usr/include, which are the same
# for every architecture, and its own C and C++ libraries; an x86-64 folder
# among the flags would stand in for arm64 headers it does not have.
for source, args in arm64:
    foreign = [a for a in args if "x86_64-linux-gnu" in a]
    if foreign:
        sys.exit(f"syntax check: {os.path.relpath(source)} takes x86-64 headers for arm64: {foreign}")


# Beside the test command's tests, each compile runs at the lowest priority
# while they run and at normal priority once they have ended; elsewhere the
# wrapper simply runs it.
BESIDE_TESTS = os.path.join(root, "scripts", "compile-beside-tests.sh")


def run(job):
    source, args = job
    result = subprocess.run([BESIDE_TESTS] + args, cwd=root, capture_output=True, text=True)
    return source, args[0], result.returncode == 0 and not result.stderr, result.stderr


failed = 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, compiler, ok, output in pool.map(run, passes + arm64):
        if not ok:
            failed += 1
            print(f"=== {os.path.relpath(source)} ({compiler}) ===\n{output}", file=sys.stderr)
if failed:
    sys.exit(f"syntax check: {failed} of {len(passes) + len(arm64)} compiles failed alone")
print(f"syntax check: {len(arm64)} engine sources compile alone for arm64, "
      f"{len(passes)} editor, test and vector-path sources for x86-64", file=sys.stderr)
EOF
