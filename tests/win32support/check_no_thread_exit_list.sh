#!/bin/sh
# Fails when a program carries the C++ runtime's list of thread-local destructors
# (__cxa_thread_atexit). Under MinGW that list's key is deleted while the process exits, and a
# worker thread that ends at that moment deadlocks with the deletion inside winpthreads: the
# program then never ends (seen as test programs that passed and hung on exit). The program's
# thread-locals stay plain data; what a thread sets up it undoes itself (sys::startWorker).
#   check_no_thread_exit_list.sh <nm> <program.exe> ...
set -eu
nm=$1
shift
status=0
for program in "$@"; do
  symbols=$("$nm" "$program") || { echo "cannot read the symbols of $program"; exit 2; }
  if printf '%s\n' "$symbols" | grep -q '__cxa_thread_atexit'; then
    echo "$(basename "$program") keeps thread-local destructors (__cxa_thread_atexit): a thread_local with a destructor"
    status=1
  fi
done
[ $status -eq 0 ] && echo "no thread-local destructors in $# programs"
exit $status
