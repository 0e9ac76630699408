# Sourced by the install checks: a temporary folder that goes at the end, a private HOME and XDG
# folders inside it, a failure counter, and a guard for the user's own install_manifest.txt in
# the build folder (which the checks must leave as it was).
# Needs $build; gives $work, fail <text>, and manifest_unchanged <what changed it>.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
       XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

manifest=$build/install_manifest.txt
manifest_hash() { if [ -e "$manifest" ]; then sha256sum < "$manifest"; else echo absent; fi; }
manifest_before=$(manifest_hash)
manifest_unchanged() { [ "$manifest_before" = "$(manifest_hash)" ] || fail "$1 changed $manifest"; }
