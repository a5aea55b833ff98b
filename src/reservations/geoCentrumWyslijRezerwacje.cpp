#include "reservations/geoCentrumWyslijRezerwacje.hpp"

#include <algorithm>
#include <cmath>

#include "frame/translations.hpp"
#include "kit/header_bar.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "kit/two_part_text.hpp"
#include "reservations/reservation.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;

// The inputs' text: 14 points of the phone's system font. The logical screen is 720 units
// wide on a phone about 360 points wide, so a point is two content units.
constexpr double kInputFontUnits = 14 * 2.0;
// The wheels' widths and rows.
constexpr double kDayWidth = 60, kMonthWidth = 150, kYearWidth = 90;
constexpr double kPickerRow = 56;
constexpr int kPickerRows = 5;
constexpr double kPickerFont = 30;

// The refusal of a day that the picked month does not have.
std::string nonexistentDayMessage() {
    return globals.language == "en" ? "The selected month does not have this day."
                                    : "Wybrany miesiąc nie ma takiego dnia.";
}

struct Field {
    std::string key, name;  // the label's text key, the object names' suffix
    sw::TextInputKind kind;
    std::size_t maxLength;  // characters
    double widthOfSend;     // the input's width as a share of the send button's width
    double heightOfShorter; // the input's height as a share of the screen's shorter side
    TextPtr label;
    std::shared_ptr<sw::TextInput> input;
};

class GeoCentrumWyslijRezerwacje : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;
    void destroy(Group& view) override;
    ~GeoCentrumWyslijRezerwacje() override { removeInputs(); }

private:
    void layout(Group& view);
    void dodajKontrolkeDaty(Group& view);
    void layoutFields();
    void send();
    void removeInputs();
    static void goBack() {
        sw::platform().screens->gotoScreen(nav::geoCentrumRezerwacje, efekt2Options());
    }

    HeaderBar bar_;
    ImagePtr banner_, send_;
    TwoPartText title_, sendTitle_;
    sw::RectanglePtr panel_, layer_;
    sw::PickerWheelPtr picker_;
    Field fields_[3] = {
        {"Godzina", "godzina", sw::TextInputKind::SingleLine, kHourMaxLength, 0.30, 0.1, {}, {}},
        {"Telefon", "telefon", sw::TextInputKind::Numeric, kPhoneMaxLength, 0.50, 0.1, {}, {}},
        {"Uwagi", "uwagi", sw::TextInputKind::MultiLine, kCommentMaxLength, 0.65, 0.2, {}, {}},
    };
};

void GeoCentrumWyslijRezerwacje::create(Group& view, const Params& params) {
    (void)params;
    auto& p = sw::platform();
    p.stage->setBackground(globals.kolorCentrum);
    bar_.create(view, {.kind = HeaderBarOptions::Kind::Column,
                       .picture = globals.geoNagCzarny,
                       .name = "wyslij",
                       .withBackIcon = false});
    banner_ = picture(view, bookedSite().baner, "wyslij.banner");
    const double s = 0.4 * bar_.bar->height();
    title_ = TwoPartText::fromKey(view, "zarezerwujTermin", s, "wyslij.title");

    panel_ = sw::Rectangle::create(-999, -999, 1, 1);
    panel_->fill = globals.kolorCentrum;
    panel_->name = "wyslij.panel";
    view.insert(panel_);
    for (auto& f : fields_) {
        f.label = sw::Text::create(textOptions(tr(f.key), "roboto", s));
        f.label->fill = Color{1, 1, 1, 1};
        f.label->anchorX = 1;
        f.label->x = f.label->y = -999;
        f.label->name = "wyslij.label." + f.name;
        view.insert(f.label);
        if (p.textInputs) {
            f.input = p.textInputs->create(f.kind, sw::Bounds{-999, -999, -899, -899}, f.maxLength);
            f.input->name = "wyslij." + f.name;
            f.input->setFontSize(kInputFontUnits);
        }
    }

    send_ = picture(view, globals.nagUniwersal, "wyslij.send");
    sendTitle_ = TwoPartText::fromKey(view, "wyslijRezerwacje", s, "wyslij.sendTitle");

    layer_ = sw::Rectangle::create(0, 0, 1, 1);
    layer_->alpha = 0.01;
    layer_->name = "wyslij.layer";
    view.insert(layer_);
}

void GeoCentrumWyslijRezerwacje::willShow(Group& view, const Params& params) {
    (void)params;
    layout(view);
}

void GeoCentrumWyslijRezerwacje::layout(Group& view) {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    const bool landscape = ukladH();
    stage.setBackground(globals.kolorCentrum);

    bar_.layout();
    ustawSkaleEkranUklad(banner_.get());
    ustawObiektObok(bar_.bar.get(), banner_.get(), "D");
    banner_->x = landscape ? W / 4 : W / 2;
    title_.onBanner(*banner_);

    dodajKontrolkeDaty(view);

    ustawSkaleEkranUklad(send_.get());
    obiektDoEkranu(send_.get(), "PD");
    sendTitle_.placeOn(*send_, 0.2, 0);

    if (landscape) {
        panel_->setSize(W / 2, H - heightScale(send_.get()));
        obiektDoEkranu(panel_.get(), "PG");
    } else {
        panel_->setSize(W, 0.4 * H);
        panel_->x = W / 2;
        panel_->y = picker_->y + picker_->height() / 2 + panel_->height() / 2;
    }
    layoutFields();

    layer_->setSize(W, H);
    layer_->x = W / 2;
    layer_->y = H / 2;
    layer_->toFront();
}

void GeoCentrumWyslijRezerwacje::dodajKontrolkeDaty(Group& view) {
    if (picker_) picker_->removeSelf();
    const sw::LocalDateTime today = sw::platform().clock->localTime();
    sw::PickerColumn day, month, year;
    for (int d = 1; d <= 31; ++d) day.labels.push_back(std::to_string(d));
    day.startIndex = today.day;
    day.align = sw::TextAlign::Left;
    day.width = kDayWidth;
    month.labels = translations["Miesiace"][globals.language].parts;
    month.startIndex = today.month;
    month.align = sw::TextAlign::Right;
    month.width = kMonthWidth;
    for (int y = 0; y < 3; ++y) year.labels.push_back(std::to_string(today.year + y));
    year.startIndex = 1;
    year.align = sw::TextAlign::Center;
    year.width = kYearWidth;

    sw::PickerWheelOptions o;
    o.columns = {day, month, year};
    o.width = kDayWidth + kMonthWidth + kYearWidth;
    o.rowHeight = kPickerRow;
    o.visibleRows = kPickerRows;
    o.font = zwrocFont("robotoBold");
    // The longest month name fits its wheel.
    o.fontSize = kPickerFont;
    for (const auto& name : month.labels) {
        const double w = sw::Text::create(textOptions(name, "robotoBold", kPickerFont))->width();
        if (w > 0) o.fontSize = std::min(o.fontSize, kPickerFont * (kMonthWidth - 16) / w);
    }
    // Down to half units: a text's width does not follow its size exactly.
    o.fontSize = std::floor(2 * o.fontSize) / 2;
    picker_ = sw::PickerWheel::create(o);
    picker_->name = "wyslij.picker";
    picker_->x = banner_->x;
    picker_->y = banner_->y + heightScale(banner_.get()) / 2 + picker_->height() / 2;
    view.insert(picker_);
    if (layer_) layer_->toFront();
}

void GeoCentrumWyslijRezerwacje::layoutFields() {
    const double gap = 0.3 * 0.1 * shorterSide();
    const double panelLeft = panel_->x - panel_->width() / 2, panelTop = panel_->y - panel_->height() / 2;
    double widest = 0;
    for (auto& f : fields_) widest = std::max(widest, widthScale(f.label.get()));
    // The inputs stand in one column whose left edge leaves room for the widest label.
    const double left = panelLeft + 0.05 * panel_->width() + widest + 20;
    double top = panelTop + 0.1 * shorterSide();
    for (auto& f : fields_) {
        const double w = f.widthOfSend * widthScale(send_.get()), h = f.heightOfShorter * shorterSide();
        const sw::Bounds frame{left, top, left + w, top + h};
        if (f.input) f.input->setFrame(frame);
        f.label->x = left - 20;
        f.label->y = f.kind == sw::TextInputKind::MultiLine ? top + 0.1 * shorterSide() / 2 : top + h / 2;
        top += h + gap;
    }
}

void GeoCentrumWyslijRezerwacje::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { goBack(); });
    onTap(send_, [this] { send(); });
    // A tap anywhere drops the keyboard and goes on to what lies under the layer.
    keepUntilHidden(layer_->addTapListener([](const sw::TapEvent&) {
        if (auto* inputs = sw::platform().textInputs) inputs->clearFocus();
        return false;
    }));
}

void GeoCentrumWyslijRezerwacje::send() {
    auto& p = sw::platform();
    if (!picker_) return;
    const auto values = picker_->getValues();
    if (values.size() != 3) return;
    const auto& months = translations["Miesiace"][globals.language].parts;
    PickedDate date;
    date.day = std::stoi(values[0].value);
    const auto at = std::find(months.begin(), months.end(), values[1].value);
    date.month = at != months.end() ? static_cast<int>(at - months.begin()) + 1 : values[1].index;
    date.year = std::stoi(values[2].value);

    // A day that the month does not have (31 April) is refused rather than booked as the
    // next month's first day.
    if (!dayExists(date)) {
        p.alerts->show(globals.AppName, nonexistentDayMessage(), {"OK"});
        return;
    }
    // Today is read now: a form built before midnight and sent after it compares with the new day.
    if (isBeforeToday(date, p.clock->localTime())) {
        p.alerts->show(globals.AppName, tr("BladWczesniejszejDaty"), {"OK"});
        return;
    }
    // The native input keeps to its length; the text is cut here again whatever it holds.
    auto typed = [](const Field& f) {
        return f.input ? sw::firstCharacters(f.input->text(), f.maxLength) : std::string();
    };
    sw::MailMessage mail;
    mail.to = {globals.rezerwacjeEmail};
    mail.subject = reservationSubject();
    mail.body = reservationBody(reservationDateText(date.day, values[1].value, date.year), typed(fields_[0]),
                                typed(fields_[1]), typed(fields_[2]));
    // The composer's outcome is not awaited: the app goes back at once either way.
    if (p.mail) p.mail->compose(mail);
    goBack();
}

void GeoCentrumWyslijRezerwacje::willHide(Group& view) {
    AppScreen::willHide(view);
    if (picker_) picker_->removeSelf();
    picker_.reset();
    if (auto* inputs = sw::platform().textInputs) inputs->clearFocus();
    // The native inputs would float over the leaving transition: they wait off the screen
    // until the next layout (after a turn) or their removal.
    for (auto& f : fields_)
        if (f.input) f.input->setFrame(sw::Bounds{-10000, -10000, -9900, -9900});
}

void GeoCentrumWyslijRezerwacje::destroy(Group& view) {
    (void)view;
    removeInputs();
}

void GeoCentrumWyslijRezerwacje::removeInputs() {
    for (auto& f : fields_) {
        if (f.input) f.input->remove();
        f.input.reset();
    }
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoCentrumWyslijRezerwacje() {
    return std::make_unique<GeoCentrumWyslijRezerwacje>();
}

}  // namespace stenwald
