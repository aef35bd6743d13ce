#!/usr/bin/env bash
# Draws the cat's picture, catmac.JPG: a friendly cartoon cat face, 220 x 200.
# The program draws the cat's eyes and mouth itself, so the picture keeps these places free of
# black and red (white eye patches, a cream muzzle): the eyes around (60..76, 80..100) and
# (136..152, 80..100), the mouth at (76..136, 138..148). Lines stay a JPEG block away from them.
# Needs ImageMagick's convert. Run it from anywhere; it writes beside itself.
set -euo pipefail
cd "$(dirname "$0")"

fur='#f0a050'
stripe='#c8702c'
outline='#8a4b1f'
inner_ear='#f7b8c8'
cream='#fff4e0'
nose='#e8788a'
blush='#f6b3a8'
whisker='#7a5638'

convert -size 220x200 xc:'#cfe8f7' \
  -stroke "$outline" -strokewidth 3 -fill "$fur" \
  -draw "polygon 28,84 42,6 100,44" \
  -draw "polygon 192,84 178,6 120,44" \
  -stroke none -fill "$inner_ear" \
  -draw "polygon 42,64 48,22 84,46" \
  -draw "polygon 178,64 172,22 136,46" \
  -stroke "$outline" -strokewidth 3 -fill "$fur" \
  -draw "ellipse 110,112 92,80 0,360" \
  -stroke "$stripe" -strokewidth 5 \
  -draw "line 110,38 110,58" \
  -draw "line 94,41 97,58" \
  -draw "line 126,41 123,58" \
  -stroke "$outline" -strokewidth 2 -fill white \
  -draw "ellipse 68,90 17,19 0,360" \
  -draw "ellipse 144,90 17,19 0,360" \
  -stroke none -fill "$blush" \
  -draw "ellipse 46,128 11,7 0,360" \
  -draw "ellipse 174,128 11,7 0,360" \
  -fill "$cream" \
  -draw "ellipse 106,142 42,22 0,360" \
  -fill "$nose" \
  -draw "polygon 97,120 115,120 106,130" \
  -stroke "$whisker" -strokewidth 2 \
  -draw "line 60,132 16,122" \
  -draw "line 60,140 14,142" \
  -draw "line 60,148 18,160" \
  -draw "line 152,132 196,122" \
  -draw "line 152,140 198,142" \
  -draw "line 152,148 194,160" \
  -strip -quality 92 -sampling-factor 1x1 catmac.JPG
