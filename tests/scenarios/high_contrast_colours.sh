# Sourced: use_high_contrast_colours puts the system colours of a high-contrast black scheme in
# the prefix (PREFIX, before a program starts there), as the system's colour settings would.
high_contrast_colours=(
  "Window=0 0 0" "WindowText=255 255 255" "ButtonFace=0 0 0" "ButtonText=255 255 255"
  "Hilight=26 235 255" "HilightText=0 0 0" "HotTrackingColor=255 255 0" "GrayText=63 242 0"
  "Background=0 0 0" "3DFace=0 0 0"
)
use_high_contrast_colours() {
  local entry
  for entry in "${high_contrast_colours[@]}"; do
    "$wine_run" --prefix "$PREFIX" reg add 'HKCU\Control Panel\Colors' /v "${entry%%=*}" /t REG_SZ \
      /d "${entry#*=}" /f >/dev/null
  done
  # A program reads the colours when it starts; the prefix's server and desktop start anew.
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null || true
}
