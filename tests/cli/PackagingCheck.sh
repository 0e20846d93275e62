#!/bin/sh
# The desktop entry and the MIME types of the file kinds: desktop-file-validate accepts the entry, it
# passes the files it is given (%F), and every MIME type it declares is defined with a glob.
# Usage: PackagingCheck.sh PACKAGING_FOLDER
set -eu
folder=$1
command -v desktop-file-validate >/dev/null || exit 77
desktop-file-validate "$folder/quillon.desktop"
grep -q '^Exec=quillon %F$' "$folder/quillon.desktop"
python3 - "$folder/quillon.desktop" "$folder/quillon-mime.xml" <<'PY'
import sys, xml.dom.minidom
entry = dict(l.split("=", 1) for l in open(sys.argv[1]) if "=" in l)
declared = [t for t in entry["MimeType"].strip().split(";") if t]
doc = xml.dom.minidom.parse(sys.argv[2])
defined = {m.getAttribute("type"): [g.getAttribute("pattern") for g in m.getElementsByTagName("glob")]
           for m in doc.getElementsByTagName("mime-type")}
assert set(declared) == set(defined), (declared, list(defined))
globs = sorted(g for gs in defined.values() for g in gs)
want = sorted("*." + e for e in "tra tsp stm per mst tgt cpl adt bpt cfg".split())
assert globs == want, globs
PY
echo ok
