/*
 * Puts a fixed bash serve loop before the test's body. The same file serves commands in a loop,
 * and when it sources itself with one command's arguments, the if is skipped and only the body
 * runs.
 */
#include "StandInConverter.h"

QByteArray StandInConverterScript(const QByteArray &body)
{
    static const char serve[] = R"(#!/bin/bash
if [ "$1" = --serve ]; then
  while :; do
    args=()
    while :; do
      IFS= read -r -d '' arg || exit 0
      [ -z "$arg" ] && break
      args+=("$arg")
    done
    out=$( (set -- "${args[@]}"; . "$0") 2>&1 )
    status=$?
    [ $status -gt 128 ] && kill -s $((status - 128)) $$
    if [ $status -eq 0 ]; then line=${out%%$'\n'*}; else line=${out##*$'\n'}; fi
    printf '%d %s\n' "$status" "$line"
  done
fi
)";
    return QByteArray(serve) + body + '\n';
}
