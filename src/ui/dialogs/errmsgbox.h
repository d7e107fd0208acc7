// ErrMSGBox: the modal error window that lists the texts collected during an operation
// on a document, closed only by its "Ok" button (or Esc).
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class ErrMSGBox : public QDialog {
    Q_OBJECT
public:
    explicit ErrMSGBox(const QString& texts, QWidget* parent = nullptr);

    QString texts() const;
    QPushButton* okButton() const { return m_ok; }

    // errormsg: shows the window with the texts until the user closes it.
    static void errormsg(const QString& texts);

protected:
    bool event(QEvent* event) override;

private:
    QPlainTextEdit* m_texts;
    QPushButton* m_ok;
};
