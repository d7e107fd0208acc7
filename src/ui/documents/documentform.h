// DocumentForm: the window every document is edited in: bound to its document's record,
// with "Записать", "Новый" and "Выход", page keys and the question about unsaved changes.
#pragma once

#include "core/value.h"
#include "documents/document.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class MyCmd;
class MyPageFrame;

class DocumentForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* app READ app)
    Q_PROPERTY(QObject* parentobject READ app)
    Q_PROPERTY(int facemask READ facemask)
public:
    explicit DocumentForm(QWidget* parent = nullptr);
    ~DocumentForm() override;

    // Ties the window to its document; refused with a message without one.
    bool Init(Document* document);
    Document* document() const { return m_document.data(); }
    QObject* app() const;
    int facemask() const { return m_facemask; }
    MyPageFrame* pageFrame() const { return m_pages; }
    MyCmd* cmdSave() const { return m_save; }
    MyCmd* cmdNew() const { return m_new; }
    MyCmd* cmdCancel() const { return m_cancel; }

    // Binds a field control (MyText, MyEdit, a selection box, a check box) to a field.
    void bind(QWidget* control, const QString& field);
    // Writes what the controls show into the record, where it differs.
    void commitEdits();
    // Shows the record in the controls again.
    virtual void refresh();
    // The note dialog over the document's note, then the window shown again.
    void editNote();
    // The print action (0 print, 1 preview, 2 the form) of the operation codes PRINT,
    // PREVIEW and PRINTMODIFY; -1 for any other code.
    static int printAction(int code);
    // The document's print operation over what the window shows; a document without a
    // print form says that printing comes with the forms.
    void print(int action = 0);

    bool datasave(bool ask);
    void dataload();
    bool datacreate();
    void aspect();
    // True when the key was the page key and was consumed.
    bool KeyPress(int key, Qt::KeyboardModifiers shift);
    bool QueryUnload();
    // Closes without a question, once the document has already decided.
    void release();

protected:
    // The concrete window lays out its pages and binds its controls here.
    virtual void build() {}
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Enter in a field moves on to the next one, as Tab does.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        QString shown;   // what the control showed after the last refresh
    };

    static QString shownText(QWidget* control);
    static Value controlValue(QWidget* control);
    static void showValue(QWidget* control, const Value& value);
    void writeField(Binding& binding);
    void leave();
    void layoutButtons();
    bool stillWorkedIn() const;

    QPointer<Document> m_document;
    int m_facemask = 0;
    MyPageFrame* m_pages;
    MyCmd* m_save;
    MyCmd* m_new;
    MyCmd* m_cancel;
    QList<Binding> m_bindings;
    bool m_leaving = false;
};
