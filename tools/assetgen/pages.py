"""The six HTML pages (about the park, about the app, help) in Polish and English. Plain
HTML 4 with inline styles that a simple rich-text viewer renders: tables for layout, no
flex, no rounded corners; pictures and links are relative and resolve offline."""
import os

STYLE = ('body { font-family: Roboto, sans-serif; font-size: 16pt; color: #222222; background: #ffffff; margin: 12px; }\n'
         'h1 { font-size: 24pt; color: #537a0a; margin-bottom: 6px; }\n'
         'h2 { font-size: 19pt; color: #53310a; margin-top: 18px; margin-bottom: 4px; }\n'
         'p { margin-top: 4px; margin-bottom: 10px; }\n'
         'td { font-size: 16pt; vertical-align: middle; padding: 4px; }\n'
         '.note { color: #666666; font-size: 13pt; }\n'
         'a { color: #1a4fbf; }\n')


def page(lang, title, body):
    return ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">\n'
            '<html lang="%s">\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=utf-8">\n'
            '<meta name="viewport" content="width=device-width">\n<title>%s</title>\n<style type="text/css">\n%s</style>\n</head>\n'
            '<body>\n%s\n</body>\n</html>\n') % (lang, title, STYLE, body.strip())


def sites_table(rows):
    out = ['<table width="100%" cellspacing="0" cellpadding="4">']
    for colour, name, text in rows:
        out.append('<tr><td width="14" bgcolor="%s">&nbsp;</td><td><b>%s</b><br>%s</td></tr>' % (colour, name, text))
    out.append('</table>')
    return '\n'.join(out)


PARK_PL = page('pl', 'O Stenwaldzie', '''
<h1>Stenwald</h1>
<p><b>Park geologiczny miasta Dravna</b></p>
<p><img src="park.jpg" width="100%" alt="Jezioro w dawnym kamieniołomie Morwinia"></p>
<p>Stenwald to park geologiczny, który łączy cztery miejsca w Dravnie i jego okolicy. Razem opowiadają one historię ziemi pod miastem: od rafy koralowej sprzed 380 milionów lat, przez gorącą pustynię triasu i ciepłe morze jury, aż po lądolód, który przyniósł tu głazy ze Skandynawii.</p>
<h2>Cztery miejsca parku</h2>
''' + sites_table([
    ('#537a0a', 'Centrum Nortelii', 'Centrum edukacji geologicznej z dziesięcioma salami wystawowymi, laboratorium i kinem. Tu zaczyna się zwiedzanie.'),
    ('#104ce7', 'Morwinia', 'Zalany kamieniołom wapienia jurajskiego z turkusowym jeziorem, amonitami i uskokiem.'),
    ('#ae0127', 'Turmina', 'Czerwone piaskowce triasu: warstwowanie przekątne, fałd, strefa uskokowa i tropy gadów.'),
    ('#004032', 'Ordawice', 'Dewońska rafa, Jaskinia Ordawska, leje krasowe i źródło Ordawki.'),
]) + '''
<p><img src="skaly.jpg" width="100%" alt="Czerwona ściana piaskowca w Turminie"></p>
<h2>Jak dojechać</h2>
<p>Centrum Nortelii leży przy ul. Geologów 1, 2 km na południe od Rynku (autobusy linii 4 i 17, przystanek „Nortelia”). Do rezerwatów prowadzą oznakowane szlaki rowerowe; przy każdym jest parking.</p>
<h2>Godziny otwarcia</h2>
<p>Centrum Nortelii: wtorek–niedziela 9:00–17:00, w lipcu i sierpniu do 19:00. Rezerwaty są dostępne codziennie od świtu do zmroku; Jaskinię Ordawską zwiedza się z przewodnikiem od maja do września.</p>
<h2>Zasady w rezerwatach</h2>
<p>Chodź tylko wyznaczonymi ścieżkami, nie wspinaj się na ściany i nie wybijaj skamieniałości. Psy prowadź na smyczy. Kąpiel w jeziorze w Morwinii jest zabroniona.</p>
<p>Więcej informacji: <a href="https://www.stenwald.example/">www.stenwald.example</a></p>
<p class="note">Zobacz też: <a href="../pomoc/index.html">Pomoc</a> · <a href="../oAplikacji/index.html">O aplikacji</a></p>
''')

PARK_EN = page('en', 'About Stenwald', '''
<h1>Stenwald</h1>
<p><b>The geological park of the town of Dravno</b></p>
<p><img src="park.jpg" width="100%" alt="The lake in the former Morwinia quarry"></p>
<p>Stenwald is a geological park that links four places in and around Dravno. Together they tell the story of the ground beneath the town: from a coral reef 380 million years ago, through the hot desert of the Triassic and the warm Jurassic sea, to the ice sheet that brought boulders here from Scandinavia.</p>
<h2>The four sites of the park</h2>
''' + sites_table([
    ('#537a0a', 'The Nortelia Centre', 'A centre of geological education with ten exhibition halls, a lab and a cinema. Your visit starts here.'),
    ('#104ce7', 'Morwinia', 'A flooded Jurassic limestone quarry with a turquoise lake, ammonites and a fault.'),
    ('#ae0127', 'Turmina', 'Red Triassic sandstone: cross-bedding, a fold, a fault zone and reptile tracks.'),
    ('#004032', 'Ordawice', 'A Devonian reef, Ordawice Cave, sinkholes and the Ordawka spring.'),
]) + '''
<p><img src="skaly.jpg" width="100%" alt="The red sandstone wall at Turmina"></p>
<h2>Getting there</h2>
<p>The Nortelia Centre is at ul. Geologów 1, 2 km south of the Market Square (bus lines 4 and 17, stop "Nortelia"). Waymarked cycle routes lead to the reserves, each of which has a car park.</p>
<h2>Opening hours</h2>
<p>The Nortelia Centre: Tuesday to Sunday 9:00–17:00, in July and August until 19:00. The reserves are open daily from dawn to dusk; Ordawice Cave can be visited with a guide from May to September.</p>
<h2>In the reserves</h2>
<p>Keep to the marked paths, do not climb the walls and do not chip out fossils. Keep dogs on a lead. Swimming in the Morwinia lake is not allowed.</p>
<p>More information: <a href="https://www.stenwald.example/">www.stenwald.example</a></p>
<p class="note">See also: <a href="../pomoc/index_en.html">Help</a> · <a href="../oAplikacji/index_en.html">About the app</a></p>
''')

APP_PL = page('pl', 'O aplikacji', '''
<h1>O aplikacji</h1>
<p><img src="centrum.jpg" width="100%" alt="Sala wystawowa Centrum Nortelii"></p>
<p><b>Stenwald</b> to przewodnik po parku geologicznym Dravna. Działa bez dostępu do sieci: opisy, zdjęcia, panoramy i mapy są zapisane w aplikacji. Internet jest potrzebny tylko do prognozy pogody, meldowania się na Facebooku i wysyłania rezerwacji.</p>
<h2>Co znajdziesz w aplikacji</h2>
<table width="100%" cellspacing="0" cellpadding="4">
<tr><td width="60"><img src="../obrazki/mcentrumico.png" width="48" height="48" alt="" style="background-color: #537a0a"></td><td>Cztery miejsca parku z opisami, galeriami zdjęć i trasami zwiedzania.</td></tr>
<tr><td><img src="../obrazki/praktKompas.png" width="48" height="48" alt="" style="background-color: #eba200"></td><td>Informacje praktyczne: ciekawostki, odległości, zabytki Dravna i geologia miasta.</td></tr>
<tr><td><img src="../02d.png" width="48" height="48" alt=""></td><td>Aktualną pogodę w Dravnie.</td></tr>
</table>
<h2>Prywatność</h2>
<p>Aplikacja korzysta z Twojej lokalizacji i z Bluetooth tylko w czasie zwiedzania, aby pokazać najbliższy punkt trasy. Nie zapisuje ani nie wysyła Twojej pozycji. W pamięci telefonu przechowuje jedynie ustawienia i ostatnią prognozę pogody.</p>
<h2>Autorzy</h2>
<p>Treści: zespół edukacyjny Centrum Nortelii. Zdjęcia, mapy i panoramy: pracownia graficzna Stenwaldu. Dane pogodowe: OpenWeatherMap.</p>
<p class="note">Wersja 1.0 · <a href="../pomoc/index.html">Pomoc</a> · <a href="../oStenwaldu/stenwald.html">O Stenwaldzie</a></p>
''')

APP_EN = page('en', 'About the app', '''
<h1>About the app</h1>
<p><img src="centrum.jpg" width="100%" alt="An exhibition hall of the Nortelia Centre"></p>
<p><b>Stenwald</b> is a guide to the geological park of Dravno. It works without a network connection: the descriptions, photos, panoramas and maps are stored in the app. You need the internet only for the weather, for checking in on Facebook and for sending a booking.</p>
<h2>What you will find</h2>
<table width="100%" cellspacing="0" cellpadding="4">
<tr><td width="60"><img src="../obrazki/mcentrumico.png" width="48" height="48" alt="" style="background-color: #537a0a"></td><td>The park's four sites with descriptions, photo galleries and tours.</td></tr>
<tr><td><img src="../obrazki/praktKompas.png" width="48" height="48" alt="" style="background-color: #eba200"></td><td>Practical information: curiosities, distances, the sights of Dravno and the town's geology.</td></tr>
<tr><td><img src="../02d.png" width="48" height="48" alt=""></td><td>The current weather in Dravno.</td></tr>
</table>
<h2>Privacy</h2>
<p>The app uses your location and Bluetooth only while you explore a site, to show the nearest tour point. It neither stores nor sends your position. On the phone it keeps only your settings and the latest weather report.</p>
<h2>Credits</h2>
<p>Texts: the education team of the Nortelia Centre. Photos, maps and panoramas: the Stenwald graphics studio. Weather data: OpenWeatherMap.</p>
<p class="note">Version 1.0 · <a href="../pomoc/index_en.html">Help</a> · <a href="../oStenwaldu/stenwald_en.html">About Stenwald</a></p>
''')


def help_rows(rows):
    out = ['<table width="100%" cellspacing="0" cellpadding="4">']
    for icon, text in rows:
        out.append('<tr><td width="60" bgcolor="#53310a" align="center"><img src="../obrazki/%s" width="44" height="44" alt=""></td><td>%s</td></tr>' % (icon, text))
    out.append('</table>')
    return '\n'.join(out)


HELP_PL = page('pl', 'Pomoc', '''
<h1>Pomoc</h1>
<h2>Menu główne</h2>
<p>Dotknij kafelka, aby otworzyć jedno z czterech miejsc parku albo informacje praktyczne. Ostatni kafelek pokazuje pogodę: dotknij go, aby ją odświeżyć. Trzy kropki w nagłówku otwierają panel z ustawieniami, rezerwacją i tymi stronami.</p>
<h2>Zwiedzanie</h2>
<p>Na ekranie miejsca wybierz <b>Zwiedzaj obiekt</b>. Strzałkami przechodzisz do poprzedniego i następnego punktu trasy. Zaznacz <b>Zwiedzaj z GPS</b> w rezerwatach lub <b>Zwiedzaj z Bluetooth</b> w Centrum Nortelii, a aplikacja sama pokaże punkt, przy którym stoisz.</p>
''' + help_rows([
    ('lewo.png', 'Poprzedni punkt trasy.'),
    ('prawo.png', 'Następny punkt trasy.'),
    ('icoLoc.png', 'Twoje położenie na mapie.'),
    ('pin_ob_red.png', 'Wybrany punkt trasy. Dotknij innej pinezki, aby go zmienić, a paska u góry, aby przeczytać opis.'),
    ('zoomin.png', 'Powiększ mapę. Możesz też rozsunąć dwa palce.'),
    ('zoomout.png', 'Pomniejsz mapę.'),
]) + '''
<h2>Zdjęcia i panoramy</h2>
<p>W galerii dotknij miniatury, aby zobaczyć zdjęcie w pełnym rozmiarze, i przesuwaj palcem w bok, aby oglądać kolejne. Zdjęcia punktów z panoramą 360° możesz obracać bez końca, przeciągając palcem.</p>
<h2>Ustawienia</h2>
<p>W ustawieniach wybierzesz język (polski lub angielski) oraz efekt przejścia między ekranami. Zmiany zapisuje przycisk <b>Zapisz</b>.</p>
<p class="note"><a href="../oStenwaldu/stenwald.html">O Stenwaldzie</a> · <a href="../oAplikacji/index.html">O aplikacji</a></p>
''')

HELP_EN = page('en', 'Help', '''
<h1>Help</h1>
<h2>Main menu</h2>
<p>Tap a tile to open one of the park's four sites or the practical information. The last tile shows the weather: tap it to refresh. The three dots in the header open a panel with the settings, bookings and these pages.</p>
<h2>Exploring</h2>
<p>On a site's screen choose <b>Explore the object</b>. The arrows take you to the previous and next tour point. Tick <b>Explore with GPS</b> at the reserves or <b>Explore with Bluetooth</b> in the Nortelia Centre, and the app will show the point you are standing at by itself.</p>
''' + help_rows([
    ('lewo.png', 'Previous tour point.'),
    ('prawo.png', 'Next tour point.'),
    ('icoLoc.png', 'Your position on the map.'),
    ('pin_ob_red.png', 'The selected tour point. Tap another pin to change it, and the band at the top to read its description.'),
    ('zoomin.png', 'Zoom in. You can also spread two fingers.'),
    ('zoomout.png', 'Zoom out.'),
]) + '''
<h2>Photos and panoramas</h2>
<p>In a gallery tap a thumbnail to see the photo full size, and swipe sideways for the next one. Tour points with a 360° panorama can be turned round and round by dragging.</p>
<h2>Settings</h2>
<p>In the settings you choose the language (Polish or English) and the transition effect between screens. The <b>Save</b> button keeps your changes.</p>
<p class="note"><a href="../oStenwaldu/stenwald_en.html">About Stenwald</a> · <a href="../oAplikacji/index_en.html">About the app</a></p>
''')

PAGES = {
    'oStenwaldu/stenwald.html': PARK_PL, 'oStenwaldu/stenwald_en.html': PARK_EN,
    'oAplikacji/index.html': APP_PL, 'oAplikacji/index_en.html': APP_EN,
    'pomoc/index.html': HELP_PL, 'pomoc/index_en.html': HELP_EN,
}


def write_pages(out):
    for rel, text in PAGES.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
