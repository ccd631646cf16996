#!/usr/bin/env bash
# Checks the parameter metadata of Kavro's LV2 bundle, and validates the bundle against the installed LV2 schemas (lv2_validate) and fails on
# every error but the few that JUCE's generator writes into every plug-in's metadata:
# - pg:group on parameters: the schema allows it on ports only; JUCE writes the parameter
#   groups that way, and hosts that show groups read it;
# - doap:maintainer and doap:release on a plug-in not also declared a doap:Project;
# - the UI's ui:noUserResize as extension data and opts:interface as a feature;
# - the program preset's state key, which has no schema.
# Usage: lv2_validate_test.sh <bundle folder>
set -euo pipefail
bundle=$1

report=$(lv2_validate "$bundle"/*.ttl 2>&1 | grep -v '^Skipping' || true)
grep -q '^Found' <<<"$report" || { echo "$report"; echo "lv2_validate did not run"; exit 1; }

# One line per error: its message and the lines that say where.
errors=$(awk '/^error/ { if (e != "") print e; e = $0; next }
              /^Found/ { if (e != "") print e; e = ""; next }
              { gsub (/^[ \t]+/, ""); e = e " | " $0 }
              END { if (e != "") print e }' <<<"$report")

unexpected=$(grep -v \
  -e 'not in domain <http://lv2plug.in/ns/lv2core#Port> .*port-groups#group' \
  -e 'not in domain <http://usefulinc.com/ns/doap#Project> .*doap#\(maintainer\|release\)' \
  -e 'not in range <http://lv2plug.in/ns/lv2core#ExtensionData> .*ui#noUserResize' \
  -e 'not in range <http://lv2plug.in/ns/lv2core#Feature> .*options#interface' \
  -e 'undefined property .*:Program' \
  -e 'Property <[^>]*:Program> has no label' <<<"$errors" || true)

if [ -n "$unexpected" ]; then
  echo "lv2_validate reports:"
  echo "$unexpected"
  exit 1
fi
echo "$(grep -c . <<<"$errors") errors, all from JUCE's generator"

# Limiter Mode's labels sit on its values 0, 1 and 2; a switch is a boolean, a choice an integer.
statement() { awk -v start="plug:$1" '$0 == start, / \.$/' "$bundle/dsp.ttl" | tr -d '\t\n'; }
statement safeLimiterMode | grep -q 'atom:Int.*"Off" ;rdf:value 0 ;.*"Safe" ;rdf:value 1 ;.*"Aggro" ;rdf:value 2 ;' \
  || { echo "Limiter Mode:"; statement safeLimiterMode; exit 1; }
statement warm | grep -q 'rdfs:range atom:Bool' || { echo "Warm:"; statement warm; exit 1; }
statement releaseMs | grep -q 'rdfs:range atom:Float' || { echo "Release:"; statement releaseMs; exit 1; }
