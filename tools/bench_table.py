#!/usr/bin/env python3
"""Reads the Google Benchmark JSON files that tools/bench writes and prints the figures
against their budgets as a Markdown table (medians of the repetitions; a figure over many
routes or screens is the worst of them, named in the last column).

    tools/bench_table.py DIR [--routes]
"""
import json
import os
import sys


def load(path):
    """name -> the median run (or the only run) of each benchmark of one file."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data.get('benchmarks', []):
        name = b.get('run_name', b['name'])
        if b.get('error_occurred'):
            runs[name] = dict(b, error=True)
            continue
        if b.get('run_type') == 'aggregate':
            if b.get('aggregate_name') == 'median':
                runs[name] = b
        elif name not in runs:
            runs[name] = b
    # Names lose the "/iterations:N" and "/manual_time" parts.
    clean = {}
    for name, b in runs.items():
        parts = [p for p in name.split('/') if not p.startswith(('iterations:', 'repeats:')) and p != 'manual_time']
        clean['/'.join(parts)] = b
    return clean


def ms(b):
    unit = {'ns': 1e-6, 'us': 1e-3, 'ms': 1, 's': 1e3}[b.get('time_unit', 'ns')]
    return b['real_time'] * unit


def main(argv):
    out = argv[1]
    show_routes = '--routes' in argv
    startup = load(os.path.join(out, 'startup.json'))
    visitor = load(os.path.join(out, 'visitor.json'))
    paint = load(os.path.join(out, 'paint.json'))
    memory = {**load(os.path.join(out, 'memory-screens.json')), **load(os.path.join(out, 'memory-photos.json'))}
    decode = load(os.path.join(out, 'decode.json'))
    bluetooth = load(os.path.join(out, 'bluetooth.json'))

    rows = []  # (figure, value, budget, where)

    def row(figure, value, budget, where=''):
        rows.append((figure, value, budget, where))

    for name, title in (('WindowFirstLaunch', 'first launch (no settings, 400 ms zoom)'),
                        ('WindowStartAnimationOff', 'start with transitions off')):
        b = startup.get(name)
        if not b or b.get('error'):
            row('Start-up, ' + title, None, None, 'not run (no Xvfb?)')
            continue
        row('Start-up, %s: end of the first paint (ms)' % title, b['first_paint_ms'], 250)
        row('Start-up, %s: first frame showing the menu (ms)' % title, b['first_menu_frame_ms'], None)
        row('Start-up, %s: menu fully shown (ms)' % title, b['menu_shown_ms'], None)

    def worst(runs, prefix, counter):
        best = None
        for name, b in runs.items():
            if not name.startswith(prefix) or b.get('error'):
                continue
            v = b[counter] if counter else ms(b)
            if best is None or v > best[0]:
                best = (v, name[len(prefix):])
        return best

    for effect, label in (('off', 'transitions off'), ('zoom', '400 ms zoom'), ('flip', '400 ms flip')):
        for visit, vlabel in (('cold', 'first visit'), ('warm', 'later visit')):
            def pick(counter):
                found = None
                for name, b in visitor.items():
                    if name.startswith('Visit/%s/' % effect) and name.endswith('/' + visit) and not b.get('error'):
                        v = b[counter]
                        if found is None or v > found[0]:
                            found = (v, name.split('/')[2])
                return found
            f = pick('first')
            if f:
                row('Tap to the end of the first frame, %s, %s (ms)' % (label, vlabel), f[0], 50, f[1])
            later = pick('worst_later') if effect != 'off' else pick('second')
            if later:
                what = 'worst later frame of the transition' if effect != 'off' else 'second frame'
                row('%s, %s, %s (ms)' % (what.capitalize(), label, vlabel), later[0], 16.7, later[1])
            if effect != 'off':
                t = pick('paint_total')
                if t:
                    row('Paint time of the whole transition, %s, %s (ms)' % (label, vlabel), t[0], None, t[1])

    for target in ('portrait/720x1280', 'landscape/1280x720', 'portrait/450x800', 'landscape/800x450'):
        w = None
        for name, b in paint.items():
            if name.startswith('BM_PaintScreen/') and name.endswith('/' + target) and not b.get('error'):
                if w is None or ms(b) > w[0]:
                    w = (ms(b), name.split('/')[1])
        if w:
            row('Paint of a steady screen, %s (ms)' % target, w[0], 8, w[1])
    if 'BM_PaintHeavyTree' in paint:
        row('Paint of the heavy synthetic tree, 720x1280 (ms)', ms(paint['BM_PaintHeavyTree']), None)

    for name, title, budget in (('AfterEveryScreen', 'after visiting every screen', 100),
                                ('After200Photos', 'after 200 distinct photos', 120)):
        b = memory.get(name)
        if b and not b.get('error'):
            row('Resident memory %s (MB)' % title, b['rss_mb'], budget,
                'decoded pictures %.1f MB' % b['cache_mb'])

    raw = decode.get('BM_RawDecode/shown')
    for name, title in (('BM_RawDecode/natural', 'raw JPEG decode of a 1024x640 photo, natural size'),
                        ('BM_RawDecode/shown', 'raw JPEG decode at the shown 720x450 (Qt scaled)'),
                        ('BM_AppDecode/shown', "the app's decode at the shown 720x450"),
                        ('BM_FirstShow', 'a photo shown for the first time (plan, decode, paint)')):
        b = decode.get(name)
        if b:
            budget = 1.5 * ms(raw) if raw and name != 'BM_RawDecode/shown' and name != 'BM_RawDecode/natural' else None
            row('Decode: %s (ms)' % title, ms(b), budget, '' if budget is None else 'budget 1.5 x raw at the shown size')

    b = bluetooth.get('BM_nearestPointRefresh/32')
    if b:
        row("The map's position refresh from a beacon report of 32 devices (ms)", ms(b), 1)

    print('| figure | measured | budget | note |')
    print('|---|---:|---:|---|')
    failed = 0
    for figure, value, budget, where in rows:
        if value is None:
            print('| %s | - | - | %s |' % (figure, where))
            continue
        ok = budget is None or value <= budget
        failed += not ok
        mark = '' if budget is None else (' ok' if ok else ' **over**')
        shown = '%.3f' % value if value < 1 else '%.1f' % value
        print('| %s | %s | %s%s | %s |' % (figure, shown, '-' if budget is None else '%.1f' % budget, mark, where))
    if show_routes:
        print()
        print('| route | first (ms) | second (ms) | worst later (ms) | paint total (ms) |')
        print('|---|---:|---:|---:|---:|')
        for name in sorted(visitor):
            b = visitor[name]
            if b.get('error'):
                print('| %s | error | | | |' % name)
                continue
            print('| %s | %.1f | %.1f | %.1f | %.1f |' % (name, b['first'], b['second'], b['worst_later'], b['paint_total']))
    if failed:
        print('\n%d figure(s) over budget' % failed)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
