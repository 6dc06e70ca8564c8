#!/bin/sh
# Becomes an X server of its own, Xvfb on a free display, with a screen of WIDTHxHEIGHT;
# writes the display's number on a line of its standard output once the server takes
# clients, and nothing else there. Its own messages go to standard error. Whoever starts it
# ends it, by the process id it started: the server's own.
#
#   xvfb.sh WIDTHxHEIGHT
#
# -displayfd picks a free display, so several servers run side by side; -noreset keeps the
# server as it is when its last client leaves.
set -eu
exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${1}x24" 3>&1 1>&2
