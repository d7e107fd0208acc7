// MessageBox: MBox on screen: a QMessageBox built from the platform's icon, button and
// default-button codes, answering the button code; tests replace it by scripted answers.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class MessageBox {
public:
    using Script = std::function<int(const QString& text, int code, const QString& title)>;

    static int show(const QString& text, int code, const QString& title, QWidget* parent = nullptr);
    // While a script is set no box is shown: the script answers instead.
    static void setScript(Script script);
    static bool scripted();
    // The caption of the button that answers `answer`, and the buttons a code shows.
    static QString buttonText(int answer);
    static QStringList buttonTexts(int code);
};
