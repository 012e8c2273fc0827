#!/usr/bin/env bash
# Starts Vaultora on the device given by DEVICE, or on a simulated device under build/.
set -euo pipefail
echo "Vaultora cannot start yet: the program's start-up is not built. Only its libraries and their tests exist;"
echo "run 'make test' to build and check them."
exit 1
