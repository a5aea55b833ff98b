"""The park's texts in Polish and English: site descriptions, practical pages, curiosities,
sights of Dravno and the HTML pages."""
import os

OPIS_MIEJSC = {
    'pl': {
        'geoCentrum': 'Centrum Nortelii to serce Stenwaldu: nowoczesne centrum edukacji geologicznej, wbudowane w zbocze wzgórza Nortelia na południowym skraju Dravna. Budynek stoi w dawnym wyrobisku, a jego zielony dach łagodnie przechodzi w stok.\nW dziesięciu salach poznasz 500 milionów lat historii regionu: od kambryjskich trylobitów, przez dewońską rafę i triasową pustynię, po jurajskie morze pełne amonitów i lodowiec, który przyniósł głazy ze Skandynawii.\nCentrum prowadzi laboratorium dla młodych geologów, kino i bibliotekę. Stąd też wyruszają wycieczki z przewodnikiem do trzech rezerwatów parku.',
        'geoMorwinia': 'Rezerwat Morwinia leży 4 km na północny zachód od centrum Dravna. Chroni dawny kamieniołom wapienia jurajskiego, zamknięty w 1961 roku i zalany przez wody źródlane.\nTurkusowe jezioro otaczają trzy piętra eksploatacyjne, na których odsłaniają się warstwy dna morza sprzed 155 milionów lat: płytowe wapienie, ławice krzemieni i bogate ławice z amonitami. Przez ścianę przebiega dobrze widoczny uskok.\nWokół jeziora prowadzi 3,2-kilometrowa ścieżka przez buczynę, z tarasem widokowym i jaskinią, w której zimują nietoperze.',
        'geoTurmina': 'Rezerwat Turmina to czerwone skały na wschód od Dravna: dawny kamieniołom piaskowca, z którego od XVI wieku budowano miasto. Piaskowce powstały 245 milionów lat temu z piasku niesionego przez rzeki płynące po gorącej, suchej równinie.\nW ścianach wyrobiska widać warstwowanie przekątne, fałd antyklinalny i strefę uskokową z żyłami kwarcu i barytu, a na jednej z płyt zachowały się tropy triasowego gada.\nCzerwony szlak o długości 2,6 km prowadzi przez Wielki Kamieniołom i Wąwóz Kamieniarzy na punkt widokowy nad krawędzią skał.',
        'geoOrdawice': 'Rezerwat Ordawice obejmuje wapienne wzgórze na zachód od Dravna, zbudowane z najstarszych skał parku: dewońskich wapieni rafowych sprzed 380 milionów lat.\nWoda przez tysiące lat rzeźbiła wzgórze od środka. Powstała Jaskinia Ordawska z pięknymi naciekami, leje krasowe na polanie i źródło Ordawki, przy którym wciąż tworzy się martwica wapienna.\nZielony szlak o długości 2,1 km wiedzie przez starą buczynę i murawy kserotermiczne. Jaskinię zwiedza się z przewodnikiem od maja do września.',
    },
    'en': {
        'geoCentrum': 'The Nortelia Centre is the heart of Stenwald: a modern centre of geological education built into the side of Nortelia hill on the southern edge of Dravno. It stands in a former quarry pit, and its green roof merges gently into the slope.\nIts ten halls tell 500 million years of the region\'s history: from Cambrian trilobites, through a Devonian reef and a Triassic desert, to a Jurassic sea full of ammonites and the glacier that brought boulders from Scandinavia.\nThe centre runs a young geologists\' lab, a cinema and a library. Guided trips to the park\'s three reserves also start here.',
        'geoMorwinia': 'The Morwinia reserve lies 4 km north-west of Dravno town centre. It protects a former quarry of Jurassic limestone, closed in 1961 and flooded by spring water.\nThe turquoise lake is ringed by three quarry benches that expose the floor of a sea from 155 million years ago: platy limestone, beds of flint and rich ammonite beds. A clear fault runs across the wall.\nA 3.2 km path loops round the lake through beech woods, with a viewing deck and a cave where bats spend the winter.',
        'geoTurmina': 'The Turmina reserve is the red rock east of Dravno: a former sandstone quarry that supplied the town\'s builders from the 16th century. The sandstone formed 245 million years ago from sand carried by rivers across a hot, dry plain.\nThe quarry walls show cross-bedding, an anticline and a fault zone veined with quartz and barite, and one slab preserves the tracks of a Triassic reptile.\nThe 2.6 km red trail leads through the Great Quarry and Stonemasons\' Gorge to a viewpoint on the rim of the cliffs.',
        'geoOrdawice': 'The Ordawice reserve covers a limestone hill west of Dravno, made of the park\'s oldest rocks: Devonian reef limestone 380 million years old.\nOver thousands of years water carved the hill from within, creating Ordawice Cave with its fine dripstone, the sinkholes on the glade and the Ordawka spring, where tufa is still forming.\nThe 2.1 km green trail runs through old beech woods and steppe grassland. The cave is open for guided visits from May to September.',
    },
}

CIEKAWOSTKI = {
    'pl': [
        'Wapień z Morwinii składa się w ponad 95% z kalcytu, czyli węglanu wapnia. Kropla kwasu solnego wywołuje na nim burzliwe musowanie.',
        'Najstarsze skały Stenwaldu, dewońskie wapienie Ordawic, są starsze od pierwszych dinozaurów o ponad 140 milionów lat.',
        'Amonity to głowonogi, krewni dzisiejszych kałamarnic. Wymarły razem z dinozaurami 66 milionów lat temu.',
        'Czerwony kolor piaskowców Turminy pochodzi od hematytu: tego samego tlenku żelaza, który barwi rdzę i powierzchnię Marsa.',
        'Stalaktyt w Jaskini Ordawskiej rośnie średnio o 1 cm na sto lat. Najdłuższy ma 1,4 m, więc rósł około 14 tysięcy lat.',
        'Podczas ostatnich zlodowaceń lądolód przyniósł do Dravna głazy ze Skandynawii. Największy głaz narzutowy w mieście waży około 30 ton.',
        'Trylobity miały oczy z kryształów kalcytu: były to jedne z pierwszych złożonych oczu w historii życia na Ziemi.',
        'Krzemień jest tak twardy, że rysuje stal. Przez tysiące lat ludzie krzesali nim ogień i robili z niego narzędzia.',
        'Jezioro w Morwinii ma turkusowy kolor dzięki drobnym kryształkom kalcytu zawieszonym w wodzie, które rozpraszają niebieskie światło.',
        'Portal ratusza w Dravnie wykuto z piaskowca z Turminy w 1589 roku. Na jego kolumnach widać warstwowanie przekątne.',
        'Skały pod Dravnem nachylają się ku północy, dlatego w drodze z Ordawic do Morwinii idziemy po coraz młodszych warstwach.',
        'Dolomit różni się od wapienia magnezem. Kwas solny na zimnym dolomicie prawie nie musuje, chyba że skałę sproszkujemy.',
        'Nietoperze zimujące w Schronisku Nietoperzy obniżają temperaturę ciała do kilku stopni i oddychają zaledwie kilka razy na minutę.',
        'Martwica wapienna przy źródle Ordawki przyrasta nawet o kilka milimetrów rocznie, a więc tysiąc razy szybciej niż nacieki w jaskini.',
        'Gdy powstawały wapienie Morwinii, Dravno leżało w pobliżu zwrotnika, a ciepłe morze miało temperaturę podobną do dzisiejszych Karaibów.',
        'Baryt ze strefy uskokowej Turminy jest wyjątkowo ciężki: kawałek wielkości pudełka zapałek waży prawie tyle co dwa takie same kawałki kwarcu.',
        'W skale Mohsa talk ma twardość 1, a diament 10. Kalcyt, z którego zbudowane są nacieki, ma twardość 3 i zarysujesz go miedzianą monetą.',
        'Tropy w Turminie zostawił gad, który chodził na czterech łapach, a jego tylne stopy przypominały ludzką dłoń z odstającym kciukiem.',
        'Woda ze źródła Ordawki potrzebuje średnio 20 lat, by przesączyć się przez wzgórze od opadu deszczu do wypływu.',
        'Ziemia ma około 4,6 miliarda lat. Gdyby jej dzieje zmieścić w jednym dniu, trylobity pojawiłyby się około 21:00, a człowiek około 5 sekund przed północą.',
        'Liliowce, których szczątki widać w wapieniach Ordawic, to nie rośliny, lecz zwierzęta spokrewnione z rozgwiazdami i jeżowcami.',
        'Gips, który pokazujemy w Gabinecie Minerałów, jest tak miękki, że można go zarysować paznokciem.',
    ],
    'en': [
        'Morwinia limestone is more than 95% calcite, or calcium carbonate. A drop of hydrochloric acid makes it fizz vigorously.',
        'The oldest rocks of Stenwald, the Devonian limestones of Ordawice, are more than 140 million years older than the first dinosaurs.',
        'Ammonites were cephalopods, relatives of today\'s squid. They died out together with the dinosaurs 66 million years ago.',
        'The red colour of the Turmina sandstone comes from haematite: the same iron oxide that colours rust and the surface of Mars.',
        'A stalactite in Ordawice Cave grows by about 1 cm a century. The longest is 1.4 m, so it has been growing for some 14,000 years.',
        'During the last ice ages the ice sheet carried boulders from Scandinavia to Dravno. The largest erratic boulder in the town weighs about 30 tonnes.',
        'Trilobites had eyes made of calcite crystals: some of the first compound eyes in the history of life on Earth.',
        'Flint is so hard that it scratches steel. For thousands of years people struck fire with it and made tools from it.',
        'The lake at Morwinia is turquoise because tiny calcite crystals suspended in the water scatter blue light.',
        'The portal of Dravno town hall was carved from Turmina sandstone in 1589. Cross-bedding shows on its columns.',
        'The rocks beneath Dravno dip to the north, so on the way from Ordawice to Morwinia you walk over younger and younger beds.',
        'Dolomite differs from limestone by its magnesium. Cold hydrochloric acid hardly makes it fizz unless the rock is powdered.',
        'The bats that winter in the Bat Shelter lower their body temperature to a few degrees and breathe only a few times a minute.',
        'The tufa at the Ordawka spring grows by up to a few millimetres a year, a thousand times faster than the dripstone in the cave.',
        'When the Morwinia limestone formed, Dravno lay near the tropics, in a warm sea like today\'s Caribbean.',
        'Barite from the Turmina fault zone is remarkably heavy: a piece the size of a matchbox weighs almost as much as two such pieces of quartz.',
        'On the Mohs scale talc has a hardness of 1 and diamond 10. Calcite, the stuff of dripstone, has a hardness of 3: a copper coin scratches it.',
        'The Turmina tracks were left by a reptile that walked on all fours, with hind feet shaped like a human hand with a jutting thumb.',
        'Water from the Ordawka spring takes about 20 years on average to seep through the hill from rainfall to outflow.',
        'The Earth is about 4.6 billion years old. If its history were squeezed into one day, trilobites would appear at about 9 pm and humans about 5 seconds before midnight.',
        'Sea lilies, whose remains show in the Ordawice limestone, are not plants but animals related to starfish and sea urchins.',
        'The gypsum in the Mineral Cabinet is so soft that you can scratch it with a fingernail.',
    ],
}

# Sights of Dravno: name, address, photo (praktyczne/...), description (None: no description).
SIGHTS = [
    dict(zdjecie='ratusz.jpg', scene=('landmark', dict(kind='townhall')),
         pl=('Ratusz Staromiejski', 'Rynek 1, Dravno', 'Renesansowy ratusz z 1589 roku stoi pośrodku Rynku. Jego portal i schody wykuto z czerwonego piaskowca z Turminy.\nZ wieży, otwartej od kwietnia do października, widać całe miasto i wzgórze Nortelia.'),
         en=('Old Town Hall', 'Rynek 1, Dravno', 'The Renaissance town hall of 1589 stands in the middle of the Market Square. Its portal and steps were carved from red Turmina sandstone.\nThe tower, open from April to October, looks out over the whole town and Nortelia hill.')),
    dict(zdjecie='katedra.jpg', scene=('landmark', dict(kind='cathedral')),
         pl=('Katedra Świętego Mikołaja', 'pl. Katedralny 2, Dravno', 'Gotycka katedra z XIV wieku, z dwiema wieżami i schodami z piaskowca. W posadzce nawy widać płyty wapienia z Morwinii pełne amonitów.'),
         en=('St Nicholas Cathedral', 'pl. Katedralny 2, Dravno', 'A 14th-century Gothic cathedral with two towers and sandstone steps. The nave floor is paved with slabs of Morwinia limestone full of ammonites.')),
    dict(zdjecie='jadwiga.jpg', scene=('town', dict(church=True, palette=['#e8dcc6', '#d7c9a8', '#c9b38a'])),
         pl=('Kościół św. Jadwigi', 'ul. Wapienna 14, Dravno', 'Barokowy kościół zbudowany w latach 1712–1730 z kamienia łamanego i wapna wypalanego w Morwinii. Wnętrze zdobią czarne marmury i stiuki.'),
         en=('St Hedwig\'s Church', 'ul. Wapienna 14, Dravno', 'A Baroque church built in 1712–1730 of rubble stone and lime burnt at Morwinia. The interior is decorated with black marble and stucco.')),
    dict(zdjecie='muzeum.jpg', scene=('hall', dict(variant=4)),
         pl=('Muzeum Ziemi Dravieńskiej', 'ul. Zamkowa 5, Dravno', 'Muzeum regionalne w dawnym pałacu biskupim. Dział górnictwa pokazuje narzędzia kamieniarzy z Turminy i model pieca wapienniczego.'),
         en=('Museum of the Dravno Land', 'ul. Zamkowa 5, Dravno', 'The regional museum in the former bishop\'s palace. Its mining section shows the tools of the Turmina stonemasons and a model of a lime kiln.')),
    dict(zdjecie='glaz.jpg', scene=('landmark', dict(kind='boulder')),
         pl=('Głaz narzutowy Olbrzym', 'Park Miejski, al. Lipowa, Dravno', 'Trzydziestotonowy głaz granitu rapakiwi, przyniesiony przez lądolód z Wysp Alandzkich. Pomnik przyrody od 1952 roku.'),
         en=('The "Giant" erratic boulder', 'Park Miejski, al. Lipowa, Dravno', 'A thirty-tonne boulder of rapakivi granite carried by the ice sheet from the Åland Islands. A natural monument since 1952.')),
    dict(zdjecie='mury.jpg', scene=('landmark', dict(kind='walls')),
         pl=('Mury i Baszta Prochowa', 'ul. Podwale, Dravno', 'Fragmenty XV-wiecznych murów miejskich z piaskowca i wapienia. W Baszcie Prochowej mieści się mała galeria sztuki.'),
         en=('Town walls, Powder Tower', 'ul. Podwale, Dravno', 'Stretches of the 15th-century town walls of sandstone and limestone. The Powder Tower houses a small art gallery.')),
    dict(zdjecie='brama.jpg', scene=('landmark', dict(kind='gate')),
         pl=('Brama Krakowska', 'ul. Krakowska, Dravno', 'Jedyna zachowana brama miejska Dravna, z gotyckim przejazdem i renesansową attyką.'),
         en=('Kraków Gate', 'ul. Krakowska, Dravno', 'The only surviving town gate of Dravno, with a Gothic passage and a Renaissance parapet.')),
    dict(zdjecie='most.jpg', scene=('landmark', dict(kind='bridge')),
         pl=('Most Kamienny na Dravce', 'ul. Mostowa, Dravno', 'Siedmioprzęsłowy most z ciosów piaskowca z 1774 roku. Przy niskiej wodzie widać kamienne izbice chroniące filary przed krą.'),
         en=('Stone Bridge over the Dravka', 'ul. Mostowa, Dravno', 'A seven-arch bridge of dressed sandstone built in 1774. At low water you can see the stone cutwaters that protect the piers from ice floes.')),
    dict(zdjecie='piwnice.jpg', scene=('cave', dict(opening=False, rock='#8a7060')),
         pl=('Podziemna Trasa Turystyczna', 'Rynek 12, Dravno', 'Kilometr średniowiecznych piwnic kupieckich wykutych w miękkim wapieniu pod Rynkiem. Zwiedzanie z przewodnikiem co godzinę.'),
         en=('Underground Tourist Route', 'Rynek 12, Dravno', 'A kilometre of medieval merchants\' cellars cut into soft limestone beneath the Market Square. Guided tours every hour.')),
    dict(zdjecie='wieza.jpg', scene=('landmark', dict(kind='tower')),
         pl=('Wieża na Wzgórzu Zamkowym', 'Wzgórze Zamkowe, Dravno', 'Stalowa wieża o wysokości 28 m na miejscu dawnego grodu. Ze szczytu widać wszystkie trzy rezerwaty Stenwaldu.'),
         en=('Viewing tower on Castle Hill', 'Wzgórze Zamkowe, Dravno', 'A 28-metre steel tower on the site of the old stronghold. From the top you can see all three Stenwald reserves.')),
    dict(zdjecie='synagoga.jpg', scene=('landmark', dict(kind='synagogue')),
         pl=('Synagoga', 'ul. Żydowska 3, Dravno', 'Murowana synagoga z 1842 roku, z wysokim łamanym dachem i półkolistymi oknami. Jej fundamenty i cokół ułożono z wapienia z Ordawic.\nDziś mieści dom modlitwy i wystawę o historii dravieńskich Żydów. Zwiedzanie od wtorku do niedzieli.'),
         en=('Synagogue', 'ul. Żydowska 3, Dravno', 'A masonry synagogue of 1842 with a high broken roof and round-arched windows. Its foundations and plinth were laid in Ordawice limestone.\nToday it houses a prayer room and an exhibition on the history of the Jews of Dravno. Open Tuesday to Sunday.')),
    dict(zdjecie='palmiarnia.jpg', scene=('garden', dict()),
         pl=('Palmiarnia Miejska', 'ul. Ogrodowa 20, Dravno', 'Szklarnia z 1912 roku z kolekcją palm, sagowców i paproci drzewiastych: roślin, których krewni rośli w jurajskich lasach.'),
         en=('Municipal Palm House', 'ul. Ogrodowa 20, Dravno', 'A glasshouse of 1912 with palms, cycads and tree ferns: plants whose relatives grew in Jurassic forests.')),
]

GEOLOGIA = {
    'pl': [{'adres': 'Przekrój geologiczny przez Grzbiet Dravieński', 'opis': 'Dravno leży na północnym skłonie Grzbietu Dravieńskiego, łagodnego wału skał ciągnącego się z północnego zachodu na południowy wschód. Pod miastem spoczywa płyta skał osadowych nachylona ku północy, dlatego im dalej na północ, tym młodsze warstwy wychodzą na powierzchnię.\nNajstarsze są dewońskie wapienie rafowe Ordawic, sprzed około 380 milionów lat. Na nich leżą czerwone piaskowce triasu, odsłonięte w Turminie, a wyżej jurajskie wapienie z amonitami i krzemieniami, które wydobywano w Morwinii.\nW trzeciorzędzie nacisk wypiętrzających się Karpat wygiął warstwy w fałdy i spękał je uskokami. Wreszcie lądolód skandynawski przykrył okolicę glinami i piaskami, zostawiając głazy narzutowe, takie jak „Olbrzym” w Parku Miejskim.\nSkały te widać w samym mieście: z piaskowca zbudowano ratusz i most na Dravce, z wapienia mury obronne, a posadzka katedry pełna jest jurajskich amonitów.'}],
    'en': [{'adres': 'Geological section through the Dravno Ridge', 'opis': 'Dravno lies on the northern flank of the Dravno Ridge, a gentle swell of rock running from north-west to south-east. Beneath the town lies a slab of sedimentary rock tilted to the north, so the further north you go, the younger the beds at the surface.\nThe oldest are the Devonian reef limestones of Ordawice, about 380 million years old. On them lie the red Triassic sandstones exposed at Turmina, and above those the Jurassic limestones with ammonites and flint that were quarried at Morwinia.\nIn the Tertiary the pressure of the rising Carpathians bent the beds into folds and broke them with faults. Finally the Scandinavian ice sheet covered the area with clay and sand, leaving erratic boulders such as the "Giant" in the Town Park.\nYou can see these rocks in the town itself: the town hall and the bridge over the Dravka are sandstone, the town walls limestone, and the cathedral floor is full of Jurassic ammonites.'}],
}

OGROD = {
    'pl': [{'opis': 'Ogród Botaniczny Stenwaldu zajmuje cztery hektary u stóp Centrum Nortelii. Założono go w 1998 roku, aby pokazać, jak podłoże skalne decyduje o tym, co na nim rośnie.\nKażdej z czterech skał parku odpowiada jedna część ogrodu: na dewońskim wapieniu z Ordawic kwitną storczyki i zawilce, na jurajskim wapieniu z Morwinii dziewięćsiły i ostnice, na kwaśnym piaskowcu z Turminy wrzosy i borówki, a w alpinarium z głazów narzutowych rosną rośliny górskie.\nW szklarni żyją „żywe skamieniałości”: miłorząb, sagowce, skrzypy olbrzymie i araukarie, których przodkowie rośli w lasach jurajskich.\nOgród jest otwarty codziennie od kwietnia do października, od 9:00 do 19:00. Wstęp z biletem do Centrum Nortelii jest bezpłatny.'}],
    'en': [{'opis': 'The Stenwald Botanical Garden covers four hectares at the foot of the Nortelia Centre. It was laid out in 1998 to show how the bedrock decides what grows on it.\nEach of the park\'s four rocks has its own part of the garden: orchids and anemones flower on the Devonian limestone of Ordawice, carline thistles and feather grass on the Jurassic limestone of Morwinia, heather and bilberries on the acid Turmina sandstone, and alpine plants grow in the rock garden of erratic boulders.\nThe glasshouse holds "living fossils": ginkgo, cycads, giant horsetails and monkey puzzles, whose ancestors grew in Jurassic forests.\nThe garden is open daily from April to October, 9:00 to 19:00. Entry is free with a Nortelia Centre ticket.'}],
}


def sights_json(lang):
    rows = []
    for s in SIGHTS:
        nazwa, adres, opis = s[lang]
        row = {'nazwa': nazwa, 'adres': adres, 'zdjecie': s['zdjecie']}
        if opis is not None:
            row['opis'] = opis
        rows.append(row)
    return rows


def write_all(out, write_json):
    write_json(os.path.join(out, 'zwiedzanie', 'opisMiejsc.json'), OPIS_MIEJSC['pl'])
    write_json(os.path.join(out, 'zwiedzanie', 'opisMiejsc_en.json'), OPIS_MIEJSC['en'])
    for lang, suffix in (('pl', ''), ('en', '_en')):
        write_json(os.path.join(out, 'praktyczne', 'ciekawostki%s.json' % suffix), [{'opis': t} for t in CIEKAWOSTKI[lang]])
        write_json(os.path.join(out, 'praktyczne', 'coZwiedzic%s.json' % suffix), sights_json(lang))
        write_json(os.path.join(out, 'praktyczne', 'geologia%s.json' % suffix), GEOLOGIA[lang])
        write_json(os.path.join(out, 'praktyczne', 'ogrod%s.json' % suffix), OGROD[lang])
    import pages
    pages.write_pages(out)


def write_page_art(out, paint, save_jpg):
    """Pictures of the HTML pages."""
    from PIL import Image
    img = paint(('quarry', dict(kind='limestone', benches=3, water=True)), (1024, 640), 'page-park')
    save_jpg(img.resize((640, 400), Image.LANCZOS), os.path.join(out, 'oStenwaldu', 'park.jpg'))
    img = paint(('wall', dict(kind='sandstone', fold=0.1)), (1024, 640), 'page-rocks')
    save_jpg(img.resize((640, 400), Image.LANCZOS), os.path.join(out, 'oStenwaldu', 'skaly.jpg'))
    img = paint(('hall', dict(variant=2)), (1024, 640), 'page-app')
    save_jpg(img.resize((640, 400), Image.LANCZOS), os.path.join(out, 'oAplikacji', 'centrum.jpg'))
