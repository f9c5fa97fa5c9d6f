# The command line of the benchmark scripts that run ILAsm programs under
# vexa-run; sourced by them after they set `root` (the source tree).
#
# read_tool_options [SWITCH...] -- ARGS...: reads ARGS as
#   [--SWITCH...] [--build DIR] [--vexa-run PATH] [--cilasm PATH] [--work DIR]
# and sets build, vexa_run, cilasm and work (made if missing), and each
# SWITCH variable to 1 when given, 0 otherwise. Without --vexa-run/--cilasm
# the tools are taken from the build directory (build/release by default);
# without --work, a new temporary directory. Anything else prints the usage
# and exits with status 2.
read_tool_options() {
  local switches=() usage="usage: $0" s
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    switches+=("$1")
    usage+=" [--$1]"
    printf -v "$1" 0
    shift
  done
  [ $# -gt 0 ] && shift
  usage+=" [--build DIR] [--vexa-run PATH] [--cilasm PATH] [--work DIR]"
  build="$root/build/release"
  vexa_run=""
  cilasm=""
  work=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --build) build="$2"; shift ;;
      --vexa-run) vexa_run="$2"; shift ;;
      --cilasm) cilasm="$2"; shift ;;
      --work) work="$2"; shift ;;
      *)
        for s in "${switches[@]}"; do
          if [ "$1" = "--$s" ]; then printf -v "$s" 1; shift; continue 2; fi
        done
        echo "$usage" >&2
        exit 2 ;;
    esac
    shift
  done
  [ -n "$vexa_run" ] || vexa_run="$build/tools/vexa-run/vexa-run"
  [ -n "$cilasm" ] || cilasm="$build/tools/cilasm/cilasm"
  [ -n "$work" ] || work="$(mktemp -d)"
  mkdir -p "$work"
}
