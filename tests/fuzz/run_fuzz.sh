#!/usr/bin/env bash
# Runs one fuzz target over its seed corpus: run_fuzz.sh TARGET SEEDS FOUND
# [libFuzzer options]. FOUND, where libFuzzer puts the inputs it finds, starts
# empty so that every run starts from the seeds alone.
set -eu
target=$1 seeds=$(realpath "$2") found=$3
shift 3
rm -rf "$found"
mkdir -p "$found"
exec "$target" "$@" "$(realpath "$found")" "$seeds"
