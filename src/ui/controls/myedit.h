// MyEdit: the memo box of every window: selects its contents on entry, Enter moves on
// as Tab does unless line breaks are allowed, and the change() hook once per edit.
#pragma once

#include <QPlainTextEdit>
#include <functional>

class MyEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using ChangeHook = std::function<bool(MyEdit*)>;

    explicit MyEdit(QWidget* parent = nullptr);

    bool allowCrLf() const { return m_allowCrLf; }
    void setAllowCrLf(bool allow) { m_allowCrLf = allow; }
    QString value() const { return toPlainText(); }
    void setValue(const QString& text) { setPlainText(text); }

    // The kind of entry the box's recent values are kept under (MRU.DBF); empty keeps
    // none. Alt+Down or F4 then offers them, and a changed text left is recorded.
    const QString& mruField() const { return m_mruField; }
    void setMruField(const QString& field) { m_mruField = field; }
    // The folder of MRU.DBF (default: the current folder).
    void setMruFolder(const QString& folder) { m_mruFolder = folder; }

    void setChangeHook(ChangeHook hook) { m_change = std::move(hook); }
    virtual bool change();
    // Exact comparison with the text remembered on entry.
    bool validate();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_allowCrLf = false;
    QString m_entered;
    ChangeHook m_change;
    bool m_refusing = false;
    QString m_mruField;
    QString m_mruFolder;
};
