/*
 * Holds the form being designed and passes its changes through an undo stack. The editing methods
 * describe a change as a function; edit() runs it on a copy and pushes the old and new forms as
 * one step. Replacing the form goes through replaceForm(), which repairs the selection before it
 * signals. Objects and a band are never selected together: choosing one kind clears the other.
 */
#include "ui/reports/designerdocument.h"

#include "reports/frxreader.h"
#include "reports/frxwriter.h"
#include "ui/reports/formedit.h"

#include <QUndoStack>
#include <algorithm>
#include <cmath>

DesignerDocument::DesignerDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this)) {}

bool DesignerDocument::open(const QString& path, QString* error)
{
    std::optional<ReportForm> form = FrxReader::read(path, error);
    // A failed read leaves the open form, its path and its undo steps as they were.
    if (!form)
        return false;
    m_path = path;
    // The old steps hold copies of the previous form, and undoing one would bring that form back.
    m_undo->clear();
    m_selection.clear();
    m_band = -1;
    replaceForm(*form);
    // The selection was emptied beforehand, so replaceForm() finds nothing to drop and does not
    // announce the change itself.
    Q_EMIT selectionChanged();
    return true;
}

bool DesignerDocument::save(QString* error, const QString& path)
{
    if (!path.isEmpty())
        m_path = path;
    if (!FrxWriter::write(m_form, m_path, error))
        return false;
    // Marks this point of the stack as saved: isModified() turns false, and becomes so again when
    // undo or redo returns here.
    m_undo->setClean();
    return true;
}

bool DesignerDocument::isModified() const { return !m_undo->isClean(); }

void DesignerDocument::select(const QList<int>& objects)
{
    // Unknown and repeated indexes are left out. The order is kept, because the first one is what
    // current() returns.
    QList<int> valid;
    for (int index : objects) {
        if (index >= 0 && index < m_form.objects.size() && !valid.contains(index))
            valid.append(index);
    }
    if (valid == m_selection && m_band == -1)
        return;
    m_selection = valid;
    m_band = -1;
    Q_EMIT selectionChanged();
}

void DesignerDocument::selectBand(int band)
{
    // A number outside the form's bands means no band, which also clears the selection.
    if (band < 0 || band >= m_form.bands.size())
        band = -1;
    if (band == m_band && m_selection.isEmpty())
        return;
    m_selection.clear();
    m_band = band;
    Q_EMIT selectionChanged();
}

int DesignerDocument::targetBand() const
{
    if (m_band >= 0)
        return m_band;
    if (current() >= 0)
        return m_form.objects[current()].band;
    const int detail = m_form.band(ReportBand::Kind::Detail);
    // Without a detail band the first band is used.
    return detail >= 0 ? detail : 0;
}

void DesignerDocument::edit(const QString& text, const std::function<void(ReportForm&)>& change, int mergeKey)
{
    ReportForm after = m_form;
    change(after);
    if (after == m_form)
        return;
    // m_form is not assigned here: QUndoStack::push() runs the step's redo at once, and that puts
    // the new form in place.
    m_undo->push(new FormEdit(this, m_form, std::move(after), text, mergeKey));
}

void DesignerDocument::editCurrent(const QString& text, const std::function<void(ReportObject&)>& change, int mergeKey)
{
    const int index = current();
    if (index < 0)
        return;
    edit(
        text, [&](ReportForm& form) { change(form.objects[index]); }, mergeKey);
}

// For example, one kPixel step becomes 104.167.
double DesignerDocument::rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

void DesignerDocument::moveSelection(double dx, double dy)
{
    const QList<int> chosen = m_selection;
    edit(QStringLiteral("Перемещение"), [&](ReportForm& form) {
        for (int index : chosen) {
            ReportObject& o = form.objects[index];
            // The position is worked out from the top of the layout, then made relative to the
            // band it lands in. With a band top of 5000, an object at 200 moved by -300 lands at
            // 4900; if that band starts at 3000, its new top is 1900.
            const double layoutTop = qMax(0.0, form.bandTop(o.band) + o.top + dy);
            o.band = form.bandAt(layoutTop);
            o.top = rounded(layoutTop - form.bandTop(o.band));
            o.left = rounded(qMax(0.0, o.left + dx));
        }
    });
}

void DesignerDocument::resizeSelection(double dw, double dh)
{
    const QList<int> chosen = m_selection;
    edit(QStringLiteral("Размер"), [&](ReportForm& form) {
        for (int index : chosen) {
            ReportObject& o = form.objects[index];
            o.width = rounded(qMax(0.0, o.width + dw));
            o.height = rounded(qMax(0.0, o.height + dh));
        }
    });
}

namespace {

ReportObject newObject(const ReportForm& form, ReportObject::Kind kind)
{
    ReportObject o;
    o.kind = kind;
    o.fontFace = form.header.fontFace;
    o.fontSize = form.header.fontSize;
    o.fontStyle = form.header.fontStyle;
    switch (kind) {
    case ReportObject::Kind::Label:
        o.expression = ReportForm::quoted(QStringLiteral("Текст"));
        o.width = 15000;
        // 18 pixels come to 1875 form units.
        o.height = DesignerDocument::rounded(18 * DesignerDocument::kPixel);
        break;
    case ReportObject::Kind::Field:
        o.width = 15000;
        o.height = DesignerDocument::rounded(18 * DesignerDocument::kPixel);
        break;
    case ReportObject::Kind::Line:
        o.width = 30000;
        o.height = DesignerDocument::rounded(DesignerDocument::kPixel);
        o.penSize = 1;
        o.penPattern = 8;
        break;
    case ReportObject::Kind::Box:
        o.width = 20000;
        o.height = 5000;
        o.penSize = 1;
        o.penPattern = 8;
        o.objCode = 4;
        break;
    case ReportObject::Kind::Picture: o.width = o.height = 10000; break;
    }
    return o;
}

}   // namespace

int DesignerDocument::add(ReportObject::Kind kind, int band, double left, double top)
{
    if (band < 0 || band >= m_form.bands.size())
        return -1;
    // The new object is appended, so the present count becomes its index.
    const int index = int(m_form.objects.size());
    static const char* const names[] = {"Надпись", "Поле", "Линия", "Прямоугольник", "Рисунок"};
    edit(QStringLiteral("Новый объект: %1").arg(QString::fromUtf8(names[int(kind)])), [&](ReportForm& form) {
        ReportObject o = newObject(form, kind);
        o.band = band;
        o.left = rounded(left);
        o.top = rounded(top);
        form.objects.append(o);
    });
    // Must follow the edit, since select() drops indexes the form does not have yet.
    select({index});
    return index;
}

void DesignerDocument::removeSelection()
{
    QList<int> chosen = m_selection;
    if (chosen.isEmpty())
        return;
    // Highest first, so a removal does not shift the indexes still to come: for 1 and 3, object 3
    // goes before 1.
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
    edit(QStringLiteral("Удаление"), [&](ReportForm& form) {
        for (int index : chosen)
            form.objects.removeAt(index);
    });
    // replaceForm() drops only indexes past the end; a smaller one left over would now mean a
    // different object.
    select({});
}

double DesignerDocument::lowestHeight(const ReportForm& form, int band)
{
    // An empty band gives 0 and may be closed up completely.
    double lowest = 0;
    for (int index : form.objectsIn(band)) {
        const ReportObject& o = form.objects[index];
        lowest = qMax(lowest, o.top + o.height);
    }
    return lowest;
}

void DesignerDocument::setBandHeight(int band, double height)
{
    if (band < 0 || band >= m_form.bands.size())
        return;
    // An object at 200 with height 1875 keeps its band at 2075 or more, even if 1500 is asked for.
    // The key 1000 + band lets repeated changes of one band merge into one undo step, while
    // different bands stay apart.
    edit(
        QStringLiteral("Высота полосы"),
        [&](ReportForm& form) { form.bands[band].height = rounded(qMax(height, lowestHeight(form, band))); },
        1000 + band);
}

void DesignerDocument::replaceForm(const ReportForm& form)
{
    m_form = form;
    QList<int> kept;
    for (int index : m_selection) {
        if (index < m_form.objects.size())
            kept.append(index);
    }
    // Compared before the members are overwritten. Undoing an added object, for instance, leaves
    // its index past the end.
    const bool dropped = kept != m_selection || m_band >= m_form.bands.size();
    m_selection = kept;
    if (m_band >= m_form.bands.size())
        m_band = -1;
    // The selection is already valid here, because listeners use it to index the form's objects.
    Q_EMIT changed();
    if (dropped)
        Q_EMIT selectionChanged();
}
