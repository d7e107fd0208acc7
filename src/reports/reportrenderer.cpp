/*
 * Walks the report's rows once or twice and turns bands into positioned items, then into QPainter
 * calls. pass() drives a run: it moves the data row, compares group values, prints footers and
 * headers, adds to the totals and prints the detail. A band goes through lay(), which settles
 * texts and heights, then draw(), which records what was placed and paints it if the page is
 * wanted. Positions are in ten-thousandths of an inch and become device pixels when text is
 * measured or painted. Page, column, total and last-printed state is shared between these steps,
 * so a pass must begin with resetAll().
 */
#include "reports/reportrenderer.h"

#include "core/picture.h"
#include "reports/reportdata.h"
#include "reports/reportfonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// The printable area starts this far in from each edge of the paper: a form's positions
// count from where a printer can draw.
constexpr double kMarginMm = 5.0;

// A paper code outside the list falls back to A4, so a form with an unknown size still gets a
// valid page.
QPageSize pageSizeOf(int paper)
{
    switch (paper) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    default: return QPageSize(QPageSize::A4);
    }
}

QColor colorOf(const ReportObject::Color& color, const QColor& fallback)
{
    return color.isDefault() ? fallback : QColor(color.red, color.green, color.blue);
}

Qt::PenStyle penStyle(int pattern)
{
    switch (pattern) {
    case 0: return Qt::NoPen;
    case 1: return Qt::DotLine;
    case 2: return Qt::DashLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// Pattern 1 and unlisted codes fill solid. drawShape() handles 0 itself before it asks for a
// style.
Qt::BrushStyle brushStyle(int pattern)
{
    switch (pattern) {
    case 0: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

int alignmentFlags(ReportObject::Alignment alignment)
{
    switch (alignment) {
    case ReportObject::Alignment::Right: return Qt::AlignRight | Qt::AlignTop;
    case ReportObject::Alignment::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case ReportObject::Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// A plain substring search that ignores case, so a longer name containing `name` matches too. Such
// a false match costs render() one extra layout pass and changes nothing else.
bool mentions(const ReportForm& form, const QString& name)
{
    for (const ReportObject& o : form.objects) {
        if (o.expression.contains(name, Qt::CaseInsensitive) || o.printWhen.contains(name, Qt::CaseInsensitive))
            return true;
    }
    for (const ReportVariable& v : form.variables) {
        if (v.expression.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}   // namespace

// Form, data and context are held by reference and must outlive the renderer. The font slots are
// sized here by object index, so the form's object list must not change while the renderer is in
// use.
ReportRenderer::ReportRenderer(const ReportForm& form, ReportData& data, ReportContext& context, const QString& folder)
    : m_form(form), m_data(data), m_context(context), m_folder(folder)
{
    m_fonts.resize(size_t(form.objects.size()));
    m_fontReady.assign(size_t(form.objects.size()), false);
    m_context.setData(&m_data);
}

// Bad ranges are pulled into order: (0, 3) becomes 1 to 3, and (5, 2) becomes page 5 alone.
void ReportRenderer::setPageRange(int first, int last)
{
    m_first = qMax(1, first);
    m_last = qMax(m_first, last);
}

// Call this before render(): pass() takes the page height from the device's layout, so a later
// change of paper or margins would not match the page breaks.
void ReportRenderer::setUpPage(const ReportForm& form, QPagedPaintDevice* device)
{
    const auto orientation = form.header.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    device->setPageLayout(QPageLayout(pageSizeOf(form.header.paperSize()), orientation,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

// _PAGETOTAL is set to 0 first so that the name exists during the counting pass. That pass runs
// before the painter begins, which works because draw() returns before touching m_painter when
// m_drawing is false.
bool ReportRenderer::render(QPagedPaintDevice* device)
{
    m_groups = m_form.groupHeaders();
    m_context.setVariable(QStringLiteral("_PAGETOTAL"), Value(0));
    // The page count costs a pass that only lays out, so it is paid only when asked for.
    if (mentions(m_form, QStringLiteral("_PAGETOTAL"))) {
        pass(device, false);
        m_context.setVariable(QStringLiteral("_PAGETOTAL"), Value(m_page));
    }
    QPainter painter;
    if (!painter.begin(device))
        return false;
    m_painter = &painter;
    pass(device, true);
    painter.end();
    m_painter = nullptr;
    return true;
}

void ReportRenderer::pass(QPagedPaintDevice* device, bool drawing)
{
    m_device = device;
    m_drawing = drawing;
    m_dpi = device->logicalDpiY();
    // The paint rectangle comes in points, 72 to the inch: 720 points give 720 / 72 * 10000 =
    // 100000 units, the scale of the form's own positions.
    m_pageHeight = device->pageLayout().paintRectPoints().height() / 72.0 * 10000.0;
    resetAll();

    m_data.setRow(0);
    startPage();
    const qsizetype rows = m_data.size();
    for (qsizetype r = 0; r < rows; ++r) {
        m_data.setRow(r);
        int level = 0;
        // The first row has no predecessor, so groupsChanged() is called just to store its values;
        // all headers print and no footer does.
        if (r == 0) {
            groupsChanged(&level);
            groupHeaders(0);
        } else if (groupsChanged(&level)) {
            // A group's footer shows the values of the group's last row.
            m_data.setRow(r - 1);
            groupFooters(level);
            m_data.setRow(r);
            groupHeaders(level);
        }
        // The row is added after the old groups' footers have printed and reset their totals, and
        // before its own detail, so a running total in the detail includes the current row.
        accumulate();
        detail();
    }
    // No later row triggers the last groups' footers, so they are printed here with the data set
    // back to the last row.
    if (rows > 0) {
        m_data.setRow(rows - 1);
        groupFooters(0);
    }
    const int summary = m_form.band(ReportBand::Kind::Summary);
    if (summary >= 0) {
        if (m_form.bands[summary].newPage)
            newPage();
        bandOnPage(summary);
    }
    endPage();
}

// Puts both passes on the same starting point; stale group values or last-printed texts would make
// the drawing pass break differently from the counting one. Parsed expressions, fonts, images and
// reported problems are kept on purpose, so the second pass is cheaper and repeats no message.
void ReportRenderer::resetAll()
{
    m_page = 0;
    m_pageNumber = 0;
    m_anyDrawn = false;
    m_groupValues.clear();
    m_lastPrinted.clear();
    m_lastPrintedPage.clear();
    m_totals.clear();
    for (int i = 0; i < m_form.objects.size(); ++i) {
        if (m_form.objects[i].total != ReportObject::Total::None)
            m_totals.insert(i, ReportTotal(m_form.objects[i].total));
    }
    m_variableTotals.clear();
    for (const ReportVariable& v : m_form.variables) {
        m_variableTotals.append(ReportTotal(v.total));
        const QString initial = v.initial.isEmpty() ? QStringLiteral("0") : v.initial;
        m_context.setVariable(v.name, evaluate(initial, v.name).value_or(Value(0)));
    }
}

// The lowest position body bands may reach. The footers' designed heights are reserved: with a
// page of 100000, a page footer of 5000 and a column footer of 3000 it is 92000.
double ReportRenderer::bodyBottom() const
{
    double bottom = m_pageHeight;
    for (const auto kind : {ReportBand::Kind::PageFooter, ReportBand::Kind::ColumnFooter}) {
        const int band = m_form.band(kind);
        if (band >= 0)
            bottom -= m_form.bands[band].height;
    }
    return bottom;
}

// Opens a page and prints what stands at its top. _PAGENO must be set before any band is laid,
// since headers may print it.
void ReportRenderer::startPage()
{
    ++m_page;
    ++m_pageNumber;
    m_context.setVariable(QStringLiteral("_PAGENO"), Value(m_pageNumber));
    m_pageOpen = true;
    m_y = 0;
    m_column = 0;
    m_rowHeight = 0;
    // The painter already stands on a first page after begin(), so a feed is needed only between
    // drawn pages. For the range 3 to 4, page 3 needs no feed and page 4 gets one.
    const bool visible = m_drawing && m_page >= m_first && m_page <= m_last;
    if (visible && m_anyDrawn)
        m_device->newPage();
    m_anyDrawn = m_anyDrawn || visible;

    const int title = m_form.band(ReportBand::Kind::Title);
    // A title with its own page leaves page 1 without headers. newPage() then runs startPage()
    // again for page 2, which sets m_y and m_bodyTop completely, so this outer call must return at
    // once.
    if (m_page == 1 && title >= 0) {
        const Laid laid = lay(title);
        draw(laid, m_form.header.leftMargin, m_y);
        m_y += laid.height;
        if (m_form.bands[title].newPage) {
            newPage();
            return;
        }
    }
    const int header = m_form.band(ReportBand::Kind::PageHeader);
    if (header >= 0) {
        const Laid laid = lay(header);
        draw(laid, m_form.header.leftMargin, m_y);
        m_y += laid.height;
    }
    const int columnHeader = m_form.band(ReportBand::Kind::ColumnHeader);
    if (columnHeader >= 0) {
        const Laid laid = lay(columnHeader);
        for (int c = 0; c < m_form.header.columns; ++c)
            draw(laid, m_form.header.leftMargin + c * m_form.header.columnWidth, m_y);
        m_y += laid.height;
    }
    // Taken before the repeated group headers. The break tests compare m_y with it to see whether
    // the page holds anything below its headers yet.
    m_bodyTop = m_y;
    // A group that goes on over the page break shows its header again when it asks to.
    if (!m_groupValues.isEmpty()) {
        for (int group : m_groups) {
            if (m_form.bands[group].reprintHeader) {
                const Laid laid = lay(group);
                draw(laid, m_form.header.leftMargin, m_y);
                m_y += laid.height;
            }
        }
    }
}

// Closes the page once; m_pageOpen makes a second call harmless. Footers are laid here, at the
// end, so they show the data row and totals as they stand when the page is full.
void ReportRenderer::endPage()
{
    if (!m_pageOpen)
        return;
    finishColumnRow();
    double bottom = m_pageHeight;
    const int footer = m_form.band(ReportBand::Kind::PageFooter);
    const int columnFooter = m_form.band(ReportBand::Kind::ColumnFooter);
    if (footer >= 0)
        bottom -= m_form.bands[footer].height;
    // The column footer sits directly on the page footer. Its laid height is subtracted, so a
    // stretched one grows upwards instead of running into the page footer.
    if (columnFooter >= 0) {
        const Laid laid = lay(columnFooter);
        for (int c = 0; c < m_form.header.columns; ++c)
            draw(laid, m_form.header.leftMargin + c * m_form.header.columnWidth, bottom - laid.height);
    }
    if (footer >= 0)
        draw(lay(footer), m_form.header.leftMargin, bottom);
    // Totals with reset codes 2 and 3 start again here, after the footers have printed them;
    // resetting earlier would print empty totals.
    resetTotals(2);
    resetTotals(3);
    m_pageOpen = false;
}

void ReportRenderer::newPage()
{
    endPage();
    startPage();
}

// Closes a row of detail columns that is only partly filled. With three columns and two printed,
// m_column is 2 and m_y still points at the row's top, so a full-width band would print over it
// without this step.
void ReportRenderer::finishColumnRow()
{
    if (m_column > 0) {
        m_y += m_rowHeight;
        m_column = 0;
        m_rowHeight = 0;
    }
}

void ReportRenderer::bandOnPage(int band)
{
    finishColumnRow();
    Laid laid = lay(band);
    // The second test keeps a band taller than the body from asking for new pages at the top of an
    // empty one; it is placed there and runs over instead.
    if (m_y + laid.height > bodyBottom() && m_y > m_bodyTop) {
        newPage();
        laid = lay(band);   // its page number has changed
    }
    draw(laid, m_form.header.leftMargin, m_y);
    m_y += laid.height;
}

// Places one row's detail in the next column. m_y stays put until the last column is filled and
// then moves by the tallest cell: with two columns of heights 2000 and 3500 it advances 3500.
void ReportRenderer::detail()
{
    const int band = m_form.band(ReportBand::Kind::Detail);
    Laid laid = lay(band);
    // A break is considered only in the first column, so the cells of one row across the page stay
    // on the same page. The band is laid again because page numbers, page totals and unrepeated
    // values may differ there.
    if (m_column == 0 && m_y + laid.height > bodyBottom() && m_y > m_bodyTop) {
        newPage();
        laid = lay(band);
    }
    draw(laid, m_form.header.leftMargin + m_column * m_form.header.columnWidth, m_y);
    m_rowHeight = qMax(m_rowHeight, laid.height);
    if (++m_column >= qMax(1, m_form.header.columns)) {
        m_y += m_rowHeight;
        m_column = 0;
        m_rowHeight = 0;
    }
}

// Finds the outermost group whose value differs from the previous row and stores the new values.
// Stored values (A, 1) followed by (B, 1) give level 0, so the inner group restarts too though its
// own value is the same. Without groups the level equals the count, 0, and the result is false.
bool ReportRenderer::groupsChanged(int* level)
{
    QList<Value> values;
    for (int group : m_groups)
        values.append(evaluate(m_form.bands[group].expression, QStringLiteral("группа")).value_or(Value()));
    const bool first = m_groupValues.isEmpty();
    *level = int(values.size());
    for (int g = 0; g < values.size(); ++g) {
        if (first || values[g] != m_groupValues.value(g)) {
            *level = g;
            break;
        }
    }
    m_groupValues = values;
    return *level < values.size();
}

// Prints headers from the changed level inwards. A group starts a new page when it asks to or when
// less than keepSpace is left: at m_y 95000 with keepSpace 8000 and a body ending at 100000 it
// moves on. A page with nothing in its body is never broken.
void ReportRenderer::groupHeaders(int from)
{
    for (int g = from; g < m_groups.size(); ++g) {
        const ReportBand& band = m_form.bands[m_groups[g]];
        const bool full = m_y + band.keepSpace > bodyBottom();
        const bool breaks = (band.newPage || full) && m_y > m_bodyTop;
        // Numbering starts again on the group's first page, this one or the next.
        if (band.resetPageNumber)
            m_pageNumber = breaks ? 0 : 1;
        // startPage() adds one, so the 0 set above becomes 1. The footer of the page being closed
        // still shows its old number, because it reads _PAGENO from the context, which is not yet
        // changed.
        if (breaks)
            newPage();
        // Without a page break startPage() does not run, so a restarted number has to be put into
        // the context here before the header is laid.
        m_context.setVariable(QStringLiteral("_PAGENO"), Value(m_pageNumber));
        bandOnPage(m_groups[g]);
    }
}

// Runs from the innermost group outwards, so subtotals precede the totals that enclose them. Each
// group's totals, reset code 5 plus its index (6 for the second group), are cleared only after its
// footer has shown them, and also when it has no footer.
void ReportRenderer::groupFooters(int from)
{
    for (int g = int(m_groups.size()) - 1; g >= from; --g) {
        const int footer = m_form.groupFooter(g);
        if (footer >= 0)
            bandOnPage(footer);
        resetTotals(5 + g);
    }
}

// A failed expression adds a null value and the run goes on. Variables are updated in form order
// and published one by one, so a later variable's expression sees the earlier ones with this row
// included.
void ReportRenderer::accumulate()
{
    for (auto it = m_totals.begin(); it != m_totals.end(); ++it) {
        const ReportObject& object = m_form.objects[it.key()];
        it.value().add(evaluate(object.expression, object.expression).value_or(Value()));
    }
    for (int i = 0; i < m_form.variables.size(); ++i) {
        const ReportVariable& v = m_form.variables[i];
        m_variableTotals[i].add(evaluate(v.expression, v.name).value_or(Value()));
        m_context.setVariable(v.name, m_variableTotals[i].value());
    }
}

// Restarts the object totals and variables that carry this reset code. A variable's initial value
// is also put back into the context, or bands printed before the next row is added would still
// show the old total.
void ReportRenderer::resetTotals(int reset)
{
    for (auto it = m_totals.begin(); it != m_totals.end(); ++it) {
        if (m_form.objects[it.key()].reset == reset)
            it.value().reset();
    }
    for (int i = 0; i < m_form.variables.size(); ++i) {
        const ReportVariable& v = m_form.variables[i];
        if (v.reset != reset)
            continue;
        m_variableTotals[i].reset();
        const QString initial = v.initial.isEmpty() ? QStringLiteral("0") : v.initial;
        m_context.setVariable(v.name, evaluate(initial, v.name).value_or(Value(0)));
    }
}

// Tells two empty outcomes apart: a blank source gives a null Value and counts as success, while a
// failed one gives nullopt. Callers use the difference to print the marker or choose a default.
std::optional<Value> ReportRenderer::evaluate(const QString& source, const QString& where)
{
    if (source.trimmed().isEmpty())
        return Value();
    try {
        // Parsed once per source text and reused for later rows. A source that does not parse is
        // not stored, so it throws again at each use and ends in the handler below.
        auto it = m_parsed.constFind(source);
        if (it == m_parsed.constEnd())
            it = m_parsed.insert(source, Expression::parse(source));
        return it->evaluate(&m_context);
    } catch (const ExpressionError& e) {
        // A fault is told once per report, however many rows repeat it.
        if (!m_failedSources.contains(source)) {
            m_failedSources.insert(source);
            m_problems.append(QStringLiteral("%1: %2 (%3)").arg(where, e.message(), source));
        }
        return std::nullopt;
    }
}

// An object is hidden only by a condition that clearly yields false. A null or failed condition
// prints it, so a faulty condition does not silently drop data from the report.
bool ReportRenderer::printable(int object)
{
    const ReportObject& o = m_form.objects[object];
    if (o.printWhen.isEmpty())
        return true;
    const std::optional<Value> value = evaluate(o.printWhen, QStringLiteral("условие печати"));
    return !value || value->isNull() || value->toBool();
}

// A totalling field shows its accumulated value and does not evaluate its expression here;
// accumulate() has already done so for each row.
QString ReportRenderer::textOf(int object, bool* failed)
{
    const ReportObject& o = m_form.objects[object];
    Value value;
    if (o.total != ReportObject::Total::None) {
        value = m_totals[object].value();
    } else {
        const std::optional<Value> result = evaluate(o.expression, o.name.isEmpty() ? o.expression : o.name);
        if (!result) {
            *failed = true;
            return marker();
        }
        value = *result;
    }
    QString text = o.picture.isEmpty() ? Picture::transform(value) : Picture(o.picture).format(value);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

// Fonts are made on first use and cached by object index. Face and size go together: without a
// face of its own, an object takes both from the form header and its own size is ignored, while
// its style applies either way.
const QFont& ReportRenderer::fontOf(int object)
{
    if (!m_fontReady[size_t(object)]) {
        const ReportObject& o = m_form.objects[object];
        const bool own = !o.fontFace.isEmpty();
        m_fonts[size_t(object)] = ReportFonts::font(own ? o.fontFace : m_form.header.fontFace,
                                                    own ? o.fontSize : m_form.header.fontSize, o.fontStyle);
        m_fontReady[size_t(object)] = true;
    }
    return m_fonts[size_t(object)];
}

// Measures the wrapped text in device pixels against a practically unlimited height and converts
// back: 600 pixels at 1200 dpi are 5000 units. The designed height is the minimum, so a field
// never shrinks.
double ReportRenderer::stretchedHeight(const ReportObject& object, const QString& text)
{
    // The index is the distance from the start of the array, so `object` must be a reference into
    // m_form.objects; a copy would give a meaningless index.
    const int index = int(&object - m_form.objects.data());
    const QFontMetricsF metrics(fontOf(index), m_device);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, pixels(object.width), 1e9),
                                               alignmentFlags(object.alignment) | Qt::TextWordWrap, text);
    return qMax(object.height, bounds.height() * 10000.0 / m_dpi);
}

// Works out what a band will show and how tall it is, without painting or recording anything as
// printed. That lets callers lay a band, find it does not fit, and lay it again on the next page.
ReportRenderer::Laid ReportRenderer::lay(int band)
{
    Laid laid;
    laid.band = band;
    const QList<int> objects = m_form.objectsIn(band);
    laid.items.reserve(size_t(objects.size()));
    for (int index : objects) {
        const ReportObject& o = m_form.objects[index];
        Item item;
        item.object = index;
        item.top = o.top;
        item.height = o.height;
        item.hidden = !printable(index);
        if (!item.hidden && o.kind == ReportObject::Kind::Field) {
            item.text = textOf(index, &item.failed);
            // The text equals the one last placed, so it is hidden unless bit 2 of printAgain is
            // set and it has not yet been shown on this page. The repeat then appears once at its
            // first place on the new page.
            if (o.noRepeat && m_lastPrinted.contains(index) && m_lastPrinted[index] == item.text) {
                const bool newPage = m_lastPrintedPage.value(index) != m_page && (o.printAgain & 2);
                item.hidden = !newPage;
            }
            if (o.stretch && !item.hidden)
                item.height = stretchedHeight(o, item.text);
        } else if (!item.hidden && o.kind == ReportObject::Kind::Label) {
            item.text = ReportForm::labelText(o.expression);
        } else if (!item.hidden && o.kind == ReportObject::Kind::Picture
                   && o.source == ReportObject::PictureSource::Expression) {
            const std::optional<Value> path = evaluate(o.name, QStringLiteral("картинка"));
            item.failed = !path;
            item.text = path ? path->toText().trimmed() : marker();
        }
        // Hidden items are kept too: they still hold their designed space in the band, and draw()
        // needs their text for the comparison with the next row.
        laid.items.push_back(item);
    }
    // Objects that float keep their distance below the stretched ones above them; those
    // fixed to the bottom move with the band's growth.
    double height = m_form.bands[band].height;
    // The band grows to its lowest item. In a band of 3000, a field at 500 stretched to 4000 ends
    // at 4500, so growth is 1500, and bottom-fixed objects and stretching shapes take up that
    // amount.
    for (const Item& item : laid.items)
        height = qMax(height, item.top + item.height);
    const double growth = height - m_form.bands[band].height;
    for (Item& item : laid.items) {
        const ReportObject& o = m_form.objects[item.object];
        const bool shape = o.kind == ReportObject::Kind::Line || o.kind == ReportObject::Kind::Box;
        // A box or a vertical line that stretches grows with its band: the cells of a
        // table row stay closed around a field that wraps.
        if (shape && o.stretch)
            item.height += growth;
        if (o.position == ReportObject::Position::Bottom) {
            item.top += growth;
        } else if (o.position == ReportObject::Position::Float) {
            // The shift is the largest growth of any one stretching object that was designed
            // wholly above this one, not their sum: growths of 400 and 900 side by side move it by
            // 900.
            double shift = 0;
            for (const Item& above : laid.items) {
                const ReportObject& a = m_form.objects[above.object];
                if (a.stretch && a.top + a.height <= o.top)
                    shift = qMax(shift, above.height - a.height);
            }
            item.top += shift;
        }
    }
    laid.height = height;
    return laid;
}

void ReportRenderer::draw(const Laid& laid, double x, double y)
{
    // A band is laid out again when it moves to a new page; only the one placed counts
    // as printed for the values that are not to repeat.
    for (const Item& item : laid.items) {
        if (!m_form.objects[item.object].noRepeat)
            continue;
        // Recorded before the page range is checked, so that undrawn pages and the counting pass
        // make the same choices as drawn ones. A hidden item updates the text but not the page on
        // which it was last seen.
        m_lastPrinted.insert(item.object, item.text);
        if (!item.hidden)
            m_lastPrintedPage.insert(item.object, m_page);
    }
    if (!m_drawing || m_page < m_first || m_page > m_last)
        return;
    for (const Item& item : laid.items) {
        if (!item.hidden)
            drawItem(item, x, y);
    }
}

void ReportRenderer::drawItem(const Item& item, double x, double y)
{
    const ReportObject& o = m_form.objects[item.object];
    switch (o.kind) {
    case ReportObject::Kind::Label:
    case ReportObject::Kind::Field: drawText(o, item, x, y); break;
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Box: drawShape(o, x, y + item.top, item.height); break;
    case ReportObject::Kind::Picture: drawPicture(o, item, x, y); break;
    }
}

void ReportRenderer::drawText(const ReportObject& o, const Item& item, double x, double y)
{
    const QRectF rect(pixels(x + o.left), pixels(y + item.top), pixels(o.width), pixels(item.height));
    if (!o.transparent)
        m_painter->fillRect(rect, colorOf(o.fill, Qt::white));
    m_painter->setFont(fontOf(item.object));
    m_painter->setPen(item.failed ? QColor(Qt::red) : colorOf(o.pen, Qt::black));
    // Wrapping is turned on only for stretching fields, with the same flags stretchedHeight()
    // measured with, so the lines break where the height was computed for.
    int flags = alignmentFlags(o.alignment);
    if (o.stretch)
        flags |= Qt::TextWordWrap;
    m_painter->drawText(rect, flags, item.text);
}

// Draws a line or a box. A line object is a rectangle whose longer side gives the direction, and
// the stroke runs through the middle of the shorter one. The height comes from the laid item,
// which may have grown with its band.
void ReportRenderer::drawShape(const ReportObject& o, double x, double y, double height)
{
    QPen pen(colorOf(o.pen, Qt::black));
    pen.setStyle(penStyle(o.penPattern));
    // Pen sizes count in 96ths of an inch: size 1 at 1200 dpi is 12.5 pixels. A width of 0 is Qt's
    // cosmetic pen, one pixel wide at any resolution.
    pen.setWidthF(o.penSize <= 0 ? 0 : pixels(o.penSize * 10000.0 / 96.0));
    m_painter->setPen(pen);
    const double left = pixels(x + o.left);
    const double top = pixels(y);
    const double width = pixels(o.width);
    const double tall = pixels(height);
    if (o.kind == ReportObject::Kind::Line) {
        if (width >= tall)
            m_painter->drawLine(QPointF(left, top + tall / 2), QPointF(left + width, top + tall / 2));
        else
            m_painter->drawLine(QPointF(left + width / 2, top), QPointF(left + width / 2, top + tall));
        return;
    }
    if (o.transparent || o.fillPattern == 0)
        m_painter->setBrush(Qt::NoBrush);
    else
        m_painter->setBrush(QBrush(colorOf(o.fill, Qt::white), brushStyle(o.fillPattern)));
    const QRectF rect(left, top, width, tall);
    // Curvature is a percentage of half the shorter side, held to 0 to 99: a 1000 by 400 pixel box
    // with curvature 50 gets a radius of 100.
    const double radius = qMin(width, tall) / 2 * qBound(0, o.curvature, 99) / 100.0;
    if (radius > 0)
        m_painter->drawRoundedRect(rect, radius, radius);
    else
        m_painter->drawRect(rect);
    m_painter->setBrush(Qt::NoBrush);
}

void ReportRenderer::drawPicture(const ReportObject& o, const Item& item, double x, double y)
{
    const QRectF rect(pixels(x + o.left), pixels(y + item.top), pixels(o.width), pixels(item.height));
    if (item.failed) {
        m_painter->setFont(ReportFonts::font(m_form.header.fontFace, 8, 0));
        m_painter->setPen(Qt::red);
        m_painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, marker());
        return;
    }
    QString path = o.source == ReportObject::PictureSource::File ? ReportForm::labelText(o.name) : item.text;
    if (path.isEmpty() || o.source == ReportObject::PictureSource::GeneralField)
        return;
    if (QFileInfo(path).isRelative() && !m_folder.isEmpty())
        path = QDir(m_folder).filePath(path);
    // Images are cached by full path, failed loads included, so a logo repeated on each row is
    // read from disk once and a missing file is tried once.
    auto it = m_images.find(path);
    if (it == m_images.end())
        it = m_images.insert(path, QImage(path));
    if (it->isNull()) {
        if (!m_failedSources.contains(path)) {
            m_failedSources.insert(path);
            m_problems.append(QStringLiteral("картинка: нет файла %1").arg(QDir::toNativeSeparators(path)));
        }
        return;
    }
    QRectF target = rect;
    if (o.fit == ReportObject::PictureFit::Scale) {
        // The picture keeps its proportions and sits in the frame's top left corner: 200 by 100 in
        // a 600 by 600 frame becomes 600 by 300. A fit that is neither Scale nor Clip fills the
        // frame, distorting if needed.
        QSizeF size = QSizeF(it->size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(rect.topLeft(), size);
    } else if (o.fit == ReportObject::PictureFit::Clip) {
        // At the picture's own size (taken at 96 dots an inch), cut to the frame.
        const QSizeF natural(it->width() * m_dpi / 96.0, it->height() * m_dpi / 96.0);
        // Save and restore confine the clip to this picture; otherwise everything drawn after it
        // would be cut to the same frame.
        m_painter->save();
        m_painter->setClipRect(rect);
        m_painter->drawImage(QRectF(rect.topLeft(), natural), *it);
        m_painter->restore();
        return;
    }
    m_painter->drawImage(target, *it);
}
