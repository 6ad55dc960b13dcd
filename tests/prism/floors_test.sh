#!/bin/sh
# The include lines keep prism's floors apart: the core and the command
# line include nothing of the full-screen program, the core nothing of the
# command line, and the sauce and art libraries nothing of prism or the
# console. Prints each include that crosses and fails when there is one.
cd "$1" || exit 2
status=0
cross() {  # FILES... -- PATTERN WHY
  pattern=$1 why=$2
  shift 2
  hits=$(grep -Hn "^#include \"$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed "s|\$|   ($why)|"
    status=1
  fi
}
cross 'prism/screen/' 'the core draws nothing' prism/core/*
cross 'prism/cli/' 'the core knows no command line' prism/core/*
cross 'prism/screen/' 'the command line draws nothing' prism/cli/*
cross 'prism/' 'the SAUCE library stands alone' sauce/*
cross 'console/' 'the SAUCE library stands alone' sauce/*
cross 'prism/' 'the art library stands alone' art/*
cross 'console/' 'the art library stands alone' art/*
exit $status
