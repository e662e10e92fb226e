#!/usr/bin/env bash
# Fails when a name the host gave up comes back: the host's names are our own.
# Each pattern is written so that this file does not match itself.
set -u
cd "$(dirname "$0")/../.."
patterns=(
  '\bG[a]meObject\b' '\bg[a]meObject\(' '\bA[d]dComponent\b' '\bG[e]tComponents?\b' '\bG[e]tComponentInChildren\b'
  '\bA[w]ake\(' '\bO[n]Enable\(' '\bO[n]Disable\(' '\bO[n]Destroy\(' '\bL[a]teUpdate\(' '\b(void|->|::)\s*S[t]art\(\)'
  '\b(void|->|::)\s*U[p]date\(\)' '\bI[n]stantiate\b' '\bF[i]ndObjectsOfType\b' '\bF[i]ndObjectOfType\b'
  '\bS[e]ndMessage\b' '\bD[e]stroyImmediate\b' '\ba[c]tiveInHierarchy\b' '\bi[s]ActiveAndEnabled\b'
  '\bd[e]ltaTime\b' '\bu[n]scaledDeltaTime\b' '\bm[a]ximumDeltaTime\b' '\bP[h]ysics2D\b' '\bC[o]llider2D\b'
  '\bO[v]erlapPoint\b' '\bR[a]ycastHit2D\b' '\bW[a]itForSeconds\b' '\bC[a]mera::main\b' '\bS[c]reenToWorldPoint\b'
  '\bW[o]rldToScreenPoint\b' '\b[SG][e]tSiblingIndex\b' '\bl[o]ssyScale\b' '\bT[r]ansformPoint\b'
  '\bl[o]calEulerAngles\b' '\ba[c]tiveSelf\b' '\bT[i]me::'
)
regex=$(IFS='|'; echo "${patterns[*]}")
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files -co --exclude-standard -- src apps tests bench data scripts README.md CMakeLists.txt | grep -v -E '\.(svg|png)$')
else
  files=$(find src apps tests bench data scripts README.md CMakeLists.txt -type f ! -name '*.svg' ! -name '*.png')
fi
found=$(printf '%s\n' $files | xargs grep -n -P "$regex" 2>/dev/null)
if [ -n "$found" ]; then
  echo "These lines use a host name we gave up (see the host's own names in src/host/):"
  echo "$found"
  exit 1
fi
echo "host names: none of the old names found"
