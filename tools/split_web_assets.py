#!/usr/bin/env python3
"""Split the assets into what the page's first screen needs and what it streams after.

    split_web_assets.py --assets DIR --start-scene scenes/start.json \
        --start-dir OUT_DIR --streamed OUT.data --manifest OUT.json

The start part (copied into OUT_DIR, which the file packager packs) is every
file but the pictures and sounds, plus the pictures the start scene names.
The other pictures and the sounds are put one after another in OUT.data;
OUT.json lists them: {"files": [{"path": "/assets/...", "start": n, "end": n}]}.
"""
import argparse
import json
import os
import shutil

STREAMED_FOLDERS = ('art', 'emoji', 'sounds')


def sprite_names(node, out):
    """Every string under a "sprite" key, anywhere in a scene."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == 'sprite' and isinstance(v, str) and v:
                out.add(v)
            else:
                sprite_names(v, out)
    elif isinstance(node, list):
        for v in node:
            sprite_names(v, out)


def sprite_file(entry):
    if 'file' in entry:
        return entry['file']
    if 'twemoji' in entry:
        return f"emoji/{entry['twemoji']}.svg"
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', required=True)
    ap.add_argument('--start-scene', required=True)
    ap.add_argument('--start-dir', required=True)
    ap.add_argument('--streamed', required=True)
    ap.add_argument('--manifest', required=True)
    a = ap.parse_args()

    with open(os.path.join(a.assets, a.start_scene), encoding='utf-8') as f:
        names = set()
        sprite_names(json.load(f), names)
    with open(os.path.join(a.assets, 'sprites.json'), encoding='utf-8') as f:
        sprites = json.load(f)['sprites']
    wanted = {sprite_file(sprites[n]) for n in names if n in sprites} - {None}

    start, streamed = [], []
    for root, dirs, files in os.walk(a.assets):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(root, name), a.assets).replace(os.sep, '/')
            later = rel.split('/')[0] in STREAMED_FOLDERS and rel not in wanted
            (streamed if later else start).append(rel)

    shutil.rmtree(a.start_dir, ignore_errors=True)
    for rel in start:
        out = os.path.join(a.start_dir, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        shutil.copyfile(os.path.join(a.assets, rel), out)

    listed, at = [], 0
    with open(a.streamed, 'wb') as data:
        for rel in streamed:
            with open(os.path.join(a.assets, rel), 'rb') as f:
                b = f.read()
            data.write(b)
            listed.append({'path': '/assets/' + rel, 'start': at, 'end': at + len(b)})
            at += len(b)
    with open(a.manifest, 'w', encoding='utf-8') as f:
        json.dump({'files': listed}, f, indent=0)
    print(f'split_web_assets: {len(start)} files at the start, {len(streamed)} streamed ({at // 1024} KB)')


if __name__ == '__main__':
    main()
