#!/usr/bin/env bash
# Draws the welcome banner (313 x 112, the size of the progress page's picture) that the tests
# serve and whose digest the build expects by default. Run again only to change the picture:
# the JPEG is kept in the repository so that its digest stays the same on every machine.
set -euo pipefail
out=${1:-$(dirname "$0")/QuorReachBanner.jpg}
convert -size 313x112 gradient:'#0b3d6e'-'#1f7fc4' \
  -fill '#f5a623' -draw 'circle 56,56 56,18' \
  -fill '#ffffff' -draw 'roundrectangle 110,36 290,50 6,6' \
  -fill '#cfe3f4' -draw 'roundrectangle 110,62 250,74 6,6' \
  -strip -quality 90 -sampling-factor 4:2:0 "jpeg:$out"
