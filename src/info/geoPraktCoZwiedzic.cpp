/*
 * Lists the sights from the content file in a table and opens the details of the row that is
 * released. create() reads the sights once; willShow() makes a new table and inserts one row for
 * each, without content. The table hands its rows to renderRow(), which fills them from sights_.
 * Row numbers count from 1 and are passed on unchanged as obiektIndeks, so the details screen has
 * to number the sights in the same order.
 */
#include "info/geoPraktCoZwiedzic.hpp"

#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "info/sights.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

class GeoPraktCoZwiedzic : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    void renderRow(sw::TableRow& row);

    HeaderBar bar_;
    // Stays empty when the file cannot be read, and the table then gets no rows.
    std::vector<info::Sight> sights_;
    sw::TableViewPtr list_;
};

void GeoPraktCoZwiedzic::create(Group& view, const Params& params) {
    (void)params;
    if (auto read = info::readSights()) {
        sights_ = std::move(*read);
    } else {
        // Nothing to list: the visitor is told, as for an unreadable tour file, and the
        // header leads back.
        sw::platform().alerts->show(tr("Blad"), "Error file praktyczne/coZwiedzic.json", {"OK"});
    }
    info::makeHeader(bar_, view, "coZwiedzic", {.key = "CoZwiedzic", .factor = 0.4});
}

void GeoPraktCoZwiedzic::willShow(Group& view, const Params& params) {
    (void)params;
    const double W = contentW(), H = contentH();
    sw::platform().stage->setBackground(info::sectionColour());
    bar_.layout();
    const double headerH = heightScale(bar_.bar.get());

    if (list_) list_->removeSelf();
    sw::TableViewOptions o;
    o.width = W;
    // Clamped to zero under a header taller than the screen; the table's centre is computed from
    // the clamped height.
    o.height = std::max(0.0, H - headerH);
    o.backgroundColor = info::sectionColour();
    o.onRowRender = [this](sw::TableRow& row) { renderRow(row); };
    o.onRowTouch = [](const sw::RowTouchEvent& e) {
        // Other phases of a touch, and events that carry no row, open nothing.
        if (e.phase != sw::RowTouchEvent::Phase::Release || !e.row) return;
        gotoScreen(nav::geoPraktCoZwiedzicSzczeg, nav::params(nav::obiektIndeks(e.row->index)));
    };
    list_ = sw::TableView::create(o);
    list_->name = "coZwiedzic.list";
    list_->x = W / 2;
    list_->y = headerH + o.height / 2;
    view.insert(list_);

    sw::RowOptions row;
    // Taken from W in landscape and H in portrait, so turning the screen keeps rows of similar
    // height: 1000 gives 90.
    row.rowHeight = 0.09 * (ukladH() ? W : H);
    row.rowColor = info::sectionColour();
    row.rowOverColor = Color{0, 0.5, 0, 0.2};
    row.lineColor = Color{0.95, 0.79, 0.44};
    for (std::size_t i = 0; i < sights_.size(); ++i) list_->insertRow(row);
}

void GeoPraktCoZwiedzic::renderRow(sw::TableRow& row) {
    // Row 1 shows sights_[0]. The test comes before the subtraction, because index 0 would
    // otherwise turn into a huge unsigned subscript.
    if (row.index < 1 || static_cast<std::size_t>(row.index) > sights_.size()) return;
    const info::Sight& sight = sights_[static_cast<std::size_t>(row.index - 1)];
    const std::string name = "coZwiedzic.row." + std::to_string(row.index);
    row.view->name = name;
    // centre and tall are shares of the row's height: in a row 100 high the name has size 35 at y
    // = 30 and the address size 25 at y = 70.
    auto add = [&](const std::string& value, double centre, double tall, const std::string& suffix) {
        auto t = sw::Text::create(textOptions(value, "robotoThin", tall * row.contentHeight));
        t->name = name + suffix;
        t->anchorX = 0;
        t->x = 0.05 * row.contentWidth;
        t->y = centre * row.contentHeight;
        row.view->insert(t);
    };
    add(info::cutUtf8(sight.nazwa, 28), 0.3, 0.35, ".name");
    add(sight.adres, 0.7, 0.25, ".address");
}

void GeoPraktCoZwiedzic::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { sw::platform().screens->gotoScreen(nav::geoPraktyczne, efekt2Options()); });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoPraktCoZwiedzic() { return std::make_unique<GeoPraktCoZwiedzic>(); }

}  // namespace stenwald
