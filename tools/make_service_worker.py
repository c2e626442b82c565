#!/usr/bin/env python3
"""Writes the page's service worker (SITE/sw.js) from its template: the list
of every file the built site holds, and the build's name, a hash of those
files' names and bytes. Run by the web build after everything else has
written into the site; the file is rewritten only when it changes.

    make_service_worker.py TEMPLATE SITE
"""
import hashlib
import json
import os
import sys

# Not cached: the worker itself, and a publisher's host.json (put beside the page, never built).
SKIP = {"sw.js", "host.json"}


def main():
    template, site = sys.argv[1], sys.argv[2]
    files = []
    for folder, _, names in os.walk(site):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), site).replace(os.sep, "/")
            if rel not in SKIP and not n.startswith("."):
                files.append(rel)
    files.sort()
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    out = os.path.join(site, "sw.js")
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
