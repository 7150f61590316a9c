#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The compiler launcher of every layer and test suite (cmake/layer_rule.cmake):
# compiles as asked, then checks every header the compile really read, as
# the compiler's dependency file lists them, against the object's row. A
# refused object is removed, so that the next build compiles and checks it
# again.
#   layer_compile.sh CMAKE CONFIG COMPILER ARGUMENTS...
cmake=$1
config=$2
shift 2
object=
depfile=
source=
prev=
for arg in "$@"; do
  case $prev in
    -o) object=$arg ;;
    -MF) depfile=$arg ;;
    -c) source=$arg ;;
  esac
  case $arg in
    -MF?*) depfile=${arg#-MF} ;;
  esac
  prev=$arg
done
# A generator that asks for no dependency file gets one for the check.
if [ -z "$depfile" ] && [ -n "$object" ]; then
  depfile=$object.reads.d
  set -- "$@" -MD -MF "$depfile"
fi
"$@" || exit $?
[ -n "$depfile" ] || exit 0
if ! "$cmake" -DCONFIG="$config" -DDEPFILE="$depfile" -DOBJECT="$object" -DSOURCE="$source" -DCWD="$(pwd)" \
  -P "$(dirname "$0")/layer_depfile.cmake"; then
  rm -f "$object"
  exit 1
fi
