#!/usr/bin/env python3
"""Makes the self-contained page: the site's index.html with the program
(its WebAssembly already inside its JavaScript) and the pictures inlined,
so that it opens from a file, with no server and no network. It has no
manifest and no service worker: a page opened from a file installs
nothing.

Usage: single_page.py INDEX_HTML PROGRAM_JS SITE_FOLDER OUTPUT_HTML
"""

import base64
import json
import os
import re
import sys

PICTURES = ["background.png", "background@2x.png", "ionvale.png", "ionvale-64.png"]


def data_url(path):
    with open(path, "rb") as picture:
        return "data:image/png;base64," + base64.b64encode(picture.read()).decode("ascii")


def main(index, program, site, output):
    with open(index, encoding="utf-8") as page_file:
        page = page_file.read()
    with open(program, encoding="utf-8") as program_file:
        script = program_file.read().replace("</script", "<\\/script")
    inline = {name: data_url(os.path.join(site, name)) for name in PICTURES}
    page = re.sub(r'\s*<link rel="manifest"[^>]*>', "", page)
    page = page.replace('<link rel="icon" href="ionvale-64.png">',
                        '<link rel="icon" href="%s">' % inline["ionvale-64.png"])
    page = re.sub(r'<script>[^<]*serviceWorker[^<]*</script>\n?', "", page)
    scripts = "<script>var IonvaleInline = %s;</script>\n<script>%s</script>" % (json.dumps(inline), script)
    if '<script src="ionvale.js"></script>' not in page:
        raise SystemExit("%s does not load ionvale.js" % index)
    page = page.replace('<script src="ionvale.js"></script>', scripts)
    with open(output, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
