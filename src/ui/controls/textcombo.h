// TextCombo: a drop-down box that also accepts typing: it offers the texts already in use
// and its value is whatever text it shows, chosen or typed.
#pragma once

#include <QComboBox>
#include <QStringList>

class TextCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TextCombo(const QString& statusText, QWidget* parent = nullptr);

    // The texts offered; what the box shows stays as it is.
    void setOffered(const QStringList& texts);
    QString value() const { return currentText(); }
    void setValue(const QString& text);
};
