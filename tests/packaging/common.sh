# Shared by the packaging checks: their arguments (BUILD_DIR APP_ID ICON_SIZES...), a work
# folder removed at the end, and fail MESSAGE.
set -euo pipefail
build=$1
app_id=$2
shift 2
sizes=("$@")
check_name=$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/mosaro-$check_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$check_name: $*" >&2
  exit 1
}
