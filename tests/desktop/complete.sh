#!/usr/bin/env bash
# Asks the bash completion of quorvane-zip what it offers for a command line, the way bash
# does when Tab is pressed at its end; prints one candidate a line, sorted.
#   complete.sh COMPLETION-FILE 'quorvane-zip extract a.zip '

source /usr/share/bash-completion/bash_completion
source "$1"
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS <<<"$COMP_LINE"
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_quorvane_zip quorvane-zip "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
exit 0
