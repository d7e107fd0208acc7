// MruList: the drop-down list of a field's recently used values under the box it
// serves; choosing writes the value into the box by the box's type, and closes.
#pragma once

#include <QDialog>
#include <QPointer>

class MyEdit;
class MyText;
class QListWidget;

class MruList : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDisplayRows = 15;

    // `box` is the text or memo box served (MyText or MyEdit).
    explicit MruList(QWidget* box, const QStringList& values, QWidget* parent = nullptr);

    // mruobj(obj, cfield): the list of the field's values under the box, shown.
    static MruList* open(MyText* box, const QString& field, const QString& folder = QString());
    static MruList* open(MyEdit* box, const QString& field, const QString& folder = QString());

    QListWidget* list() const { return m_list; }
    bool single() const { return m_single; }
    void setSingle(bool single) { m_single = single; }
    int displayWidth() const { return m_displayWidth; }
    void choose(const QString& text);

private:
    static MruList* openFor(QWidget* box, const QString& field, const QString& folder);
    void placeUnder(QWidget* box);

    QPointer<QWidget> m_box;
    QListWidget* m_list;
    bool m_single = false;
    int m_displayWidth = 0;
};
