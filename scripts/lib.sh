# Shared by the set-up and test scripts.

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 4)"

# node-gyp builds against the headers of the node that runs it; where a
# distribution installed them beside node (as Debian's nodesource packages
# do), use those instead of downloading them.
if [[ -z "${npm_config_nodedir:-}" && -f /usr/include/node/node_version.h ]]; then
  export npm_config_nodedir=/usr
fi

node_gyp() {
  local gyp
  gyp="$(dirname "$(command -v node)")/../lib/node_modules/npm/node_modules/node-gyp/bin/node-gyp.js"
  if [[ -f "$gyp" ]]; then
    node "$gyp" "$@" ${npm_config_nodedir:+--nodedir="$npm_config_nodedir"}
  else
    npx --yes node-gyp "$@" ${npm_config_nodedir:+--nodedir="$npm_config_nodedir"}
  fi
}
