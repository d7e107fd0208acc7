// ProgressForm: the "Состояние процесса" window with a text and a bar, and optionally a
// cancel button whose press the running work reads between its steps.
#pragma once

#include "core/value.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 100;

    // Text and caption are taken when they are texts; the bar starts empty.
    explicit ProgressForm(const Value& text = Value(), const Value& caption = Value(), bool cancelButton = false,
                          QWidget* parent = nullptr);

    // progress(nvalue, ctext, ccaption): shown at once.
    static std::unique_ptr<ProgressForm> progress(const Value& value = Value(), const Value& text = Value(),
                                                  const Value& caption = Value());

    QString text() const;
    void setText(const Value& text);
    // A fraction from 0 to 1; anything that falls outside the bar's range is ignored.
    void setValue(const Value& value);
    int position() const;
    bool hasCancelButton() const { return m_cancelButton != nullptr; }
    void setCancelButton(bool on);
    bool cancelled() const { return m_cancel; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancelButton = nullptr;
    bool m_cancel = false;
};
