// DesignerProperties: the property editor beside the designer's canvas: the current
// object's text or expression, picture, font, alignment, place and size, or the chosen
// band's height and group expression; each change is one step of the form's undo.
#pragma once

#include <QWidget>

class DesignerDocument;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
struct ReportObject;

class DesignerProperties : public QWidget {
    Q_OBJECT
public:
    explicit DesignerProperties(DesignerDocument* document, QWidget* parent = nullptr);

    // Puts the cursor in the text or expression of the current object.
    void editText();

    // Millimetres shown for the form's ten-thousandths of an inch, and back.
    static double millimetres(double units) { return units * 25.4 / 10000.0; }
    static double units(double millimetres) { return millimetres * 10000.0 / 25.4; }

private:
    void build();
    void load();
    void loadObject(const ReportObject& object);
    void loadBand(int band);
    void showRows(bool object, bool text, bool field, bool shape, bool band, bool group);
    QDoubleSpinBox* lengthBox();
    // One undo step per property and object: consecutive changes of it merge.
    int mergeKey(int property) const;
    void changeObject(const QString& text, int property, const std::function<void(ReportObject&)>& change);
    void changeStyle(int bit, bool on);

    DesignerDocument* m_document;
    QFormLayout* m_layout = nullptr;
    QLabel* m_kind = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_picture = nullptr;
    QCheckBox* m_stretch = nullptr;
    QComboBox* m_face = nullptr;
    QSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QComboBox* m_alignment = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QSpinBox* m_pen = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QLineEdit* m_group = nullptr;
    bool m_loading = false;
};
