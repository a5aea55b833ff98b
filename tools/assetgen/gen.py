#!/usr/bin/python3
"""Generates every picture and content file of the app into assets/ (or the folder given).

    /usr/bin/python3 tools/assetgen/gen.py [OUT_DIR] [--only PART[,PART...]] [--photo NAME[,NAME...]]

PARTS: ui, photos, panoramas, maps, practical, texts. Output is deterministic: every picture
has its own fixed seed derived from its name.
"""
import json
import os
import sys
import zlib

import numpy as np
from PIL import Image, PngImagePlugin

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import scenes as S  # noqa: E402
import town  # noqa: E402
import ui  # noqa: E402
import maps  # noqa: E402
import tour  # noqa: E402
from noise import to_image  # noqa: E402

FULL = (1024, 640)      # full-size photos and tour pictures
THUMB = (360, 225)      # gallery thumbnails (_g.jpg): the portrait grid's cell of 360
TOUR = (720, 300)       # tour-point pictures (_z.jpg), laid out at the 720-unit width
PANO_TILE = (320, 720)  # one of the 15 tiles of a 360-degree panorama
PANO_W = PANO_TILE[0] * 15
# Site home tiles: 200 high, so that the stretch of the portrait layout (0.8) and of the
# landscape one (about 1.28) stay alike.
TILE_H = 200

GALLERY = {
    'c': list(range(51, 61)) + list(range(1, 15)),
    't': list(range(51, 58)) + [2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 16, 20, 21, 22, 23],
    'm': list(range(51, 59)) + [1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 15, 16],
    'o': list(range(51, 56)) + [1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12],
}
PANORAMAS = ['t15', 't16', 't18', 't20', 't24', 't25', 'o03', 'm04', 'm14']


def seed_of(name):
    return zlib.crc32(name.encode())


def rng_of(name, salt=''):
    return np.random.default_rng(seed_of(name + salt))


def save_jpg(img, path, quality=84):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Baseline, not progressive: a progressive JPEG decodes several times slower.
    img.convert('RGB').save(path, 'JPEG', quality=quality, optimize=True, progressive=False)


def save_png(img, path, text=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    info = None
    if text:
        info = PngImagePlugin.PngInfo()
        for key, value in text.items():
            info.add_text(key, value)
    img.save(path, 'PNG', optimize=True, pnginfo=info)


def save_gradient(path, w, h, top, bottom, alpha=(1, 1)):
    """A plain vertical gradient, marked as such so that the app draws it instead of decoding
    it: the text entry Stenwald-Fill gives the first and the last row as R,G,B,A."""
    def rgba(colour, a):
        return ','.join(str(int(min(max(v, 0), 1) * 255 + 0.5)) for v in (*colour, a))
    fill = 'vertical %s %s' % (rgba(top, alpha[0]), rgba(bottom, alpha[1]))
    save_png(ui.gradient(w, h, top, bottom, alpha=alpha), path, {'Stenwald-Fill': fill})


# ----------------------------------------------------------------------------- photos

# Scenes for the gallery photos that are not tour points, by site letter.
GALLERY_SCENES = {
    'c': [('hall', dict(variant=0)), ('specimen', dict(kind='ammonite')), ('hall', dict(variant=1)),
          ('specimen', dict(kind='trilobite')), ('hall', dict(variant=2)), ('specimen', dict(kind='crystal')),
          ('garden', dict()), ('hall', dict(variant=3))],
    't': [('wall', dict(kind='sandstone', fold=0.06)), ('quarry', dict(kind='sandstone', benches=3, water=False)),
          ('wall', dict(kind='sandstone', fold=0.14, fault=False)), ('forest', dict(kind='pine', season='pine')),
          ('quarry', dict(kind='sandstone', benches=2, water=True)), ('wall', dict(kind='sandstone', fold=0.02))],
    'm': [('quarry', dict(kind='limestone', benches=3)), ('wall', dict(kind='limestone', water=True, fold=0.03)),
          ('forest', dict(kind='beech')), ('wall', dict(kind='limestone', fold=0.08)),
          ('cave', dict(opening=True, rock='#8a8170')), ('quarry', dict(kind='limestone', benches=2))],
    'o': [('forest', dict(kind='beech', rocks=True)), ('cave', dict(opening=False, rock='#7a6650')),
          ('wall', dict(kind='greyshale', fold=0.05)), ('forest', dict(kind='beech', season='autumn')),
          ('cave', dict(opening=True, rock='#6f6a60')), ('forest', dict(kind='pine', season='pine'))],
}

PANORAMA_KINDS = {
    'quarry_lake': ('quarry', dict(kind='limestone', benches=3, water=True)),
    'quarry_wall': ('wall', dict(kind='limestone', fold=0.03, water=False, top=0.12, bottom=0.78)),
    'red_quarry': ('quarry', dict(kind='sandstone', benches=3, water=False)),
    'red_fold': ('wall', dict(kind='sandstone', fold=0.16, fault=False, top=0.1, bottom=0.8)),
    'red_gorge': ('wall', dict(kind='sandstone', fold=0.05, top=0.06, bottom=0.86)),
    'red_fault': ('wall', dict(kind='sandstone', fold=0.08, fault=True, top=0.14, bottom=0.8)),
    'red_pond': ('wall', dict(kind='sandstone', fold=0.04, water=True, top=0.12, bottom=0.7)),
    'red_view': ('quarry', dict(kind='sandstone', benches=2, water=False)),
    'karst_forest': ('forest', dict(kind='beech', path=True)),
}

PAINTERS = {
    'wall': S.rock_wall, 'quarry': S.quarry, 'cave': S.cave, 'forest': S.forest,
    'hall': lambda w, h, rng, **o: S.hall(w, h, rng, **o), 'specimen': S.specimen,
    'garden': lambda w, h, rng, **o: S.garden(w, h, rng), 'town': S.old_town,
    'landmark': town.landmark,
}


def paint(scene, size, name, wrap=False):
    kind, opts = scene
    rng = rng_of(name)
    w, h = size
    opts = dict(opts)
    if wrap:
        opts['wrap'] = True
    if kind in ('hall', 'specimen', 'garden', 'town', 'landmark'):
        opts.pop('wrap', None)
    arr = PAINTERS[kind](w, h, rng, **opts)
    warm = {'t': 0.04, 'o': -0.01, 'm': 0.0, 'c': 0.02}.get(name[0], 0)
    if wrap:
        from noise import grade, grain
        arr = grain(grade(arr, warmth=warm, contrast=1.05), rng, 0.018)
    else:
        arr = S.finish(arr, rng, warmth=warm, vig=0.28)
    return to_image(arr)


def panorama(name, kind):
    return paint(PANORAMA_KINDS[kind], (PANO_W, PANO_TILE[1]), name, wrap=True)


def tour_crop(img):
    """The tour picture: the middle band of the full photo at the tour picture's aspect."""
    w, h = img.size
    ch = int(round(w * TOUR[1] / TOUR[0]))
    top = (h - ch) // 2
    return img.crop((0, top, w, top + ch)).resize(TOUR, Image.LANCZOS)


def write_photo(out, name, img, tour_point=False, gallery=False):
    save_jpg(img, os.path.join(out, 'galeria', name + '.jpg'))
    if gallery:
        save_jpg(img.resize(THUMB, Image.LANCZOS), os.path.join(out, 'galeria', name + '_g.jpg'), 80)
    if tour_point:
        save_jpg(tour_crop(img), os.path.join(out, 'galeria', name + '_z.jpg'), 84)


def gen_photos(out, with_panoramas=True, only=None):
    point_scene = {}
    for site in tour.SITES.values():
        for p in site['points']:
            point_scene[p['pic']] = p['scene']
    in_gallery = {'%s%02d' % (letter, n) for letter, nums in GALLERY.items() for n in nums}
    names = sorted(set(point_scene) | in_gallery)
    for i, name in enumerate(names):
        if name in point_scene and point_scene[name][0] == 'panorama':
            continue  # written with its panorama
        if only is not None and name not in only:
            continue
        if name in point_scene:
            scene = point_scene[name]
        else:
            pool = GALLERY_SCENES[name[0]]
            scene = pool[int(name[1:]) % len(pool)]
        img = paint(scene, FULL, name)
        write_photo(out, name, img, tour_point=name in point_scene, gallery=name in in_gallery)
        print('photo', name, flush=True)
    if with_panoramas:
        gen_panoramas(out, point_scene, in_gallery)


def gen_panoramas(out, point_scene=None, in_gallery=None):
    if point_scene is None:
        point_scene = {p['pic']: p['scene'] for s in tour.SITES.values() for p in s['points']}
        in_gallery = {'%s%02d' % (letter, n) for letter, nums in GALLERY.items() for n in nums}
    for name in PANORAMAS:
        kind = point_scene[name][1]['kind']
        pano = panorama(name, kind)
        for k in range(15):
            tile = pano.crop((k * PANO_TILE[0], 0, (k + 1) * PANO_TILE[0], PANO_TILE[1]))
            save_jpg(tile, os.path.join(out, 'galeria', 'panoramy', '%s_p_%d.jpg' % (name, k + 1)), 82)
        # the tour point's picture is a view out of its panorama
        view_w = int(PANO_TILE[1] * FULL[0] / FULL[1])
        view = pano.crop((0, 0, view_w, PANO_TILE[1])).resize(FULL, Image.LANCZOS)
        write_photo(out, name, view, tour_point=True, gallery=name in in_gallery)
        print('panorama', name, flush=True)


# ----------------------------------------------------------------------------- interface art

def site_photo(name, scene, size=(1024, 640)):
    return paint(scene, size, name + '-art')


SITE_ART = {
    'geoCentrum': ('hall', dict(variant=1)),
    'geoMorwinia': ('quarry', dict(kind='limestone', benches=3, water=True)),
    'geoTurmina': ('wall', dict(kind='sandstone', fold=0.1)),
    'geoOrdawice': ('forest', dict(kind='beech', rocks=True)),
}
PREFIX = {'geoMorwinia': 'Morw', 'geoTurmina': 'Turm', 'geoOrdawice': 'Orda'}


def gen_ui(out):
    ob = lambda n: os.path.join(out, 'obrazki', n)  # noqa: E731
    white = (1, 1, 1)
    # main menu: header pictures, the header button, tiles and icons
    head = paint(('wall', dict(kind='sandstone', fold=0.12, top=0.3, bottom=0.82)), (1024, 540), 'mbaner')
    save_jpg(head.resize((720, 380), Image.LANCZOS), ob('mbaner.jpg'))
    headH = paint(('quarry', dict(kind='limestone', benches=3, water=True)), (640, 720), 'mbanerH')
    save_jpg(headH, ob('mbanerH.jpg'))
    btn = ui.gradient(720, 106, (0, 0, 0), (0, 0, 0), alpha=(0.62, 0.0))
    d = ui.ImageDraw.Draw(btn)
    f = ui.font('Light', 44)
    d.text((34, 22), 'STEN', font=f, fill=(255, 255, 255, 255))
    d.text((34 + d.textlength('STEN', font=f), 22), 'WALD', font=ui.font('Bold', 44), fill=(255, 255, 255, 255))
    btn.alpha_composite(ui.three_dots(64, white), (720 - 64 - 22, 14))
    save_png(btn, ob('mNaglowekBtn.png'))
    tiles = [('mcentrum', 'geoCentrum', 'centre'), ('mturmina', 'geoTurmina', 'strata'),
             ('mmorwinia', 'geoMorwinia', 'lake'), ('mordawice', 'geoOrdawice', 'cave')]
    for n, site, icon in tiles:
        photo = site_photo(site, SITE_ART[site])
        save_png(ui.photo_tile(720, 150, ui.SITE_COLOURS[site], photo, None, seed_of(n)), ob(n + '.png'))
        save_png(ui.glyph(icon, 96), ob(n + 'ico.png'))
    save_png(ui.photo_tile(720, 150, ui.AMBER, paint(('town', dict()), (1024, 640), 'minformacje'), None, 3), ob('minformacje.png'))
    save_png(ui.glyph('info', 96), ob('minformacjeico.png'))
    pog = ui.gradient(720, 150, (0.9, 0.92, 0.95), (0.74, 0.79, 0.86))
    pog = ui.over(pog, ui.texture(720, 150, 11, 0.04))
    save_png(pog, ob('mpogoda.png'))
    save_png(ui.three_dots(64, (0.25, 0.25, 0.25)), ob('3kropki.png'))
    save_png(ui.three_dots(64, white), ob('3kropkiBiale.png'))
    save_gradient(ob('mTloGradient.png'), 720, 1280, (0, 0, 0), (0, 0, 0), alpha=(0.45, 0.75))
    # headers and bands
    save_png(ui.bar(720, 96, (0.16, 0.17, 0.18), 5), ob('nagUniwersal.png'))
    save_png(ui.header_bar(720, 96, (0.12, 0.13, 0.12)), ob('geoNag.png'))
    save_png(ui.header_bar(720, 96, (0.02, 0.02, 0.02)), ob('geoNagCzarny.png'))
    save_png(ui.back_arrow(96), ob('ico-back.png'))
    save_png(ui.chevron(64, 'left', circle=((0, 0, 0), 70)), ob('lewo.png'))
    save_png(ui.chevron(64, 'right', circle=((0, 0, 0), 70)), ob('prawo.png'))
    save_png(ui.location_dot(96), ob('icoLoc.png'))
    save_png(ui.map_pin(64, (0.5, 0.52, 0.55)), ob('pin_ob_gray.png'))
    save_png(ui.map_pin(64, (0.86, 0.12, 0.12)), ob('pin_ob_red.png'))
    save_png(ui.close_mark(80), ob('x.png'))
    save_png(ui.zoom(96, False), ob('zoomout.png'))
    save_png(ui.zoom(96, True), ob('zoomin.png'))
    save_gradient(ob('chmura.png'), 720, 110, (0.05, 0.07, 0.09), (0.12, 0.14, 0.16))
    # site home screens: banners and tiles
    for site, colour in ui.SITE_COLOURS.items():
        photo = site_photo(site, SITE_ART[site])
        if site == 'geoCentrum':
            names = dict(baner='cenNazwa.png', wiecej='cenWiecej.png', zwiedzaj='cenZwiedzaj.png',
                         fb='cenZamelduj.png', pusty='cenZwiedzPusty.png')
        else:
            p = PREFIX[site]
            names = dict(baner='ban%s.png' % p, wiecej='wiecej%s.png' % p, zwiedzaj='zwiedzaj%s.png' % p,
                         fb='zameldujFB%s.png' % p, pusty='geo%sZwiedzPusty.png' % p)
        save_png(ui.banner(720, 170, colour, photo), ob(names['baner']))
        save_png(ui.photo_tile(720, TILE_H, colour, None, ui.glyph('info', 76), seed_of(site + 'w'), icon_x=0.9), ob(names['wiecej']))
        save_png(ui.photo_tile(720, TILE_H, ui.shade(colour, 0.85), None, ui.glyph('explore', 76), seed_of(site + 'z'), icon_x=0.9), ob(names['zwiedzaj']))
        save_png(ui.photo_tile(720, TILE_H, ui.shade(colour, 0.7), None, ui.glyph('checkin', 76), seed_of(site + 'f'), icon_x=0.9), ob(names['fb']))
        save_png(ui.bar(720, 96, colour, seed_of(site + 'p')), ob(names['pusty']))
    save_png(ui.photo_tile(720, TILE_H, (0.2, 0.22, 0.2), None, ui.glyph('camera', 76), 21, icon_x=0.9), ob('cenGaleria.png'))
    save_png(ui.photo_tile(720, TILE_H, ui.CENTRE_LIGHT, None, ui.glyph('calendar', 76), 22, icon_x=0.9), ob('cenZarezerwuj.png'))
    # the explore screen's map tile: a strip of map with a pin
    mapka = maps_strip(720, 148)
    save_png(mapka, ob('cenZwiedzMapka3.png'))
    # practical information
    amber = ui.AMBER
    title = ui.bar(720, 120, amber, 31)
    title.alpha_composite(ui.glyph('info', 80), (720 - 110, 20))
    save_png(title, ob('praktNazwaIkona.png'))
    save_png(ui.bar(720, 80, ui.shade(amber, 0.92), 32), ob('praktPuste.png'))
    geo = paint(('wall', dict(kind='sandstone', fold=0.1)), (1024, 640), 'praktGeologia')
    save_png(ui.photo_tile(720, 216, amber, geo, ui.glyph('strata', 96), 33, solid=0.5), ob('praktGeologia.png'))
    town = paint(('town', dict()), (1024, 640), 'praktCoZwiedzic')
    save_png(ui.photo_tile(720, 216, ui.shade(amber, 0.95), town, ui.glyph('church', 96), 34, solid=0.5), ob('praktCoZwiedzic.png'))
    save_png(ui.photo_tile(720, 216, ui.shade(amber, 0.9), None, None, 35), ob('praktOdleg.png'))
    save_png(ui.compass(200), ob('praktKompas.png'))
    pull = ui.gradient(720, 768, ui.shade(amber, 0.7), ui.shade(amber, 0.95))
    pull = ui.over(pull, ui.texture(720, 768, 36, 0.08))
    shadow = ui.gradient(720, 60, (0, 0, 0), (0, 0, 0), alpha=(0.45, 0))
    pull.alpha_composite(shadow, (0, 0))
    save_png(pull, ob('bg-shadow-map.png'))
    save_png(ui.chevron(96, 'down'), ob('slide.png'))
    # weather icons at the resource root, and the failure icon
    for kind in ('01', '02', '03', '04', '09', '10', '11', '13', '50'):
        for dn in 'dn':
            save_png(ui.weather_icon(kind + dn), os.path.join(out, kind + dn + '.png'))
    save_png(ui.negative_icon(), ob('negativeicon.png'))


def maps_strip(w, h):
    rng = np.random.default_rng(seed_of('mapka'))
    from noise import fbm
    n = fbm(h, w, rng, scale=2, octaves=5)
    base = np.zeros((h, w, 3))
    base[:] = (0.86, 0.9, 0.78)
    lv = n * 14
    cont = np.abs(lv - np.round(lv)) < 0.07
    base[cont] = (0.62, 0.52, 0.38)
    img = to_image(base).convert('RGBA')
    d = ui.ImageDraw.Draw(img)
    pts = maps.smooth_path([(0, h * 0.7), (w * 0.3, h * 0.4), (w * 0.55, h * 0.65), (w * 0.8, h * 0.3), (w, h * 0.45)])
    d.line(pts, fill=(255, 255, 255, 255), width=9, joint='curve')
    d.line(pts, fill=(200, 50, 40, 255), width=4, joint='curve')
    img.alpha_composite(ui.map_pin(48, (0.86, 0.12, 0.12)), (int(w * 0.55) - 24, int(h * 0.65) - 24))
    veil = ui.gradient(w, h, (0, 0, 0), (0, 0, 0), alpha=(0.0, 0.25))
    img.alpha_composite(veil)
    img.alpha_composite(ui.zoom(90, True), (w - 120, (h - 90) // 2))
    return img


def gen_maps(out):
    for key, site in tour.SITES.items():
        if key == 'geoCentrum':
            img = maps.floor_plan(site['points'])
            save_jpg(img, os.path.join(out, 'obrazki', 'cenMap.jpg'), 86)
        else:
            img = maps.reserve_map(key, tour.BOUNDS[key], site['points'], seed_of(key), loop=key != 'geoTurmina')
            save_jpg(img, os.path.join(out, 'obrazki', key + 'Map.jpg'), 84)
        print('map', key, img.size, flush=True)


# ----------------------------------------------------------------------------- texts

def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write('\n')


def gen_tour_files(out):
    for key, site in tour.SITES.items():
        for lang in ('pl', 'en'):
            rows = []
            for p in site['points']:
                name, opis = p[lang]
                row = {'nazwaPunktu': name, 'opis': opis, 'nazwaZdjecia': p['pic'] + '_z.jpg'}
                if key == 'geoCentrum':
                    row.update(x=p['x'], y=p['y'], adres=p['adres'])
                else:
                    row.update(pozSzerokosc=p['lat'], pozDlugosc=p['lon'])
                rows.append(row)
            suffix = '' if lang == 'pl' else '_en'
            write_json(os.path.join(out, 'zwiedzanie', site['file'] + suffix + '.json'), rows)


def gen_texts(out):
    gen_tour_files(out)
    import texts
    texts.write_all(out, write_json)


def gen_practical(out):
    import texts
    for sight in texts.SIGHTS:
        img = paint(sight['scene'], FULL, 'sight-' + sight['zdjecie'])
        save_jpg(img, os.path.join(out, 'praktyczne', sight['zdjecie']))
    save_jpg(paint(('wall', dict(kind='greyshale', fold=0.1)), FULL, 'geologia'), os.path.join(out, 'praktyczne', 'geologia.jpg'))
    save_jpg(paint(('garden', dict()), FULL, 'ogrod'), os.path.join(out, 'praktyczne', 'ogrod.jpg'))
    texts.write_page_art(out, paint, save_jpg)


def main(argv):
    out = os.path.join(HERE, '..', '..', 'assets')
    parts = ['ui', 'maps', 'texts', 'practical', 'photos']
    args = list(argv)
    if '--photo' in args:
        # regenerate single photos: --photo t12,m03
        i = args.index('--photo')
        names = args[i + 1].split(',')
        del args[i:i + 2]
        steps_photo = names
    else:
        steps_photo = None
    if '--only' in args:
        i = args.index('--only')
        parts = args[i + 1].split(',')
        del args[i:i + 2]
    if args:
        out = args[0]
    out = os.path.abspath(out)
    steps = {'ui': gen_ui, 'maps': gen_maps, 'texts': gen_texts, 'practical': gen_practical,
             'photos': gen_photos, 'panoramas': gen_panoramas}
    if steps_photo is not None:
        gen_photos(out, with_panoramas=False, only=set(steps_photo))
        return
    for part in parts:
        steps[part](out)


if __name__ == '__main__':
    main(sys.argv[1:])
