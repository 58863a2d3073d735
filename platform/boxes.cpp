/*
 * Reads and writes a window's box text by trying each widget kind in turn, so a widget of no
 * listed kind reads as empty and ignores a write. It also gives a box its locked or open look.
 * Text written to a line box, or to an editable combo's line, is first cut to that box's length
 * limit.
 */
#include "boxes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QString BoxText(const QWidget* box)
{
    if (!box)
        return QString();
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(box))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(box))
        return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(box))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(box))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(box))
        return b->text();
    return QString();
}

namespace {

// A line box cuts what it is given at its limit, in UTF-16 units: the cut
// falls before a character it would split.
QString withinLimit(const QString& text, const QLineEdit* line)
{
    // Without a line edit there is no limit, and the text is kept whole.
    qsizetype n = line ? line->maxLength() : text.size();
    if (n >= text.size())
        return text;
    // Take a limit of 3 and the text "ab" plus one character outside the basic plane, four units
    // in all: the cut would fall between that character's two halves, so it moves back and keeps
    // "ab".
    if (n > 0 && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

}  // namespace

void SetBoxText(QWidget* box, const QString& text)
{
    if (!box)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(withinLimit(text, e));
    else if (auto* e = qobject_cast<QPlainTextEdit*>(box))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(box))
        e->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box)) {
        // A combo that is not editable changes its selection only when one of its items has this
        // text.
        if (c->isEditable())
            c->setEditText(withinLimit(text, c->lineEdit()));
        else
            c->setCurrentText(text);
    } else if (auto* l = qobject_cast<QLabel*>(box))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(box))
        b->setText(text);
}

void BloquearCaja(QWidget* box, bool bloqueada)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setReadOnly(bloqueada);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setReadOnly(bloqueada);
    // The face colour of a button, not the window's: some windows paint
    // their background white.
    QPalette p = box->palette();
    const QPalette& deLaAplicacion = QGuiApplication::palette();
    p.setColor(QPalette::Base, deLaAplicacion.color(bloqueada ? QPalette::Button : QPalette::Base));
    box->setPalette(p);
    // Tab skips a locked box, but a click still focuses it.
    box->setFocusPolicy(bloqueada ? Qt::ClickFocus : Qt::StrongFocus);
}

void CajaDelPrograma(QWidget* box) { BloquearCaja(box, true); }
