// DateBox: a date text box with a small calendar button beside it; the button, Alt+Down
// or F4 open the calendar under the box and the chosen day goes into it.
#pragma once

#include <QWidget>

class MyText;
class QToolButton;

class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    MyText* date() const { return m_date; }
    QToolButton* cmdLook() const { return m_look; }
    QString controlSource() const { return m_controlSource; }
    // Handed on to the text box, which is what shows the bound field.
    void setControlSource(const QString& source);
    // The calendar over the box's date; the chosen day is left as an edit of the box.
    void pick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MyText* m_date;
    QToolButton* m_look;
    QString m_controlSource;
};
