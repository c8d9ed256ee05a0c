#!/bin/sh
# The same random estimates through two builds of the engine, the x87 and the portable one;
# they must agree estimate for estimate.
#   compare_backends.sh X87_ESTIMATE_DIGEST PORTABLE_ESTIMATE_DIGEST [SEED [COUNT]]
# Either command may carry an emulator in front ("qemu-aarch64 build-arm64/tests/estimate_digest").
# On a difference, prints the first block that differs from both builds in full.
set -eu
first=$1
second=$2
seed=${3:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
count=${4:-1000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

echo "seed $seed, $count estimates"
$first --seed "$seed" --count "$count" >"$dir/first" &
pid=$!
$second --seed "$seed" --count "$count" >"$dir/second"
wait "$pid"
if cmp -s "$dir/first" "$dir/second"; then
  tail -n 1 "$dir/first"
  echo "both builds agree"
  exit 0
fi
block=$(diff "$dir/first" "$dir/second" | sed -n 's/^< block \([0-9]*\) .*/\1/p' | head -n 1)
echo "the builds differ from block $block on (seed $seed)"
$first --seed "$seed" --count "$count" --show "$block" | grep -v '^block ' >"$dir/first.block"
$second --seed "$seed" --count "$count" --show "$block" | grep -v '^block ' >"$dir/second.block"
diff "$dir/first.block" "$dir/second.block" | head -n 40 || true
exit 1
