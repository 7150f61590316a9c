#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Two build steps of the browser version, run by cmake/web.cmake.

single: writes the page as one self-contained file to open from disk: each
  style sheet and script the page loads goes into it (the program's script
  from --program, built with its WebAssembly inside, run where its template
  stands; the scripts of other templates stay in theirs), the icon becomes a data
  address and the web-app manifest, which needs a server, is left out. Any
  other reference to a file of the site fails the build, so a file added to
  the page cannot be forgotten.

worker: writes the service worker from its template with the site's files
  and a version made from their contents.
"""

import argparse
import base64
import hashlib
import html
import json
import os
import re
import sys

TAG = re.compile(r"<(script|link)\b([^>]*)>(?:\s*</script>)?", re.IGNORECASE)
ATTRIBUTE = re.compile(r"""([a-zA-Z-]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))?""")
REFERENCE = re.compile(r"""\b(?:src|href)\s*=\s*["']?([^"'\s>]+)""", re.IGNORECASE)
# The service worker's template lines that the build fills in.
VERSION_LINE = re.compile(r"^const VERSION = .*;$", re.MULTILINE)
FILES_LINE = re.compile(r"^const FILES = .*;$", re.MULTILINE)
WORKER_NAME = "sw.js"


def fail(message):
    sys.exit(f"web_bundle: {message}")


def attributes(text):
    found = {}
    for name, value in ATTRIBUTE.findall(text):
        if value[:1] in "\"'":
            value = value[1:-1]
        found[name.lower()] = html.unescape(value)
    return found


def local(reference):
    return not re.match(r"^(?:[a-z][a-z0-9+.-]*:|#|//)", reference, re.IGNORECASE)


def site_file(site, name):
    path = os.path.normpath(os.path.join(site, name))
    if os.path.dirname(path) != os.path.normpath(site) or not os.path.isfile(path):
        fail(f"the page loads {name!r}, which is no file of the site")
    return path


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def single(site, program, out):
    page = read_text(os.path.join(site, "index.html"))
    program_name = os.path.basename(program)

    def inline(match):
        tag, attrs = match.group(1).lower(), attributes(match.group(2))
        if tag == "script":
            if "src" not in attrs:
                return match.group(0)
            name = attrs["src"]
            path = program if name == program_name else site_file(site, name)
            code = read_text(path)
            # Inside <script> only "</script" ends the element.
            if re.search(r"</script", code, re.IGNORECASE):
                fail(f"{name} holds '</script' and cannot be written into the page")
            return "<script>" + code + "</script>"
        rel = attrs.get("rel", "").lower().split()
        href = attrs.get("href", "")
        if "stylesheet" in rel:
            css = read_text(site_file(site, href))
            if re.search(r"</style", css, re.IGNORECASE):
                fail(f"{href} holds '</style' and cannot be written into the page")
            return "<style>" + css + "</style>"
        if "manifest" in rel:
            return ""
        if "icon" in rel and local(href):
            with open(site_file(site, href), "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            kind = "image/svg+xml" if href.endswith(".svg") else "application/octet-stream"
            return f'<link rel="icon" href="data:{kind};base64,{data}">'
        return match.group(0)

    # The served page starts the program from a template after its first
    # paint, for the network's sake; from disk there is no network to wait
    # for, and a script written out of a template would be compiled twice:
    # the program runs where the template stood, which is left empty.
    program_template = re.compile(
        r'<template id="program">\s*(<script\b[^>]*>\s*</script>)\s*</template>', re.IGNORECASE)
    if not program_template.search(page):
        fail("index.html has no <template id=\"program\"> holding the program's script")
    page = program_template.sub(lambda m: '<template id="program"></template>' + m.group(1), page, count=1)
    bundled = TAG.sub(inline, page)
    # What is left outside the inlined scripts and styles must load nothing
    # from the site.
    markup = re.sub(r"<(script|style)>.*?</\1>", "", bundled, flags=re.DOTALL | re.IGNORECASE)
    left = [r for r in REFERENCE.findall(markup) if local(r)]
    if left:
        fail(f"the page still loads {', '.join(left)} from the site")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(bundled)
    os.replace(out + ".tmp", out)


def worker(site, template, out):
    names = sorted(n for n in os.listdir(site) if n != WORKER_NAME and os.path.isfile(os.path.join(site, n)))
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode("utf-8") + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    text = read_text(template)
    if not VERSION_LINE.search(text) or not FILES_LINE.search(text):
        fail(f"{template} lacks its 'const VERSION = ...;' or 'const FILES = ...;' line")
    text = VERSION_LINE.sub(lambda _: f"const VERSION = {json.dumps(digest.hexdigest()[:16])};", text, count=1)
    text = FILES_LINE.sub(lambda _: f"const FILES = {json.dumps(['./'] + names)};", text, count=1)
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    steps = parser.add_subparsers(dest="step", required=True)
    s = steps.add_parser("single")
    s.add_argument("--site", required=True)
    s.add_argument("--program", required=True)
    s.add_argument("--out", required=True)
    w = steps.add_parser("worker")
    w.add_argument("--site", required=True)
    w.add_argument("--template", required=True)
    w.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.step == "single":
        single(args.site, args.program, args.out)
    else:
        worker(args.site, args.template, args.out)


if __name__ == "__main__":
    main()
