/*
 * Shows the document's current object, or the selected band when no object is current, in a column
 * of editors and writes the user's changes back to the document. The document's two signals both
 * lead to load(), which refills the editors and shows only the rows that fit. Filling an editor
 * fires the same signals as a user's change, so load() holds m_loading true meanwhile and the
 * handlers that could write then do nothing. Object edits pass through changeObject(), which adds
 * the undo text and merge key; band edits go straight to the document.
 */
#include "ui/reports/designerproperties.h"

#include "ui/reports/designercanvas.h"
#include "ui/reports/designerdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The numbers are the low part of mergeKey(), so they must stay distinct, above 0 and below 100.
enum Property { Text = 1, Picture, Stretch, Face, Size, Style, Align, Left, Top, Width, Height, Pen };

// The faces forms are usually made with; any other can be typed.
const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New", "Tahoma", "Verdana"};

}   // namespace

DesignerProperties::DesignerProperties(DesignerDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    // The editors must exist before the first load(), which writes to them without checks.
    build();
    connect(document, &DesignerDocument::changed, this, &DesignerProperties::load);
    connect(document, &DesignerDocument::selectionChanged, this, &DesignerProperties::load);
    // Fills the editors from the document's present state, since the signals tell only of later
    // changes.
    load();
}

QDoubleSpinBox* DesignerProperties::lengthBox()
{
    auto* box = new QDoubleSpinBox(this);
    box->setRange(0, 2000);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" мм"));
    box->setKeyboardTracking(false);
    return box;
}

void DesignerProperties::build()
{
    m_layout = new QFormLayout(this);
    m_kind = new QLabel(this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_picture = new QLineEdit(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_stretch = new QCheckBox(QStringLiteral("Растягивать по тексту"), this);
    m_face = new QComboBox(this);
    m_face->setEditable(true);
    m_face->setObjectName(QStringLiteral("face"));
    for (const char* face : kFaces)
        m_face->addItem(QString::fromLatin1(face));
    m_size = new QSpinBox(this);
    m_size->setRange(4, 72);
    m_size->setKeyboardTracking(false);
    m_size->setObjectName(QStringLiteral("size"));
    m_bold = new QCheckBox(QStringLiteral("Жирный"), this);
    m_italic = new QCheckBox(QStringLiteral("Курсив"), this);
    m_underline = new QCheckBox(QStringLiteral("Подчеркнутый"), this);
    m_alignment = new QComboBox(this);
    m_alignment->setObjectName(QStringLiteral("alignment"));
    // In the order of the form's alignment codes: 0 left, 1 right, 2 centre.
    m_alignment->addItems(
        {QStringLiteral("По левому краю"), QStringLiteral("По правому краю"), QStringLiteral("По центру")});
    m_left = lengthBox();
    m_top = lengthBox();
    m_width = lengthBox();
    m_height = lengthBox();
    // The top alone may be negative, down to 20 mm; the other length boxes stop at 0.
    m_top->setMinimum(-20);
    m_pen = new QSpinBox(this);
    m_pen->setRange(1, 10);
    m_bandHeight = lengthBox();
    m_bandHeight->setObjectName(QStringLiteral("bandHeight"));
    m_group = new QLineEdit(this);
    m_group->setObjectName(QStringLiteral("group"));

    m_layout->addRow(m_kind);
    m_layout->addRow(QStringLiteral("Текст"), m_text);
    m_layout->addRow(QStringLiteral("Формат"), m_picture);
    m_layout->addRow(QString(), m_stretch);
    m_layout->addRow(QStringLiteral("Шрифт"), m_face);
    m_layout->addRow(QStringLiteral("Размер"), m_size);
    m_layout->addRow(QString(), m_bold);
    m_layout->addRow(QString(), m_italic);
    m_layout->addRow(QString(), m_underline);
    m_layout->addRow(QStringLiteral("Выравнивание"), m_alignment);
    m_layout->addRow(QStringLiteral("Слева"), m_left);
    m_layout->addRow(QStringLiteral("Сверху"), m_top);
    m_layout->addRow(QStringLiteral("Ширина"), m_width);
    m_layout->addRow(QStringLiteral("Высота"), m_height);
    m_layout->addRow(QStringLiteral("Толщина линии"), m_pen);
    m_layout->addRow(QStringLiteral("Высота полосы"), m_bandHeight);
    m_layout->addRow(QStringLiteral("Выражение группы"), m_group);

    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        const int index = m_document->current();
        // Needed here although changeObject() follows: the next line indexes the objects directly,
        // and a negative index means there is no current object.
        if (index < 0)
            return;
        // A label is stored as an expression too, so its plain text goes through
        // ReportForm::quoted() here and comes back through labelText() in loadObject(). A field's
        // expression is stored just as typed.
        const bool label = m_document->form().objects[index].kind == ReportObject::Kind::Label;
        const QString typed = m_text->text();
        changeObject(label ? QStringLiteral("Текст надписи") : QStringLiteral("Выражение"), Text,
                     [&](ReportObject& o) { o.expression = label ? ReportForm::quoted(typed) : typed; });
    });
    connect(m_picture, &QLineEdit::editingFinished, this, [this] {
        changeObject(QStringLiteral("Формат"), Picture, [&](ReportObject& o) { o.picture = m_picture->text(); });
    });
    connect(m_stretch, &QCheckBox::toggled, this, [this](bool on) {
        changeObject(QStringLiteral("Растягивание"), Stretch, [&](ReportObject& o) { o.stretch = on; });
    });
    connect(m_face, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        // An emptied box must not be written: an empty fontFace stands for the form's own font, so
        // it would switch the object to that font while a new name is being typed.
        if (!face.trimmed().isEmpty())
            changeObject(QStringLiteral("Шрифт"), Face, [&](ReportObject& o) { o.fontFace = face.trimmed(); });
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int size) {
        changeObject(QStringLiteral("Размер шрифта"), Size, [&](ReportObject& o) { o.fontSize = size; });
    });
    // The style is a set of bits: 1 bold, 2 italic, 4 underlined. loadObject() tests the same
    // bits.
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) { changeStyle(1, on); });
    connect(m_italic, &QCheckBox::toggled, this, [this](bool on) { changeStyle(2, on); });
    connect(m_underline, &QCheckBox::toggled, this, [this](bool on) { changeStyle(4, on); });
    connect(m_alignment, &QComboBox::currentIndexChanged, this, [this](int at) {
        changeObject(QStringLiteral("Выравнивание"), Align,
                     [&](ReportObject& o) { o.alignment = ReportObject::Alignment(at); });
    });
    // One handler serves the four boxes, told by the member pointer which field to write. The
    // property and the member are captured by value because the connection outlives build(). For
    // example, 25.4 mm becomes 10000 units, while 10 mm gives about 3937.008, which rounded() then
    // settles.
    const auto geometry = [this](QDoubleSpinBox* box, int property, double ReportObject::*member) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, property, member](double mm) {
            changeObject(QStringLiteral("Размещение"), property,
                         [&](ReportObject& o) { o.*member = DesignerDocument::rounded(units(mm)); });
        });
    };
    geometry(m_left, Left, &ReportObject::left);
    geometry(m_top, Top, &ReportObject::top);
    geometry(m_width, Width, &ReportObject::width);
    geometry(m_height, Height, &ReportObject::height);
    connect(m_pen, &QSpinBox::valueChanged, this, [this](int pen) {
        changeObject(QStringLiteral("Толщина линии"), Pen, [&](ReportObject& o) { o.penSize = pen; });
    });
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        // Band edits do not pass through changeObject(), so they test m_loading themselves;
        // otherwise the setValue() in loadBand() would come back as an edit.
        if (!m_loading)
            m_document->setBandHeight(m_document->selectedBand(), units(mm));
    });
    connect(m_group, &QLineEdit::editingFinished, this, [this] {
        const int band = m_document->selectedBand();
        // The band index is used directly below, so a negative one, meaning no band, has to stop
        // here.
        if (m_loading || band < 0)
            return;
        const QString typed = m_group->text().trimmed();
        m_document->edit(QStringLiteral("Выражение группы"),
                         [&](ReportForm& form) { form.bands[band].expression = typed; });
    });
}

// The object's index fills the hundreds and the property the rest: Left (8) of object 0 gives 108,
// Pen (12) of object 2 gives 312. Different objects or properties thus never share a key, and no
// key is 0, the value kept for edits that do not merge.
int DesignerProperties::mergeKey(int property) const { return (m_document->current() + 1) * 100 + property; }

// Every edit of an object made here comes through this method. The change is given as a function
// so that the font can be completed before it runs, inside the same undo step.
void DesignerProperties::changeObject(const QString& text, int property,
                                      const std::function<void(ReportObject&)>& change)
{
    if (m_loading)
        return;
    // Typed texts are whole steps of their own; spin boxes merge their clicks.
    const bool typed = property == Text || property == Picture;
    const bool font = property == Face || property == Size || property == Style;
    // A copy, so that the function below does not read the header through a form that is being
    // edited.
    const ReportHeader header = m_document->form().header;
    m_document->editCurrent(
        text,
        [&](ReportObject& o) {
            // An object without a face of its own prints in the form's font: it takes
            // that font before one part of it changes.
            if (font && o.fontFace.isEmpty()) {
                // Without these copies a click on Bold would set a style beside an empty face, and
                // loadObject() would go on showing the form's font. With a form font of Arial 10,
                // the click leaves the object with Arial, 10 and the form's style plus bit 1.
                o.fontFace = header.fontFace;
                o.fontSize = header.fontSize;
                o.fontStyle = header.fontStyle;
            }
            change(o);
        },
        typed ? 0 : mergeKey(property));
}

// Touches one bit and keeps the others: style 5 with bit 1 off becomes 4, and with bit 2 on
// becomes 7. The three boxes share one merge key, so clicks on them in a row can become one undo
// step.
void DesignerProperties::changeStyle(int bit, bool on)
{
    changeObject(QStringLiteral("Начертание"), Style,
                 [&](ReportObject& o) { o.fontStyle = on ? (o.fontStyle | bit) : (o.fontStyle & ~bit); });
}

// Sets each listed row either way at every call, so nothing stays visible from the previous
// selection. A row's label is hidden along with its editor.
void DesignerProperties::showRows(bool object, bool text, bool field, bool shape, bool band, bool group)
{
    const QList<QPair<QWidget*, bool>> rows = {
        {m_text, text},      {m_picture, field}, {m_stretch, field},   {m_face, text},
        {m_size, text},      {m_bold, text},     {m_italic, text},     {m_underline, text},
        {m_alignment, text}, {m_left, object},   {m_top, object},      {m_width, object},
        {m_height, object},  {m_pen, shape},     {m_bandHeight, band}, {m_group, group}};
    for (const auto& [widget, visible] : rows)
        m_layout->setRowVisible(widget, visible);
}

void DesignerProperties::load()
{
    m_loading = true;
    const int index = m_document->current();
    // A current object takes precedence; only without one is the band shown, and loadBand() copes
    // with a band index of -1.
    if (index >= 0)
        loadObject(m_document->form().objects[index]);
    else
        loadBand(m_document->selectedBand());
    m_loading = false;
}

void DesignerProperties::loadObject(const ReportObject& o)
{
    // The kind's number is the index here, so the names must keep the order of ReportObject::Kind,
    // and a new kind needs its name in the same place.
    static const char* const kinds[] = {"Надпись", "Поле", "Линия", "Прямоугольник", "Рисунок"};
    m_kind->setText(QString::fromUtf8(kinds[int(o.kind)]));
    const bool label = o.kind == ReportObject::Kind::Label;
    const bool field = o.kind == ReportObject::Kind::Field;
    const bool shape = o.kind == ReportObject::Kind::Line || o.kind == ReportObject::Kind::Box;
    // Labels and fields have text and font, only fields have a format and stretching, lines and
    // boxes have a pen. A kind that is none of these shows just its place and size.
    showRows(true, label || field, field, shape, false, false);
    m_layout->labelForField(m_text)->setProperty("text", label ? QStringLiteral("Текст") : QStringLiteral("Выражение"));
    // setText() moves the cursor to the end, so a focused editor that already holds the right text
    // is left alone.
    if (!m_text->hasFocus() || m_text->text() != (label ? ReportForm::labelText(o.expression) : o.expression))
        m_text->setText(label ? ReportForm::labelText(o.expression) : o.expression);
    m_picture->setText(o.picture);
    m_stretch->setChecked(o.stretch);
    const ReportHeader& header = m_document->form().header;
    // An empty face means that size and style come from the form's header as well, whatever the
    // object itself holds in them.
    m_face->setCurrentText(o.fontFace.isEmpty() ? header.fontFace : o.fontFace);
    m_size->setValue(o.fontFace.isEmpty() ? header.fontSize : o.fontSize);
    const int style = o.fontFace.isEmpty() ? header.fontStyle : o.fontStyle;
    m_bold->setChecked(style & 1);
    m_italic->setChecked(style & 2);
    m_underline->setChecked(style & 4);
    m_alignment->setCurrentIndex(int(o.alignment));
    // The box rounds to one decimal, so 3937 units show as 10.0. Since m_loading is set, that
    // rounding is not written back to the object.
    m_left->setValue(millimetres(o.left));
    m_top->setValue(millimetres(o.top));
    m_width->setValue(millimetres(o.width));
    m_height->setValue(millimetres(o.height));
    // The box starts at 1, so a pen size of 0 is shown as 1 while the object keeps its 0.
    m_pen->setValue(qMax(1, o.penSize));
}

void DesignerProperties::loadBand(int band)
{
    const ReportForm& form = m_document->form();
    // With no valid band there is nothing to edit: the prompt is shown and all the editors are
    // hidden.
    if (band < 0 || band >= form.bands.size()) {
        m_kind->setText(QStringLiteral("Выберите объект или полосу"));
        showRows(false, false, false, false, false, false);
        return;
    }
    const ReportBand& b = form.bands[band];
    m_kind->setText(QStringLiteral("Полоса: ") + DesignerCanvas::bandName(int(b.kind)));
    const bool group = b.kind == ReportBand::Kind::GroupHeader;
    showRows(false, false, false, false, true, group);
    m_bandHeight->setValue(millimetres(b.height));
    m_group->setText(b.expression);
}

// Selecting the whole text lets the first key typed replace it, which suits an object that has
// just been added.
void DesignerProperties::editText()
{
    m_text->setFocus();
    m_text->selectAll();
}
