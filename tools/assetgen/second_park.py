#!/usr/bin/python3
"""Writes the second park, tests/data/second-park: a small park of its own that the app runs
with no change of code (the walk scripts, a screen tour and the content checker run on it).

    /usr/bin/python3 tools/assetgen/second_park.py [OUT_DIR]

Geopark Zaręba has two sites: the Muzeum Kamienia, an indoor site whose three tour points are
found by Bluetooth beacons (its home site, which takes the bookings), and the Skalisko reserve,
outdoors, with three tour points by GPS, an odd gallery of five photos and one panorama. Its
colours, map bounds, texts and pictures are all its own. The pictures are small (photos of
480 x 300 at JPEG quality 60, panorama tiles of 128 x 288) and painted by the asset generator's own painters, so
a rerun writes the same files.
"""
import json
import math
import os
import shutil
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen  # noqa: E402
import ui  # noqa: E402
import maps  # noqa: E402

FULL = (480, 300)
THUMB = (240, 150)
TOUR = (480, 200)
QUALITY = 60  # small files: this park is test data
PANO_TILE = (128, 288)

MUSEUM = 'geoMuzeum'
ROCKS = 'geoSkalisko'
COLOURS = {MUSEUM: (0.42, 0.26, 0.52), ROCKS: (0.80, 0.42, 0.08)}
GALLERY_COLOURS = {MUSEUM: (0.52, 0.36, 0.62), ROCKS: (0.80, 0.42, 0.08)}
# The reserve's map bounds: (lefttop_lat, lefttop_lon, rightbottom_lat, rightbottom_lon).
BOUNDS = (50.1050, 18.4900, 50.0950, 18.5120)
PLAN = (800, 600)  # the museum's floor plan

# Tour points: picture, scene, position (lat/lon outdoors, x/y and beacon indoors), texts.
POINTS = {
    MUSEUM: [
        dict(pic='h01', x=200, y=450, adres='ZAR-H01', scene=('hall', dict(variant=0)),
             pl=('Sala wejściowa', 'W sali wejściowej stoi makieta wzgórza Zaręby z jej pięcioma warstwami skał.\nTu zaczyna się zwiedzanie z aplikacją.'),
             en=('Entrance room', 'The entrance room holds a model of Zaręba hill with its five layers of rock.\nThe tour with the app starts here.')),
        dict(pic='h02', x=420, y=200, adres='ZAR-H02', scene=('specimen', dict(kind='ammonite')),
             pl=('Gablota amonitów', 'W gablocie leżą amonity z kamieniołomu na Skalisku, największy ma 40 cm średnicy.\nObok jest lupa, przez którą widać szwy na muszlach.'),
             en=('Ammonite case', 'The case holds ammonites from the quarry at Skalisko, the largest of them 40 cm across.\nA magnifier beside it shows the sutures on the shells.')),
        dict(pic='h03', x=640, y=420, adres='ZAR-H03', scene=('specimen', dict(kind='crystal')),
             pl=('Skarbiec minerałów', 'Skarbiec pokazuje kryształy kalcytu i kwarcu znalezione w szczelinach wapienia.\nW ciemnej sali świecą minerały w świetle ultrafioletu.'),
             en=('Mineral vault', 'The vault shows the crystals of calcite and quartz found in the cracks of the limestone.\nIn the dark room the minerals glow under ultraviolet light.')),
    ],
    ROCKS: [
        dict(pic='s01', lat=50.1031, lon=18.4941, scene=('wall', dict(kind='limestone', fold=0.04)),
             pl=('Próg skalny', 'Szlak zaczyna się pod progiem z jasnego wapienia, który tworzy krawędź wzgórza.\nW ścianie widać grube ławice, odłożone w ciepłym morzu.'),
             en=('Rock step', 'The trail starts below a step of pale limestone that forms the edge of the hill.\nThe wall shows thick beds laid down in a warm sea.')),
        dict(pic='s02', lat=50.0996, lon=18.5032, scene=('panorama', dict(kind='quarry_lake')),
             pl=('Stary łom', 'Z dna starego łomu widać wszystkie ściany wyrobiska i staw na jego dnie.\nDotknij zdjęcia, aby obejrzeć panoramę.'),
             en=('Old quarry', 'From the floor of the old quarry you can see all its walls and the pond at the bottom.\nTap the picture to look around the panorama.')),
        dict(pic='s03', lat=50.0972, lon=18.5091, scene=('forest', dict(kind='beech', rocks=True)),
             pl=('Las na grzbiecie', 'Na grzbiecie rośnie stary las bukowy, a między drzewami leżą bloki wapienia.\nStąd szlak wraca do parkingu.'),
             en=('Wood on the ridge', 'An old beech wood grows on the ridge, with blocks of limestone lying between the trees.\nFrom here the trail goes back to the car park.')),
    ],
}
PHOTOS = {MUSEUM: ['h01', 'h02', 'h03', 'h04'], ROCKS: ['s01', 's02', 's03', 's04', 's05']}
EXTRA_SCENES = {'h04': ('hall', dict(variant=2)), 's04': ('quarry', dict(kind='limestone', benches=2)),
                's05': ('wall', dict(kind='greyshale', fold=0.08))}
PANORAMAS = ['s02']

TEXTS = {
    'geoMuzeumMText': {'pl': ['Muzeum ', 'KAMIENIA'], 'en': ['The Museum of ', 'STONE']},
    'geoSkaliskoMText': {'pl': 'SKALISKO', 'en': 'SKALISKO'},
    'MuzeumPelna': {'pl': 'Muzeum KAMIENIA', 'en': 'THE STONE MUSEUM'},
    'SkaliskoPelna': {'pl': 'Rezerwat SKALISKO', 'en': 'THE SKALISKO RESERVE'},
    'JestesWPoblizuS': {'pl': 'REZERWATU SKALISKO', 'en': 'THE SKALISKO RESERVE'},
    'CoZwiedzic': {'pl': ['Co zwiedzić w ', 'ZARĘBIE'], 'en': ['What to visit in ', 'ZARĘBA']},
    'GeologiaDravna': {'pl': ['Geologia ', 'ZARĘBY'], 'en': ['Geology of ', 'ZARĘBA']},
    'OStenwaldu': {'pl': 'O Geoparku Zaręba', 'en': 'About Geopark Zaręba'},
}

DESCRIPTIONS = {
    'pl': {MUSEUM: 'Muzeum Kamienia stoi w dawnej wapienniku u stóp wzgórza Zaręby.\nW trzech salach poznasz skały, skamieniałości i minerały, które kryje wzgórze.',
           ROCKS: 'Rezerwat Skalisko chroni wapienne wzgórze ze starym łomem i lasem bukowym.\nSzlak ma 1,8 km i prowadzi przez trzy punkty.'},
    'en': {MUSEUM: 'The Stone Museum stands in an old lime kiln at the foot of Zaręba hill.\nIts three rooms show the rocks, fossils and minerals that the hill holds.',
           ROCKS: 'The Skalisko reserve protects a limestone hill with an old quarry and a beech wood.\nThe trail is 1.8 km long and leads past three points.'},
}
CURIOSITIES = {
    'pl': ['Wapień ze Skaliska powstał na dnie morza, które było tu 160 milionów lat temu.',
           'Kalcyt w skarbcu muzeum świeci w świetle ultrafioletu na czerwono.',
           'Buki na grzbiecie Skaliska mają ponad 200 lat i rosną na samej skale.'],
    'en': ['The limestone of Skalisko formed on the floor of a sea that was here 160 million years ago.',
           'The calcite in the museum vault glows red under ultraviolet light.',
           'The beeches on the ridge of Skalisko are over 200 years old and grow on the bare rock.'],
}
SIGHTS = {
    'pl': [dict(nazwa='Rynek w Zarębie', adres='Rynek 1', zdjecie='rynek.jpg', opis='Rynek otaczają kamienice z wapienia ze Skaliska.\nW środku stoi studnia z 1720 roku.'),
           dict(nazwa='Kościół na wzgórzu', adres='ul. Kościelna 4', zdjecie='kosciol.jpg', opis='Kościół zbudowano z kamienia łamanego w starym łomie.\nZ wieży widać cały rezerwat.')],
    'en': [dict(nazwa='Zaręba market square', adres='Rynek 1', zdjecie='rynek.jpg', opis='The square is lined with houses of limestone from Skalisko.\nA well from 1720 stands in the middle.'),
           dict(nazwa='The church on the hill', adres='ul. Kościelna 4', zdjecie='kosciol.jpg', opis='The church was built of stone broken in the old quarry.\nThe whole reserve can be seen from its tower.')],
}
GEOLOGY = {
    'pl': [dict(opis='Pod Zarębą leżą na sobie wapienie, margle i piaskowce, nachylone lekko ku wschodowi.\nNajstarsze skały wychodzą na powierzchnię na Skalisku.', adres='Ściana łomu na Skalisku')],
    'en': [dict(opis='Beneath Zaręba lie limestone, marl and sandstone, one on another, tilted gently to the east.\nThe oldest rocks come to the surface at Skalisko.', adres='The quarry wall at Skalisko')],
}
GARDEN = {
    'pl': [dict(opis='Ogród przy muzeum pokazuje rośliny, które lubią wapienne podłoże.\nMożna go zwiedzać od maja do września.')],
    'en': [dict(opis='The garden by the museum shows the plants that like a limy soil.\nIt is open from May to September.')],
}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write('\n')


def ob(out, name):
    return os.path.join(out, 'obrazki', name)


def jpg(img, path, quality=QUALITY):
    gen.save_jpg(img, path, quality)


def photo(name, scene, size=FULL):
    return gen.paint(scene, size, 'zareba-' + name)


def interface(out):
    """The app's own pictures, at the sizes the shipped park has them, in this park's look."""
    white = (1, 1, 1)
    dark = (0.14, 0.13, 0.16)
    home = COLOURS[MUSEUM]
    amber = ui.AMBER
    pictures = {
        'mNaglowekBtn.png': ui.gradient(720, 106, (0, 0, 0), (0, 0, 0), alpha=(0.55, 0.0)),
        'minformacje.png': ui.photo_tile(720, 150, amber, None, None, 3),
        'minformacjeico.png': ui.glyph('info', 96),
        'mpogoda.png': ui.gradient(720, 150, (0.9, 0.92, 0.95), (0.74, 0.79, 0.86)),
        '3kropki.png': ui.three_dots(64, (0.25, 0.25, 0.25)),
        '3kropkiBiale.png': ui.three_dots(64, white),
        'nagUniwersal.png': ui.bar(720, 96, dark, 5),
        'geoNag.png': ui.header_bar(720, 96, dark, title='ZARĘBA'),
        'geoNagCzarny.png': ui.header_bar(720, 96, (0.02, 0.02, 0.02), title='ZARĘBA'),
        'ico-back.png': ui.back_arrow(96),
        'lewo.png': ui.chevron(64, 'left', circle=((0, 0, 0), 70)),
        'prawo.png': ui.chevron(64, 'right', circle=((0, 0, 0), 70)),
        'cenZwiedzMapka3.png': ui.photo_tile(720, 150, ui.shade(home, 1.2), None, ui.glyph('route', 76), 9, icon_x=0.9),
        'icoLoc.png': ui.location_dot(96),
        'pin_ob_gray.png': ui.map_pin(64, (0.5, 0.52, 0.55)),
        'pin_ob_red.png': ui.map_pin(64, (0.86, 0.12, 0.12)),
        'x.png': ui.close_mark(80),
        'zoomout.png': ui.zoom(96, False),
        'zoomin.png': ui.zoom(96, True),
        'cenGaleria.png': ui.photo_tile(720, gen.TILE_H, (0.2, 0.2, 0.24), None, ui.glyph('camera', 76), 21, icon_x=0.9),
        'cenZarezerwuj.png': ui.photo_tile(720, gen.TILE_H, ui.shade(home, 1.2), None, ui.glyph('calendar', 76), 22, icon_x=0.9),
        'praktNazwaIkona.png': ui.bar(720, 120, amber, 31),
        'praktPuste.png': ui.bar(720, 80, ui.shade(amber, 0.92), 32),
        'praktGeologia.png': ui.photo_tile(720, 216, amber, None, ui.glyph('strata', 96), 33),
        'praktCoZwiedzic.png': ui.photo_tile(720, 216, ui.shade(amber, 0.95), None, ui.glyph('church', 96), 34),
        'praktOdleg.png': ui.photo_tile(720, 216, ui.shade(amber, 0.9), None, None, 35),
        'praktKompas.png': ui.compass(200),
        'bg-shadow-map.png': ui.gradient(720, 768, ui.shade(amber, 0.7), ui.shade(amber, 0.95)),
        'slide.png': ui.chevron(96, 'down'),
        'negativeicon.png': ui.negative_icon(),
    }
    for name, img in pictures.items():
        gen.save_png(img, ob(out, name))
    gen.save_gradient(ob(out, 'mTloGradient.png'), 72, 128, (0, 0, 0), (0, 0, 0), alpha=(0.75, 0.45))
    gen.save_gradient(ob(out, 'chmura.png'), 720, 120, (0.05, 0.05, 0.08), (0.05, 0.05, 0.08), alpha=(0.85, 0.6))
    # The menu's header pictures at half the shipped size (the menu scales them to its width).
    jpg(photo('mbaner', ('wall', dict(kind='limestone', fold=0.08, top=0.3, bottom=0.82)), (360, 190)), ob(out, 'mbaner.jpg'))
    jpg(photo('mbanerH', ('forest', dict(kind='beech', rocks=True)), (320, 360)), ob(out, 'mbanerH.jpg'))
    for kind in ('01', '02', '03', '04', '09', '10', '11', '13', '50'):
        for dn in 'dn':
            gen.save_png(ui.weather_icon(kind + dn), os.path.join(out, kind + dn + '.png'))


def site_pictures(out, key, prefix, art, glyph):
    colour = COLOURS[key]
    jpg(ui.banner(720, 170, colour, photo(prefix + '-banner', art)), ob(out, prefix + 'Baner.jpg'))
    tiles = [('Wiecej', 'info', 1.0), ('Zwiedzaj', 'explore', 0.85), ('Zamelduj', 'checkin', 0.7)]
    for suffix, icon, f in tiles:
        img = ui.photo_tile(720, gen.TILE_H, ui.shade(colour, f), None, ui.glyph(icon, 76), gen.seed_of(prefix + suffix), icon_x=0.9)
        jpg(img, ob(out, prefix + suffix + '.jpg'))
    gen.save_png(ui.bar(720, 96, colour, gen.seed_of(prefix + 'p')), ob(out, prefix + 'Pusty.png'))
    tile_photo = photo(prefix + '-tile', art)
    jpg(ui.photo_tile(720, 150, colour, tile_photo, None, gen.seed_of(prefix + 'm')), ob(out, 'm' + prefix + '.jpg'))
    gen.save_png(ui.glyph(glyph, 96), ob(out, 'm' + prefix + 'ico.png'))


def floor_plan(points):
    w, h = PLAN
    img = Image.new('RGB', (w, h), (238, 234, 242))
    d = ImageDraw.Draw(img)
    rooms = [(40, 300, 360, 560), (280, 60, 560, 300), (460, 300, 760, 560)]
    for x0, y0, x1, y1 in rooms:
        d.rectangle([x0, y0, x1, y1], fill=(252, 250, 255), outline=(90, 70, 110), width=6)
    f = ui.font('Bold', 22)
    for i, p in enumerate(points, 1):
        x, y = p['x'], p['y']
        d.rounded_rectangle([x - 60, y - 36, x + 60, y + 36], radius=12, fill=(255, 255, 255), outline=(110, 70, 140), width=4)
        d.ellipse([x + 50, y - 70, x + 90, y - 30], fill=(255, 255, 255), outline=(110, 70, 140), width=4)
        d.text((x + 70 - d.textlength(str(i), font=f) / 2, y - 63), str(i), font=f, fill=(60, 40, 70))
    return img


def reserve_map(points):
    top, left, bottom, right = BOUNDS
    w, h = maps.map_size(BOUNDS, 720)
    img = ui.gradient(w, h, (0.86, 0.9, 0.76), (0.78, 0.86, 0.66)).convert('RGB')
    d = ImageDraw.Draw(img)
    px = [maps.to_px(BOUNDS, (w, h), p['lat'], p['lon']) for p in points]
    for k in range(12):
        r = 60 + 40 * k
        d.ellipse([w * 0.55 - r, h * 0.5 - r * 0.6, w * 0.55 + r, h * 0.5 + r * 0.6], outline=(170, 150, 110), width=2)
    d.line(maps.smooth_path(px, 20), fill=(255, 255, 255), width=10, joint='curve')
    d.line(maps.smooth_path(px, 20), fill=(200, 60, 30), width=5, joint='curve')
    f = ui.font('Bold', 22)
    for i, (x, y) in enumerate(px, 1):
        d.ellipse([x + 40, y - 70, x + 80, y - 30], fill=(255, 255, 255), outline=(200, 60, 30), width=4)
        d.text((x + 60 - d.textlength(str(i), font=f) / 2, y - 63), str(i), font=f, fill=(70, 40, 30))
    return img


def photos(out):
    scenes = {p['pic']: p['scene'] for pts in POINTS.values() for p in pts}
    scenes.update(EXTRA_SCENES)
    galeria = os.path.join(out, 'galeria')
    in_gallery = {n for names in PHOTOS.values() for n in names}
    for name, scene in sorted(scenes.items()):
        if scene[0] == 'panorama':
            ring_w = PANO_TILE[0] * 15
            ring = gen.paint(gen.PANORAMA_KINDS[scene[1]['kind']], (ring_w, PANO_TILE[1]), 'zareba-' + name, wrap=True)
            for k in range(15):
                tile = ring.crop((k * PANO_TILE[0], 0, (k + 1) * PANO_TILE[0], PANO_TILE[1]))
                jpg(tile, os.path.join(galeria, 'panoramy', '%s_p_%d.jpg' % (name, k + 1)))
            view_w = int(PANO_TILE[1] * FULL[0] / FULL[1])
            img = ring.crop((0, 0, view_w, PANO_TILE[1])).resize(FULL, Image.LANCZOS)
        else:
            img = photo(name, scene)
        jpg(img, os.path.join(galeria, name + '.jpg'))
        if name in in_gallery:
            jpg(img.resize(THUMB, Image.LANCZOS), os.path.join(galeria, name + '_g.jpg'), 50)
        if any(name == p['pic'] for pts in POINTS.values() for p in pts):
            ch = int(round(FULL[0] * TOUR[1] / TOUR[0]))
            band = img.crop((0, (FULL[1] - ch) // 2, FULL[0], (FULL[1] - ch) // 2 + ch)).resize(TOUR, Image.LANCZOS)
            jpg(band, os.path.join(galeria, name + '_z.jpg'))


def texts(out):
    for lang, suffix in (('pl', ''), ('en', '_en')):
        write_json(os.path.join(out, 'zwiedzanie', 'opisMiejsc%s.json' % suffix), DESCRIPTIONS[lang])
        for key, points in POINTS.items():
            rows = []
            for p in points:
                name, opis = p[lang]
                row = {'nazwaPunktu': name, 'opis': opis, 'nazwaZdjecia': p['pic'] + '_z.jpg'}
                if key == MUSEUM:
                    row.update(x=p['x'], y=p['y'], adres=p['adres'])
                else:
                    row.update(pozSzerokosc=p['lat'], pozDlugosc=p['lon'])
                rows.append(row)
            write_json(os.path.join(out, 'zwiedzanie', key[3:].lower() + 'Punkty%s.json' % suffix), rows)
        write_json(os.path.join(out, 'praktyczne', 'ciekawostki%s.json' % suffix), [{'opis': t} for t in CURIOSITIES[lang]])
        write_json(os.path.join(out, 'praktyczne', 'coZwiedzic%s.json' % suffix), SIGHTS[lang])
        write_json(os.path.join(out, 'praktyczne', 'geologia%s.json' % suffix), GEOLOGY[lang])
        write_json(os.path.join(out, 'praktyczne', 'ogrod%s.json' % suffix), GARDEN[lang])
    practical = os.path.join(out, 'praktyczne')
    jpg(photo('rynek', ('town', dict())), os.path.join(practical, 'rynek.jpg'))
    jpg(photo('kosciol', ('landmark', dict(kind='cathedral'))), os.path.join(practical, 'kosciol.jpg'))
    jpg(photo('geologia', ('wall', dict(kind='limestone', fold=0.12))), os.path.join(practical, 'geologia.jpg'))
    jpg(photo('ogrod', ('garden', dict())), os.path.join(practical, 'ogrod.jpg'))


PAGES = {
    ('oStenwaldu', 'stenwald'): ('O Geoparku Zaręba', 'Geopark Zaręba to muzeum i rezerwat wokół wapiennego wzgórza nad miastem. W muzeum poznasz skały wzgórza, a w rezerwacie zobaczysz je w stary łomie i w lesie.',
                                 'About Geopark Zaręba', 'Geopark Zaręba is a museum and a reserve round the limestone hill above the town. The museum shows the rocks of the hill, and in the reserve you see them in the old quarry and in the wood.'),
    ('oAplikacji', 'index'): ('O aplikacji', 'Ta aplikacja prowadzi po muzeum i po rezerwacie, a w trybie zwiedzania sama pokazuje najbliższy punkt.',
                              'About the app', 'This app is a guide to the museum and to the reserve, and in explore mode it shows the nearest point by itself.'),
    ('pomoc', 'index'): ('Pomoc', 'Dotknij kafelka, aby otworzyć miejsce. Strzałka w lewym górnym rogu prowadzi z powrotem.',
                         'Help', 'Tap a tile to open a site. The arrow in the top left corner takes you back.'),
}


def pages(out):
    import pages as shipped
    for (folder, stem), (title_pl, text_pl, title_en, text_en) in PAGES.items():
        for lang, suffix, title, text in (('pl', '', title_pl, text_pl), ('en', '_en', title_en, text_en)):
            path = os.path.join(out, folder, stem + suffix + '.html')
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(shipped.page(lang, title, '<h1>%s</h1>\n<p>%s</p>' % (title, text)))


def park(out):
    def site(key, prefix, **more):
        s = dict(key=key, **more)
        s.update(bgrdColor=list(COLOURS[key]), galleryColour=list(GALLERY_COLOURS[key]),
                 baner='obrazki/%sBaner.jpg' % prefix, wiecej='obrazki/%sWiecej.jpg' % prefix,
                 zwiedzaj='obrazki/%sZwiedzaj.jpg' % prefix, zameldujFB='obrazki/%sZamelduj.jpg' % prefix,
                 geoZwiedzMapa='obrazki/%sMapa.jpg' % prefix, geoZwiedzPusty='obrazki/%sPusty.png' % prefix,
                 punktyOpisy='zwiedzanie/%sPunkty.json' % key[3:].lower(),
                 menuTile='obrazki/m%s.jpg' % prefix, menuIcon='obrazki/m%sico.png' % prefix,
                 photos=['galeria/%s.jpg' % n for n in PHOTOS[key]])
        return s
    top, left, bottom, right = BOUNDS
    sites = [
        site(MUSEUM, 'muz', indoor=True, titleKey='geoMuzeumMText', fullNameKey='MuzeumPelna',
             placeName='Muzeum Kamienia', locGPS=dict(latitude=50.1012, longitude=18.4855)),
        site(ROCKS, 'ska', indoor=False, titleKey='geoSkaliskoMText', fullNameKey='SkaliskoPelna',
             nearKey='JestesWPoblizuS', placeName='Skalisko', locGPS=dict(latitude=50.1000, longitude=18.5010),
             graniceGPS=dict(lefttop_lat=top, lefttop_lon=left, rightbottom_lat=bottom, rightbottom_lon=right)),
    ]
    write_json(os.path.join(out, 'park.json'), dict(name='Geopark Zaręba', homeSite=MUSEUM,
                                                     panoramas=[n + '.jpg' for n in PANORAMAS], texts=TEXTS, sites=sites))
    write_json(os.path.join(out, 'config.json'), {
        'facebook': {'appId': '100000000000001'},
        'park': {'webSite': 'https://www.zareba.example/'},
        'connectivity': {'host': 'connectivity.zareba.example', 'port': 80, 'timeoutSeconds': 10}})


def main(argv):
    out = os.path.abspath(argv[0] if argv else os.path.join(HERE, '..', '..', 'tests', 'data', 'second-park'))
    for part in ('obrazki', 'galeria', 'zwiedzanie', 'praktyczne', 'oStenwaldu', 'oAplikacji', 'pomoc'):
        shutil.rmtree(os.path.join(out, part), ignore_errors=True)
    interface(out)
    site_pictures(out, MUSEUM, 'muz', ('hall', dict(variant=1)), 'centre')
    site_pictures(out, ROCKS, 'ska', ('quarry', dict(kind='limestone', benches=3, water=True)), 'strata')
    jpg(floor_plan(POINTS[MUSEUM]), ob(out, 'muzMapa.jpg'))
    jpg(reserve_map(POINTS[ROCKS]), ob(out, 'skaMapa.jpg'))
    photos(out)
    texts(out)
    pages(out)
    park(out)


if __name__ == '__main__':
    main(sys.argv[1:])
